/*
 * Runs the expression language behind filters, constraints and calculated fields on a table of
 * four rows. Row 1 is ordinary, row 2 holds a zero and an empty text, row 3 is null but for its
 * Id, and row 4 has a negative number and a name with blanks, a percent sign and accents.
 * ExpectRows sets one filter after another and joins the ids of the rows left, so "24" means rows
 * 2 and 4. The constraint tests work on the first row instead. Many expectations rest on the same
 * few values, so a change to one row touches many cases.
 */
#include <gtest/gtest.h>

#include "dataaccess/expression/condition.h"
#include "dataaccess/expression/constraint.h"
#include "dataaccess/expression/pattern.h"
#include "dataaccess/memory/table.h"
#include "runtime/date_text.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

std::string Repeated(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

class Filter : public testing::Test {
 protected:
  Filter() {
    table_.Append({1, 5, "O'Brien", StrToDateTime("2020-03-04 05:06:07"), true});
    // Lies before 1899-12-30, the zero of TDateTime, where the day is negative but the time still
    // counts forward: this moment is stored as -5.25, not -4.75.
    table_.Append({2, 0, "", StrToDateTime("1899-12-25 06:00:00"), false});
    table_.Append({3});
    table_.Append({4, -2, " Éa%ü ", StrToDateTime("1900-01-04 06:00:00"), true});
  }

  // Each case is a filter and the ids of the rows that it accepts.
  void ExpectRows(std::initializer_list<std::pair<std::string, std::string_view>> cases) {
    for (const auto& [text, expected] : cases) {
      table_.SetFilterText(text);
      std::string ids;
      for (int number = 1; number <= table_.GetRecordCount(); ++number) {
        table_.SetRecordNo(number);
        // Takes the first character of the row's text, which is the whole id as long as ids have
        // one digit.
        ids += table_.Current()[0];
      }
      EXPECT_EQ(ids, expected) << text.substr(0, 80);
    }
  }

  Table table_{
      {"Id"}, {"Qty"}, {"Name", dtWideStringRef}, {"Date", dtDateTime}, {"It's on", dtBoolean}};
};

// With = and <> a text is a pattern, and * works like %. Null equals NULL, and a negation accepts
// null rows, so Name <> 'O*' keeps row 3. IS NULL also takes the empty text of row 2, while = ''
// does not take the null of row 3. NOT reaches past its parentheses: (NOT Name) LIKE 'O%' negates
// the whole comparison. Division gives fractions, 5 / 2 being 2.5, and by zero gives an infinity
// with the sign of the dividend, so 0 / 0 passes neither test.
TEST_F(Filter, DiffersFromSql) {
  ExpectRows({
      {"Name = 'O%'", "1"},
      {"Name <> 'O*'", "234"},
      {"Name IN ('O_Brien' 'x')", "1"},
      {"Name LIKE 'o%'", ""},
      {"Name LIKE '%'", "1234"},
      {"Name IS NULL", "23"},
      {"Name IS NOT NULL", "14"},
      {"Name = ''", "2"},
      {"Qty = NULL", "3"},
      {"Qty >= NULL", ""},
      {"Qty <> 5", "234"},
      {"Qty NOT IN (5, -2)", "23"},
      {"NOT Qty > 1", "234"},
      {"(NOT Name) LIKE 'O%'", "234"},
      {"Qty / 0 > 1000", "1"},
      {"Qty / 0 < -1000", "4"},
      {"Qty / 2 = 2.5", "1"},
  });
}

// Row 3 has to stay null on the way: if null counted as 0, Qty + 1 would be 1 and the first filter
// would accept it. A number alone is true unless it is zero or null, so Qty keeps 5 and -2.
TEST_F(Filter, PassesNullThroughArithmeticAndFunctions) {
  ExpectRows({
      {"Qty + 1 < 5", "24"},
      {"Qty + 1 IS NULL", "3"},
      {"YEAR(DATE(Date)) < 1900", "2"},
      {"(Qty > 1) = TRUE", "1"},
      {"Qty", "14"},
      {"NULL", ""},
  });
}

// Positions in a text start at 1, and a start past the end gives an empty text, though null stays
// null. Adding days must respect the negative dates: row 2 plus 10 is 1900-01-04 06:00, whereas
// plain addition to -5.25 would give 4.75, which is 18:00 on the day before.
TEST_F(Filter, KnowsTextsAndDates) {
  ExpectRows({
      {"Name IN ('O''Brien')", "1"},
      {"Name = \"O''Brien\" /* either quote */", "1"},
      {"[It's on] = 1", "14"},
      {"UPPER(TRIM(Name)) = 'ÉA\\%Ü'", "4"},
      {"LOWER((TRIMLEFT(Name))) = 'éa_ü '", "4"},
      {"TRIMRIGHT(Name) + '!' = ' ____!'", "4"},
      {"SUBSTRING(Name, 2, 2) = 'Éa' OR SUBSTR(Name, 6) = 'en'", "14"},
      {"SUBSTR(Name, 99, 1) = ''", "124"},
      {"Date = '1899-12-25 06:00:00'", "2"},
      {"Date BETWEEN '1899-12-25 05:00' AND '1899-12-25 07:00'", "2"},
      {"'1900-01-01' < Date AND Date < GETDATE", "14"},
      {"Date + 10 = '1900-01-04 06:00'", "2"},
      {"YEAR(Date) * 100 + MONTH(Date) = 202003 AND DAY(Date) = 4", "1"},
      {"HOUR(Date) = 5 AND MINUTE(Date) = 6 AND SECOND(Date) = 7", "1"},
      {"TIME(Date) = '06:00'", "24"},
      {"DATE(Date) = '1899-12-25'", "2"},
  });
  // The text is converted while the filter is set, so the error comes before any row is tested.
  EXPECT_THROW(table_.SetFilterText("Date > 'soon'"), EConvertError);
}

// The last four texts repeat one construct 100,000 times. A recursive parser or evaluation without
// a limit would exhaust the stack on them, so they have to end in the same message as a plain
// syntax error.
TEST_F(Filter, RefusesWhatIsMalformedOrTooDeep) {
  const std::string kIllegal[] = {
      "Qty >",
      "Qty 1",
      "(Qty",
      "Qty IS 1",
      "Qty NOT 1",
      "Id IN ()",
      "Id IN 1",
      "Id IN (1",
      "Id IN (Qty)",
      "Qty BETWEEN 1 AND Id",
      "Qty NOT BETWEEN Id AND 1",
      "- 'x'",
      "Year = 1",
      "UPPER(Name + 'x')",
      "UPPER(1)",
      "SUBSTR(Name)",
      "SUBSTR(Name, 1, 2, 3)",
      Repeated("(", 100'000) + "1" + Repeated(")", 100'000),
      Repeated("NOT ", 100'000) + "1",
      Repeated("UPPER(", 100'000) + "Name",
      Repeated("1 + ", 100'000) + "1",
  };
  for (const std::string& text : kIllegal) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_RAISES(table_.SetFilterText(text), Exception, "Illegal filter expression");
  }
  EXPECT_RAISES(table_.SetFilterText("A.B = 1"), Exception, "Field A.B not found");
  // Limits on depth must leave room for these: 100 nested parentheses and a chain of 5001
  // comparisons.
  ExpectRows({{Repeated("(", 100) + "Id = 1" + Repeated(")", 100), "1"},
              {Repeated("Id = 9 OR ", 5000) + "Id = 2", "2"}});
}

TEST(Pattern, EscapesAndNeverTurnsExponential) {
  EXPECT_TRUE(MatchesPattern("100%", "100\\%"));
  EXPECT_FALSE(MatchesPattern("1000", "100\\%"));
  // A backslash before an ordinary character stands for itself and a doubled one for a single
  // backslash. The underscore then takes the emoji as one character, whatever number of bytes it
  // has.
  EXPECT_TRUE(MatchesPattern("a\\b\\😀", "a\\b\\\\_"));
  // The euro sign has three bytes in UTF-8 but is one character, and the pattern asks for at least
  // two.
  EXPECT_FALSE(MatchesPattern("€", "%__"));
  // A matcher that tries each % again for each position of the others would practically not finish
  // here.
  EXPECT_FALSE(MatchesPattern(Repeated("a", 5000), Repeated("%a", 500) + "b"));
}

TEST_F(Filter, AFieldConstraintSeesTheNewValue) {
  const TRecordView record = table_.GetFirstItem()->Record();
  // Hangs a constraint on the field, writes the value and tells whether it was accepted. Parse
  // stands outside the try block, so errors in the expression reach the caller instead of counting
  // as a refusal.
  const auto allows = [&](std::string_view name, std::string_view text,
                          std::optional<ByteView> value) {
    TFieldDesc& field = table_.FieldByName(name);
    TFieldConstraint constraint(table_.FieldDescs(), text, "refused", field);
    constraint.Parse();
    field.Constraint = &constraint;
    // The field holds a bare pointer to a local object, so it is cleared on each way out before
    // the constraint is destroyed.
    const ScopeExit remove([&] { field.Constraint = nullptr; });
    const std::string before = table_.Text(record);
    try {
      table_.PutFieldData(field, record, value);
      return true;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), "refused");
      // A refused write must leave the record as it was.
      EXPECT_EQ(table_.Text(record), before);
      return false;
    }
  };
  const TBytes two{2, 0, 0, 0};
  // The stored 5 would pass, as 5 + 1 > 5; the new value gives 2 + 1 and fails.
  EXPECT_FALSE(allows("Qty", "Qty + 1 > 5", two));
  EXPECT_FALSE(allows("Qty", "x IS NOT NULL", std::nullopt));
  EXPECT_TRUE(allows("Qty", "x > 1 AND X < 3", two));
  EXPECT_TRUE(allows("Qty", "Qty < Id", two));
  EXPECT_RAISES(allows("Qty", "x > y", two), Exception, "Field y not found");
  EXPECT_RAISES(allows("Qty", "x >", two), Exception, "Illegal constraint expression");
  EXPECT_TRUE(allows("Name", "UPPER(TRIM(x)) = 'É'", AsBytes(std::u16string_view(u" é"))));

  // The record holds a TDateTimeMs for this field and PutFieldData takes raw bytes, so the moment
  // is converted first.
  const TDateTimeMs moment = ToDateTimeMs(ToTimeStamp(StrToDateTime("1999-01-01")));
  const ByteView moment_bytes(reinterpret_cast<const uint8_t*>(&moment), sizeof moment);
  EXPECT_TRUE(allows("Date", "YEAR(x) = 1999", moment_bytes));
}

TEST_F(Filter, RecordConstraintsRaiseTheirMessage) {
  TConstraint met(table_.FieldDescs(), "Id < Qty", "first");
  TConstraint unmet(table_.FieldDescs(), "Id > Qty", "second");
  met.Parse();
  unmet.Parse();
  const TConstraint* constraints[] = {&met, &unmet};
  const TRecordView record = table_.GetFirstItem()->Record();
  // In the first row 1 < 5 holds and 1 > 5 does not, so the check has to go on past the first
  // constraint to the second.
  EXPECT_RAISES(CheckRecordConstraints(table_, record, constraints), Exception, "second");

  TInternalCalcExpression sum(table_.FieldDescs(), "Id + Qty * 2");
  sum.Parse();
  // Multiplication binds first: 1 + 5 * 2 is 11.
  EXPECT_EQ(sum.Evaluate(table_, record).To<int>(), 11);
}

}  // namespace
}  // namespace tazmir::test
