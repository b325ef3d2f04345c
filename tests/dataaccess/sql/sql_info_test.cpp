/*
 * Checks how SQL names and statements are taken apart and put together. One shared kInfo, built at
 * compile time, does the quoting, splitting and parsing, while the upper-case rules get an
 * instance of their own. The results are flattened into text with "|" between fields, so a single
 * comparison covers count, order and content.
 */
#include "dataaccess/sql/sql_info.h"

#include <gtest/gtest.h>

#include "runtime/format.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir {
namespace {

constexpr TSQLInfo kInfo({.ParserClass = MakeSQLParser<>});

TEST(SQLInfo, HostileNamesReachTheServerAsOneName) {
  for (const char* name :
       {"a\"b", "\"a\" OR \"b\"", "t; DROP TABLE t", "\"", "\"a\"\"", "\"a\"."}) {
    // A connection of its own for each name, so sqlite_master lists just the one table. A name
    // that broke out of its quotes would fail to create or be listed differently.
    test::TSQLiteConnection connection;
    connection.Connect();
    connection.ExecSQL(Format("CREATE TABLE %s (x)", kInfo.Quote(name)));
    EXPECT_EQ(connection.Query("SELECT name FROM sqlite_master"), name);
    EXPECT_EQ(kInfo.UnQuote(kInfo.Quote(name)), name);
  }
  // Parts already quoted pass through as they are: the doubled quote in "b""c" is not doubled
  // again.
  EXPECT_EQ(kInfo.Quote(R"("a"."b""c")"), R"("a"."b""c")");
}

TEST(SQLInfo, NormalizesEachPartOfAName) {
  struct Case {
    const char *name, *comparable, *plain, *quoted, *quoted_if_needed;
  };
  const Case kCases[] = {
      {"", "", "", "", ""},
      {R"(s."My T")", R"(S."My T")", "S.My T", R"("s"."My T")", R"("s"."My T")"},
      {R"("A"._b)", R"("A"."_B")", "A._B", R"("A"."_b")", R"(A."_b")"},
      {R"("a"".b".C)", R"("a"".b".C)", R"(a".b.C)", R"("a"".b"."C")", R"("a"".b".C)"},
  };
  // Unquoted parts take upper case only for comparing: _b becomes "_B" in the comparable form but
  // stays "_b" in both quoted ones. The leading underscore is what makes it need quotes there.
  constexpr TSQLInfo kUpper({.IdentCase = TIdentCase::icUpper});
  for (const Case& c : kCases) {
    EXPECT_EQ(kUpper.NormalizeName(c.name, false, false), c.comparable);
    EXPECT_EQ(kUpper.NormalizeName(c.name, false, true), c.plain);
    EXPECT_EQ(kUpper.NormalizeName(c.name, true, false), c.quoted);
    EXPECT_EQ(kUpper.NormalizeName(c.name, true, true), c.quoted_if_needed);
  }
}

TEST(SQLInfo, SplitsNames) {
  // Of four parts the last three count, so w is dropped. The dot inside the quotes does not split.
  const TSQLObjectInfo parts = kInfo.SplitObjectName(R"(w.x.y."z.""z")");
  EXPECT_EQ(Format("%s|%s|%s", parts.Catalog, parts.Schema, parts.Name), R"(x|y|"z.""z")");
  EXPECT_EQ(kInfo.JoinNames(kInfo.SplitNames(" a ;\"b c\",, \"d\"", true), true, "+"),
            "a+\"b c\"+d");
}

TEST(SQLInfo, FindsTheTables) {
  // Commas in a call, a WHERE or a LIMIT start no table, and a repeated table is listed once. The
  // 200,000 parentheses would exhaust the stack of a parser that recursed for each.
  const std::pair<std::string, const char*> kCases[] = {
      {"SELECT * FROM a x JOIN s.b ON x.id = f(b.id, 1), c AS y WHERE z, d", "a x|s.b |c y|"},
      {"SELECT * FROM a, a x", "a |"},
      {"SELECT * FROM (SELECT * FROM c) d, f(1) g, ((e LEFT JOIN h ON 1) JOIN i) j, k",
       "e |h |i |k |"},
      {"WITH w AS (SELECT * FROM c) SELECT * FROM w", "w |"},
      {"SELECT * FROM t LIMIT 10, n", "t |"},
      {R"(SELECT * FROM "a""b" "c")", R"("a""b" "c"|)"},
      {"SELECT 1", ""},
      {"SELECT * FROM " + std::string(200'000, '(') + "t", "t |"},
  };
  for (const auto& [sql, expected] : kCases) {
    TCRTablesInfo tables;
    kInfo.ParseTablesInfo(sql, tables);
    std::string found;
    for (const TCRTableInfo& table : tables)
      found += Format("%s %s|", table.TableName, table.TableAlias);
    EXPECT_EQ(found, expected) << sql.substr(0, 100);
  }
}

TEST(SQLInfo, FindsTheColumns) {
  std::vector<std::string> found;
  for (const TCRColumnInfo& c :
       kInfo.ParseColumnsInfo("SELECT DISTINCT a, s.t.\"b\" AS x, t.*, 1 y, COUNT(*) n, a + f(1, "
                              "2) AS s, NULL z FROM t")) {
    found.push_back(Format("%s|%s|%s|%s", c.TablePrefix, c.Name, c.Expression, c.Alias));
  }
  // A plain column leaves the expression empty; a computed one leaves prefix and name empty.
  EXPECT_EQ(found, (std::vector<std::string>{"|a||", "s.t|b||x", "t|*||", "||1|y", "||COUNT)|n",
                                             "||a+f)|s", "||NULL|z"}));
  EXPECT_TRUE(kInfo.ParseColumnsInfo("(SELECT a FROM t)").empty());
}

}  // namespace
}  // namespace tazmir
