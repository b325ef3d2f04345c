// Filters and sorts of random rows give what SQLite's WHERE and ORDER BY give.
#include <gtest/gtest.h>

#include <random>

#include "dataaccess/memory/table.h"
#include "runtime/format.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir::test {
namespace {

// Keeps the same 60 random rows in table_ and in SQLite, and builds random expressions that both
// languages read alike. The generators call each other with a falling depth, and depth 0 ends the
// recursion.
class SQLiteAgreement : public testing::Test {
 protected:
  SQLiteAgreement() {
    sqlite_.Connect();
    // SQLite's LIKE ignores the case of ASCII letters by default, while the filter's LIKE respects
    // it.
    sqlite_.Query("PRAGMA case_sensitive_like = ON");
    sqlite_.Query("CREATE TABLE t (Id INTEGER, Qty INTEGER, Price REAL, Name TEXT, Wide TEXT)");
    for (int id = 0; id < 60; ++id) {
      // Prices are quarters from 0 to 4, which a double holds exactly, so equality cannot fail
      // through rounding.
      TVariantArray row{id, Below(9) - 4, Below(17) / 4.0, Word(), Word()};
      std::string sql = std::to_string(id);
      // Starts at 1 so that Id, by which results are compared, is never null.
      for (size_t i = 1; i < row.size(); ++i) {
        if (Below(6) == 0) row[i] = Null;
        // Numbers are quoted as well; the type of the column makes SQLite store them as numbers.
        sql += row[i].IsNull() ? ", NULL" : ", '" + row[i].To<std::string>() + "'";
      }
      table_.Append(row);
      sqlite_.Query("INSERT INTO t VALUES (" + sql + ")");
    }
  }

  int Below(size_t limit) { return static_cast<int>(random_() % limit); }
  // The caller builds each of the texts before one is picked, so the generators in rejected
  // alternatives run and draw random numbers too.
  std::string OneOf(std::initializer_list<std::string> texts) {
    return texts.begin()[Below(texts.size())];
  }
  // The first part is never empty, so neither is a word. An empty text would count as null in the
  // filter's IS NULL but not in SQLite's.
  std::string Word() { return OneOf({"a", "A", "b", "ä", "😀"}) + OneOf({"", "a", "B", "€", "ab"}); }
  std::string Digit() { return std::to_string(Below(5)); }

  std::string Number(int depth) {
    if (depth == 0 || Below(2)) return OneOf({"Qty", "Price", "-Qty", Digit(), "1.25"});
    const std::string sum = Number(depth - 1) + OneOf({" + ", " - ", " * "}) + Number(depth - 1);
    // The divisor is real because SQLite cuts off the fraction when it divides integers, and the
    // filter does not.
    return OneOf({sum, "(" + sum + ")", "(" + sum + ") / 2.0"});
  }

  // These are the comparisons that null fails in both languages.
  std::string Comparison() {
    const std::string text = OneOf({"Name", "Wide", "SUBSTR(Wide, 1, 2)", "TRIM(Name)"});
    return OneOf({
        Number(2) + OneOf({" < ", " <= ", " > ", " >= "}) + Number(2),
        Number(2) + " = " + Digit(),
        Number(1) + OneOf({" IS NULL", " IS NOT NULL", " IN (1, -2, 0.5)"}),
        Number(1) + OneOf({"", " NOT"}) + " BETWEEN -1 AND " + Digit(),
        text + OneOf({" = '", " < '", " >= '"}) + Word() + "'",
        text + " LIKE '" + OneOf({"_", "__", "%a", "_%a%", "%€", "a%_b"}) + "'",
        text + OneOf({" IS NULL", " IN ('a', 'äB')", " > Name"}),
    });
  }

  std::string Condition(int depth) {
    if (depth == 0) return Comparison();
    const std::string both = Condition(depth - 1) + OneOf({" AND ", " OR "}) + Condition(depth - 1);
    // Without the parentheses a mix of AND and OR also tests that AND binds first.
    return Below(2) ? both : "(" + both + ")";
  }

  std::string Ids() {
    std::string ids;
    for (int number = 1; number <= table_.GetRecordCount(); ++number) {
      table_.SetRecordNo(number);
      const auto id = table_.GetCurrentItem()->Record().Value(table_.FieldByName("Id")).As<int>();
      // The bar is what Query puts between rows, so both results can be compared as texts.
      ids += Format(number == 1 ? "%d" : "|%d", id);
    }
    return ids;
  }

  // The fixed seed lets a failure be repeated.
  std::mt19937 random_{7};
  TSQLiteConnection sqlite_;
  Table table_{
      {"Id"}, {"Qty"}, {"Price", dtDouble}, {"Name", dtAnsiStringRef}, {"Wide", dtWideString}};
};

TEST_F(SQLiteAgreement, Filters) {
  for (int round = 0; round < 400; ++round) {
    // The depth runs from 0 to 2, which gives one, two or four comparisons.
    const std::string condition = Condition(round % 3);
    table_.SetFilterText(condition);
    ASSERT_EQ(Ids(), sqlite_.Query("SELECT Id FROM t WHERE " + condition + " ORDER BY Id"))
        << condition;
  }
}

TEST_F(SQLiteAgreement, Sorts) {
  for (int round = 0; round < 100; ++round) {
    std::string ours;
    std::string theirs;
    for (int column = 0; column <= round % 3; ++column) {
      const std::string name = OneOf({"Qty", "Price", "Name", "Wide"});
      const std::string direction = OneOf({" ASC", " DESC"});
      const bool ignore_case = Below(2);
      ours += name + direction + (ignore_case ? " CIS;" : ";");
      // NOCASE folds ASCII letters alone. That suffices here because no word has the capital form
      // of ä.
      theirs += name + (ignore_case ? " COLLATE NOCASE" : "") + direction + ", ";
    }
    table_.SetIndexFieldNames("");  // So that ties stay in the order of their ids.
    table_.SetIndexFieldNames(ours);
    // The closing Id settles ties as the table does, whose rows were appended in the order of
    // their ids.
    ASSERT_EQ(Ids(), sqlite_.Query("SELECT Id FROM t ORDER BY " + theirs + "Id")) << ours;
  }
}

}  // namespace
}  // namespace tazmir::test
