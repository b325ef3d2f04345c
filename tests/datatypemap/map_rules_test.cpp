/*
 * Checks how mapping rules are validated, searched and completed. AddRule tests a rule against the
 * registered database types, gives a date rule its format and appends it; the Find methods then
 * return the first rule in list order that fits. The fixture registers three types in the shared
 * DBTypeInfos() and gives each test an empty rule list.
 */
#include "datatypemap/map_rules.h"

#include <gtest/gtest.h>

#include "datatypemap/converter_manager.h"
#include "support/raises.h"

namespace tazmir {
namespace {

constexpr uint16_t kDecimal = 3008;
constexpr uint16_t kString = 3017;
constexpr uint16_t kBoolean = 3004;

class MapRules : public testing::Test {
 protected:
  MapRules() {
    // The two flags say whether a rule may limit length and scale. Each test adds the same types
    // again, which is harmless because a code already present is not added twice.
    DBTypeInfos().Add(kDecimal, "Decimal", true, true);
    DBTypeInfos().Add(kString, "String", true, false);
    DBTypeInfos().Add(kBoolean, "Boolean", false, false);
  }

  TCRMapRules rules_;
};

TEST_F(MapRules, InvalidRulesAreRefused) {
  // The IgnoreErrors of a rule does not excuse the rule itself, and a scale limit of 0 counts as a
  // limit.
  const std::pair<TMapRule, std::string> cases[] = {
      {{}, "Database type is not defined"},
      {{.FieldName = "a", .DBType = 3016}, "Unsupported database type: 3016"},
      {{.DBType = kBoolean, .DBLengthMax = 1, .IgnoreErrors = true},
       "Length can't be specified for the \"Boolean\" database type"},
      {{.DBType = kString, .DBScaleMin = 0},
       "Scale can't be specified for the \"String\" database type"},
  };
  for (const auto& test : cases) {
    rules_.IgnoreInvalidRules = false;
    EXPECT_RAISES(rules_.AddRule(test.first, dtInt32), EInvalidDBTypeMapping, test.second);
    rules_.IgnoreInvalidRules = true;
    EXPECT_EQ(rules_.AddRule(test.first, dtInt32), nullptr);
  }
  // Neither way of refusing a rule leaves it in the list.
  EXPECT_EQ(rules_.Count(), 0u);
}

// Length limits are inclusive, and kAnySize fits the first rule of the type whatever its limits. A
// search by type disregards field names, so it finds the "Price" rule. A search by field ignores
// case and skips rules without a field, which is why an empty name finds nothing although the type
// alone would match.
TEST_F(MapRules, FirstMatchWins) {
  const auto* text =
      rules_.AddRule({.DBType = kString, .DBLengthMin = 0, .DBLengthMax = 4000}, dtAnsiString);
  const auto* memo = rules_.AddRule({.DBType = kString, .DBLengthMin = 4001}, dtMemo);
  const auto* both = rules_.AddRule({.FieldName = "Price", .DBType = kDecimal}, dtBCD);
  const auto* named = rules_.AddRule({.FieldName = "price"}, dtDouble);

  EXPECT_EQ(rules_.FindRuleForType(kString, 4000, 0), text);
  EXPECT_EQ(rules_.FindRuleForType(kString, 4001, 0), memo);
  EXPECT_EQ(rules_.FindRuleForType(kString, kAnySize, 0), text);
  EXPECT_EQ(rules_.FindRuleForType(kDecimal, 10, 2), both);
  EXPECT_EQ(rules_.FindRuleForType(0, 10, 2), nullptr);
  EXPECT_EQ(rules_.FindRuleForField("PRICE", kDecimal, 10, 2), both);
  EXPECT_EQ(rules_.FindRuleForField("PRICE", kString, 10, 0), named);
  EXPECT_EQ(rules_.FindRuleForField("", kString, 10, 0), nullptr);

  // Both "price" rules fit a decimal, so the order alone decides. Moving a rule keeps its address,
  // and the earlier pointers still identify it.
  rules_.Move(3, 0);
  EXPECT_EQ(rules_.FindRuleForField("PRICE", kDecimal, 10, 2), named);
}

TEST_F(MapRules, DateRulesTakeTheManagersFormat) {
  struct Manager : TConverterManager {
    std::string GetDateFormat() const override { return "d"; }
    std::string GetTimeFormat() const override { return "t"; }
    std::string GetDateTimeFormat() const override { return "c"; }
  };
  struct Rules : TCRMapRules {
    TConverterManager& GetConverterManager() const override { return manager; }
    // Mutable because the const getter hands out a non-const reference.
    mutable Manager manager;
  } rules;

  EXPECT_EQ(rules.AddRule({"a"}, dtDate)->Format, "d");
  EXPECT_EQ(rules.AddRule({"a"}, dtTime)->Format, "t");
  EXPECT_EQ(rules.AddRule({"a"}, dtSQLTimeStampOffset)->Format, "c");
  EXPECT_EQ(rules.AddRule({"a"}, dtAnsiString)->Format, "");
  EXPECT_EQ(rules.AddRule({.FieldName = "a", .Format = "yy"}, dtDate)->Format, "yy");
  // The base class has no manager to ask. The other tests can use it because none of their rules
  // leads to a date type.
  EXPECT_RAISES(rules_.AddRule({"a"}, dtDate), Exception,
                "The TCRMapRules.GetConverterManager function must be overriden");
}

TEST(DBTypeInfos, FindsTheFirstInfoOfACodeOrName) {
  TDBTypeInfos infos;
  infos.Add(101, "Text", true, false);
  infos.Add(101, "Other", false, false);
  infos.Add(3017, "TEXT", true, false);
  EXPECT_EQ(infos.FindTypeInfo(101)->TypeName, "Text");
  EXPECT_EQ(infos.FindTypeInfoByName("text", 0)->DBType, 101);
  // The second argument is no mere lower bound: 3000 finds 3017, but 200 does not. With 0 the
  // first match in the list is taken.
  EXPECT_EQ(infos.FindTypeInfoByName("text", 3000)->DBType, 3017);
  EXPECT_EQ(infos.FindTypeInfoByName("text", 200), nullptr);
  // The second 101 was never stored, so no info of that code is left, and index 1 is already past
  // the end.
  infos.Delete(0);
  EXPECT_EQ(infos.FindTypeInfo(101), nullptr);
  EXPECT_THROW(infos.Delete(1), EListError);
}

}  // namespace
}  // namespace tazmir
