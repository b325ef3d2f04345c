/*
 * Picks the map rule and converter for a column from two rule sets, and works out how large the
 * mapped value may be. FindMapRule serves two lookups: GetFetchConverter for a conversion during
 * fetching, and FindFieldConverter for one made on the stored value when it is read or written.
 * MapField uses the second and leaves the outcome in the field, where SetMappedSizes expects both
 * rule and converter to be in place. The converters come from the manager of the record set's own
 * rules, even when the connection's rule was chosen.
 */
#include "dataaccess/recordset/field_mapper.h"

#include <algorithm>
#include <utility>

#include "datatypemap/converter_manager.h"

namespace tazmir {
namespace {

constexpr size_t kDefaultMapLength = 32;
constexpr size_t kMostBytesPerUtf16Unit = 3;
constexpr size_t kMostBytesPerCharacter = 4;

template <class Size>
bool Allows(int32_t rule_size, Size size) {
  return rule_size == kAnySize || std::cmp_equal(rule_size, size);
}

// A record keeps the count of a byte value apart from the bytes.
TDataType ConverterSourceOf(TDataType stored) {
  if (stored == dtVarBytes) return dtBytes;
  return stored == dtVarBytesRef ? dtBytesRef : stored;
}

size_t DeriveLength(const TCRFieldDesc& field, size_t length) {
  // The cap keeps the cast in range and leaves the calculation room to double the length; a
  // negative result becomes 0.
  if (const TCalcSizeFunc calc = field.Converter->CalcLength) {
    return std::max(calc(static_cast<int32_t>(std::min<size_t>(length, INT32_MAX / 2))), 0);
  }
  // With nothing to calculate from, a number mapped to text gets a length of 32, while a type
  // without a length keeps the stored one.
  return HasValueLen(field.GetDataType()) ? kDefaultMapLength : length;
}

void SetMappedSizes(TCRFieldDesc& field) {
  const TCRMapRule& rule = *field.MapRule;
  const TCalcSizeFunc calc_scale = field.Converter->CalcScale;
  field.MapHasValueLen = HasValueLen(field.GetDataType());
  field.MapScale = rule.FieldScale >= 0 ? rule.FieldScale
                   : calc_scale         ? calc_scale(field.Scale)
                                        : field.Scale;

  if (rule.FieldLength >= 0) {
    // A length asked for counts characters, and UTF-8 takes up to four bytes for one.
    field.MapLength = field.MapCapacity = rule.FieldLength;
    // A rule length of 10 for such a string gives a MapLength of 10 characters and a MapCapacity
    // of 40 bytes.
    if (IsAnsiStringType(field.GetDataType())) field.MapCapacity *= kMostBytesPerCharacter;
  } else if (field.MapsWholeValue()) {
    // Zero sets no limit here: RoomFor gives such text the size of its blob, and
    // TMappedValue::Read copies such bytes without a converter.
    field.MapLength = field.MapCapacity = 0;
  } else {
    field.MapLength = DeriveLength(field, field.Length);
    field.MapCapacity = DeriveLength(field, field.Capacity());
    // The source counts UTF-16 units but the result counts bytes, so a derived capacity of 20
    // grows to 60.
    if (IsWideStringType(field.DataType()) && IsAnsiStringType(field.GetDataType())) {
      field.MapCapacity *= kMostBytesPerUtf16Unit;
    }
  }
}

}  // namespace

const TCRMapRule* TFieldMapper::FindMapRule(const TDBColumn& column) const {
  if (!own_rules_.Enabled) return nullptr;
  const auto& [name, type, length, scale] = column;
  for (const TCRMapRules* rules : {&own_rules_, connection_rules_}) {
    if (auto* rule = rules ? rules->FindRuleForField(name, type, length, scale) : nullptr) {
      return rule;
    }
  }
  for (const TCRMapRules* rules : {&own_rules_, connection_rules_}) {
    if (auto* rule = rules ? rules->FindRuleForType(type, length, scale) : nullptr) return rule;
  }
  return nullptr;
}

const TFetchConverter* TFieldMapper::GetFetchConverter(const TDBColumn& column) const {
  const TCRMapRule* rule = FindMapRule(column);
  if (!rule) return nullptr;
  return own_rules_.GetConverterManager().GetFetchConverter(column.DBType, column.DBLength,
                                                            column.DBScale, rule->FieldType);
}

TFieldMapper::TFieldConverter TFieldMapper::FindFieldConverter(const TDBColumn& column,
                                                               TDataType data_type) const {
  const TCRMapRule* rule = FindMapRule(column);
  if (!rule) return {};
  // The sizes compared are those of the database column, while RuleMatchesField later compares
  // those of the stored field.
  if (IsSameDataType(rule->FieldType, data_type) && Allows(rule->FieldLength, column.DBLength) &&
      Allows(rule->FieldScale, column.DBScale)) {
    return {};
  }
  return {rule, own_rules_.GetConverterManager().GetOnDemandConverter(ConverterSourceOf(data_type),
                                                                      rule->FieldType)};
}

void TFieldMapper::MapField(TCRFieldDesc& field) const {
  // An earlier mapping goes first, so a field that no rule fits any more falls back to its stored
  // type.
  field.MapRule.reset();
  field.Converter = nullptr;
  const auto [rule, converter] = FindFieldConverter(
      {field.Name, field.DBType, field.DBLength, field.DBScale}, field.DataType());
  if (!rule || RuleMatchesField(field, *rule)) return;
  field.MapRule = *rule;
  field.Converter = converter;
  // Without a converter the rule stays on the field but its mapped sizes are left alone.
  if (converter) SetMappedSizes(field);
}

bool RuleMatchesField(const TFieldDesc& field, const TCRMapRule& rule) {
  const TDataType type = field.DataType();
  if (rule.FieldType != type) return false;
  if (IsStringType(type) || IsBytesType(type)) return Allows(rule.FieldLength, field.Length);
  // For the remaining types equal types are enough, whatever length or scale the rule names.
  if (type != dtBCD && type != dtFmtBCD) return true;
  return Allows(rule.FieldLength, field.Length) && Allows(rule.FieldScale, field.Scale);
}

}  // namespace tazmir
