/*
 * Finds and edits the FROM, WHERE and ORDER BY parts of SELECT statements. The first two tests
 * compare exact text; the third collects edited statements, runs them in SQLite through Python and
 * compares the rows, which shows whether an edit kept the meaning. Statements of other kinds give
 * empty clauses or come back unchanged.
 */
#include "foundation/sql/sql_clauses.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/process.h"

namespace tazmir {
namespace {

constexpr const char* kOrdered = "SELECT * FROM t WHERE a = 1 ORDER BY b";

TEST(SQLClauses, ReadsTheClausesOfTheMainSelect) {
  struct Case {
    const char *sql, *from, *where, *order;
  };
  // Clauses inside parentheses or a WITH query do not count. In a UNION the WHERE of the second
  // SELECT is not reported for the first, but the ORDER BY at the end is, as it sorts the whole
  // result. The bracketed name [to] is an ordinary column, and a final semicolon or comment is not
  // part of the clause.
  const Case kCases[] = {
      {kOrdered, "t", "a = 1", "b"},
      {"select*from(select 1 where 2)where(a=1)order by(a); -- c", "(select 1 where 2)", "(a=1)",
       "(a)"},
      {"WITH w AS (SELECT 1 FROM u) SELECT * FROM w WHERE x LIMIT 3", "w", "x LIMIT 3", ""},
      {"SELECT a FROM t UNION SELECT a FROM u WHERE b ORDER BY a LIMIT :n", "t", "", "a"},
      {"SELECT * FROM t ORDER BY [to], b OFFSET 1", "t", "", "[to], b"},
      {"SELECT * FROM t & WHERE", "t & WHERE", "", ""},
      {"UPDATE t SET a = 1 WHERE b", "", "", ""},
  };
  for (const Case& c : kCases) {
    // With & as the macro marker, a WHERE directly after it is macro text and stays in the FROM
    // part.
    EXPECT_EQ(GetFromText(c.sql, {.MacroMarker = "&"}), c.from) << c.sql;
    EXPECT_EQ(GetWhereText(c.sql, {.MacroMarker = "&"}), c.where) << c.sql;
    EXPECT_EQ(GetOrderByText(c.sql), c.order) << c.sql;
  }
}

TEST(SQLClauses, WritesExactTexts) {
  EXPECT_EQ(AddWhere("SELECT * FROM t", "c = 2"), "SELECT * FROM t\nWHERE c = 2 ");
  // The old condition gets parentheses so that an OR inside it cannot escape the added AND. A
  // WHERE without a condition, as in the next case, takes the new one without AND.
  EXPECT_EQ(AddWhere(kOrdered, "c = 2"), "SELECT * FROM t WHERE (a = 1) AND c = 2  ORDER BY b");
  EXPECT_EQ(AddWhere("SELECT * FROM t WHERE", "c = 2"), "SELECT * FROM t WHERE c = 2");
  EXPECT_EQ(AddWhere("SELECT 1 WHERE a FOR UPDATE;", "c"), "SELECT 1 WHERE (a) AND c  FOR UPDATE;");
  // The condition starts on a new line after the comment; behind a line comment it would otherwise
  // be swallowed.
  EXPECT_EQ(AddWhere("SELECT 1 WHERE/**/ORDER BY 1", "c"), "SELECT 1 WHERE/**/\n c ORDER BY 1");
  // A blank condition changes nothing, while an empty clause given to SetWhereClause removes the
  // WHERE.
  EXPECT_EQ(AddWhere(kOrdered, " "), kOrdered);
  EXPECT_EQ(AddWhere("DELETE FROM t", "c"), "DELETE FROM t");
  EXPECT_EQ(ReplaceWhereCondition(kOrdered, "c = 2"), "SELECT * FROM t WHERE  c = 2 ORDER BY b");
  EXPECT_EQ(SetWhereClause(kOrdered, ""), "SELECT * FROM t ORDER BY b");
  EXPECT_EQ(SetWhereClause("SELECT *\r\nFROM t;", "c"), "SELECT *\r\nFROM t\n  WHERE c;");
  // The semicolon in the new list becomes a comma, so it cannot end the statement early; the one
  // closing the statement stays last.
  EXPECT_EQ(SetOrderBy("SELECT * FROM t;", "x;y"), "SELECT * FROM t ORDER BY x,y;");
  EXPECT_EQ(SetOrderBy("SELECT * FROM t ORDER BY a LIMIT -1", ""), "SELECT * FROM t LIMIT -1");
  // LEFT and END belong to the sort expressions and must not end the list. FETCH does.
  EXPECT_EQ(SetOrderBy("SELECT 1 ORDER BY LEFT(a, 1), CASE WHEN a THEN 1 END FETCH NEXT 1", "b"),
            "SELECT 1 ORDER BY b FETCH NEXT 1");
}

TEST(SQLClauses, EditedStatementsGiveTheRightRowsInSQLite) {
  // t holds a = 1 to 6. Each of these selects 2, 3, 4 and 5.
  const char* const kStatements[] = {
      "SELECT a FROM t WHERE a > 1 AND a < 6",
      "SELECT a FROM t WHERE(a IN(2,3))OR(a IN(4,5))ORDER BY(a)",
      "SELECT a FROM t WHERE a BETWEEN 2 AND 5; -- done",
      "SELECT a FROM t WHERE a BETWEEN 2 AND 5 -- why\n ORDER BY a IS NULL, a -- how",
      "SELECT a FROM t -- all\nWHERE a BETWEEN 2 AND 5 /* why */ LIMIT 9 OFFSET 0;",
      "SELECT a AS [group] FROM t WHERE a BETWEEN 2 AND 5",
      "WITH w AS (SELECT a FROM t WHERE a > 1) SELECT a FROM w WHERE a < (SELECT 6 ORDER BY 1)",
  };
  // Pairs of edited statement and expected rows. The LIMIT 2 cases show where the edit lands: the
  // filter and the sort must apply before the limit, giving 3 4 and 6 5.
  std::vector<std::pair<std::string, const char*>> edits = {
      {AddWhere("SELECT a FROM t LIMIT 2", "a > 2"), "3 4"},
      {ReplaceWhereCondition("SELECT a FROM t WHERE a = 1 LIMIT 2", "a > 2"), "3 4"},
      {SetWhereClause("SELECT a FROM t -- all\n;", "a = 2"), "2"},
      {SetOrderBy("SELECT a FROM t LIMIT 2", "a DESC"), "6 5"},
  };
  for (const char* sql : kStatements) {
    // The statement with OR needs the parentheses here: AND binds tighter, so without them the row
    // 3 would still pass through the left side.
    edits.emplace_back(AddWhere(sql, "a <> 3"), "2 4 5");
    // Row 6 fails each original condition, so its return proves that the old one is gone.
    edits.emplace_back(ReplaceWhereCondition(sql, "a > 4"), "5 6");
    edits.emplace_back(SetWhereClause(sql, "a = 6"), "6");
    // Clearing first makes AddWhere work on a statement whose WHERE was just removed, with its
    // comments and tail still in place.
    edits.emplace_back(AddWhere(SetWhereClause(sql, ""), "a > 4"), "5 6");
    edits.emplace_back(SetOrderBy(sql, "a DESC"), "5 4 3 2");
    edits.emplace_back(SetOrderBy(sql, ""), "2 3 4 5");
  }

  std::string input;
  // Some statements contain line breaks, so a NUL ends each one. The script drops the empty piece
  // after the last NUL.
  for (const auto& edit : edits) input += edit.first + '\0';
  // One line is printed per statement. An SQL error is printed in place of the rows, so a broken
  // edit fails its own comparison and the later lines stay aligned.
  const auto rows = test::Split(test::RunPython(R"py(
import sqlite3, sys
db = sqlite3.connect(":memory:")
db.execute("CREATE TABLE t AS SELECT column1 a FROM (VALUES (1), (2), (3), (4), (5), (6))")
for sql in sys.stdin.read().split("\0")[:-1]:
    try: print(*(a for a, in db.execute(sql)))
    except sqlite3.Error as error: print(error)
)py",
                                                input));
  // The loop indexes both lists by row number, so a different count must stop the test first.
  ASSERT_EQ(rows.size(), edits.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], edits[i].second) << edits[i].first;
}

}  // namespace
}  // namespace tazmir
