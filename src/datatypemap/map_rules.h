// Type casts: rules that present a column as another data type than its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datatypemap/db_type_info.h"
#include "values/data_type.h"

namespace tazmir {

class TConverterManager;

struct TMapRule {
  // The columns it applies to: those of a name, those of a database type, or both.
  std::string FieldName;
  uint16_t DBType = 0;
  int32_t DBLengthMin = kAnySize;
  int32_t DBLengthMax = kAnySize;
  int32_t DBScaleMin = kAnySize;
  int32_t DBScaleMax = kAnySize;

  // The field they become. A size that is not given is derived from the column's.
  int32_t FieldLength = kAnySize;
  int32_t FieldScale = kAnySize;
  std::string Format;  // Of a date or time.
  bool IgnoreErrors = false;

  [[nodiscard]] uint16_t TypeBase() const { return TypeBaseOf(DBType); }
};

struct TCRMapRule : TMapRule {
  TDataType FieldType{};
};

using TCRMapRuleClass = std::shared_ptr<TCRMapRule> (*)();

// The rules of a connection or a record set, of which the first that matches wins. A provider
// derives from it to name its converter manager.
//
// A rule lives until Clear(); whoever needs one for longer copies it. Not thread-safe.
class TCRMapRules {
 public:
  TCRMapRules() = default;
  TCRMapRules(const TCRMapRules&) = delete;
  TCRMapRules& operator=(const TCRMapRules&) = delete;
  virtual ~TCRMapRules() = default;

  [[nodiscard]] virtual TCRMapRuleClass GetMapRuleClass() const;
  // Raises unless it is overridden.
  [[nodiscard]] virtual TConverterManager& GetConverterManager() const;

  // Appends a rule. One that DBTypeInfos() does not allow raises EInvalidDBTypeMapping, or gives
  // null when IgnoreInvalidRules is set.
  //
  //   rules.AddRule({.FieldName = "price", .IgnoreErrors = true}, dtDouble);
  TCRMapRule* AddRule(TMapRule rule, TDataType field_type);
  void Move(size_t index, size_t new_index);
  void Clear() { rules_.clear(); }

  [[nodiscard]] size_t Count() const { return rules_.size(); }
  [[nodiscard]] const TCRMapRule& Items(size_t index) const;

  // The first rule that has this name, in any letter case, and no type or one that covers the
  // column. Null when there is none.
  [[nodiscard]] const TCRMapRule* FindRuleForField(std::string_view field_name, uint16_t db_type,
                                                   int32_t db_length, int32_t db_scale) const;
  // The first rule whose type covers the column, whatever its name. Null when there is none.
  [[nodiscard]] const TCRMapRule* FindRuleForType(uint16_t db_type, int32_t db_length,
                                                  int32_t db_scale) const;

  bool Enabled = true;  // Whether a record set applies rules at all.
  bool IgnoreInvalidRules = false;

 private:
  std::string DefaultFormat(TDataType field_type) const;

  std::vector<std::shared_ptr<TCRMapRule>> rules_;
};

}  // namespace tazmir
