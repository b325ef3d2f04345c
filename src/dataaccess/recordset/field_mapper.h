#pragma once

#include <string_view>

#include "dataaccess/recordset/cr_field_desc.h"
#include "datatypemap/converter_dictionary.h"

namespace tazmir {

// A column as map rules see it. Without a name, only rules for its type apply.
struct TDBColumn {
  std::string_view Name;
  uint16_t DBType = 0;
  int32_t DBLength = 0;
  int32_t DBScale = 0;
};

// Chooses the map rule and the converter of a column, from the rules of a record set and those of
// its connection, which may be null. It only looks at both, and is made when it is needed.
class TFieldMapper {
 public:
  TFieldMapper(const TCRMapRules& own_rules, const TCRMapRules* connection_rules)
      : own_rules_(own_rules), connection_rules_(connection_rules) {}

  // A rule for the name wins over one for the type; after that, the record set's rule wins. There
  // is none while the record set's rules are switched off.
  [[nodiscard]] const TCRMapRule* FindMapRule(const TDBColumn& column) const;

  // Null unless the provider can store the column in the form that its rule asks for.
  [[nodiscard]] const TFetchConverter* GetFetchConverter(const TDBColumn& column) const;

  // The rule is null when a column stored as `data_type` needs no conversion; the converter is also
  // null when there is none for the pair.
  struct TFieldConverter {
    const TCRMapRule* Rule = nullptr;
    const TOnDemandConverter* Converter = nullptr;
  };
  [[nodiscard]] TFieldConverter FindFieldConverter(const TDBColumn& column,
                                                   TDataType data_type) const;

  // Gives the field its MapRule, its Converter and its mapped sizes, or takes them away.
  void MapField(TCRFieldDesc& field) const;

 private:
  const TCRMapRules& own_rules_;
  const TCRMapRules* connection_rules_;
};

// Whether a value stored as `stored` is one of type `wanted`: text may also lie in the heap.
[[nodiscard]] constexpr bool IsSameDataType(TDataType wanted, TDataType stored) {
  return wanted == stored || (wanted == dtAnsiString && stored == dtAnsiStringRef) ||
         (wanted == dtWideString && stored == dtWideStringRef);
}

// Whether the field's stored form already is the rule's.
[[nodiscard]] bool RuleMatchesField(const TFieldDesc& field, const TCRMapRule& rule);

}  // namespace tazmir
