/*
 * Holds an ordered list of map rules and finds the one for a column. AddRule checks a rule against
 * DBTypeInfos(), fills in a missing date or time format and appends it. The two Find methods walk
 * the list from the front, so its order decides between rules that overlap.
 */
#include "datatypemap/map_rules.h"

#include "datatypemap/converter_manager.h"
#include "runtime/text.h"

namespace tazmir {

TCRMapRuleClass TCRMapRules::GetMapRuleClass() const {
  return [] { return std::make_shared<TCRMapRule>(); };
}

TConverterManager& TCRMapRules::GetConverterManager() const {
  RaiseFunctionNotOverridden("TCRMapRules.GetConverterManager");
}

TCRMapRule* TCRMapRules::AddRule(TMapRule rule, TDataType field_type) {
  // The last argument makes a type compulsory for a rule without a field name, which would
  // otherwise match no column.
  if (const auto error =
          DBTypeInfos().CheckDBType(rule.DBType, rule.DBLengthMin, rule.DBLengthMax,
                                    rule.DBScaleMin, rule.DBScaleMax, rule.FieldName.empty())) {
    if (IgnoreInvalidRules) return nullptr;
    error->Raise();
  }
  // Only date and time types ask the converter manager, so other rules can be added even where
  // GetConverterManager is not overridden.
  if (rule.Format.empty()) rule.Format = DefaultFormat(field_type);

  std::shared_ptr<TCRMapRule> added = GetMapRuleClass()();
  *added = {std::move(rule), field_type};
  return rules_.emplace_back(std::move(added)).get();
}

void TCRMapRules::Move(size_t index, size_t new_index) {
  CheckListIndex(index, rules_.size());
  CheckListIndex(new_index, rules_.size());
  std::shared_ptr<TCRMapRule> rule = std::move(rules_[index]);
  rules_.erase(rules_.begin() + static_cast<ptrdiff_t>(index));
  // The new index counts after the removal. Moving 0 to 2 in A, B, C first leaves B, C; position 2
  // is then the end, which gives B, C, A.
  rules_.insert(rules_.begin() + static_cast<ptrdiff_t>(new_index), std::move(rule));
}

const TCRMapRule& TCRMapRules::Items(size_t index) const {
  CheckListIndex(index, rules_.size());
  return *rules_[index];
}

const TCRMapRule* TCRMapRules::FindRuleForField(std::string_view field_name, uint16_t db_type,
                                                int32_t db_length, int32_t db_scale) const {
  // Rules by type alone have an empty name, which an empty field name would match.
  if (field_name.empty()) return nullptr;
  for (const auto& rule : rules_) {
    if (!SameText(rule->FieldName, field_name)) continue;
    if (rule->DBType == 0 || CoversColumn(*rule, db_type, db_length, db_scale)) return rule.get();
  }
  return nullptr;
}

const TCRMapRule* TCRMapRules::FindRuleForType(uint16_t db_type, int32_t db_length,
                                               int32_t db_scale) const {
  for (const auto& rule : rules_) {
    // Without the test for 0, a rule by name alone could cover a column whose type code is 0.
    if (rule->DBType != 0 && CoversColumn(*rule, db_type, db_length, db_scale)) return rule.get();
  }
  return nullptr;
}

std::string TCRMapRules::DefaultFormat(TDataType field_type) const {
  switch (field_type) {
    case dtDate:
      return GetConverterManager().GetDateFormat();
    case dtTime:
      return GetConverterManager().GetTimeFormat();
    case dtDateTime:
    case dtSQLTimeStamp:
    case dtSQLTimeStampOffset:
      return GetConverterManager().GetDateTimeFormat();
    default:
      return {};
  }
}

}  // namespace tazmir
