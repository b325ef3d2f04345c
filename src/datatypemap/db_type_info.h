// The type codes of a database, as opposed to the data type ids of fields.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "datatypemap/errors.h"

namespace tazmir {

// A length, a scale or a bound that is not given. It matches anything.
inline constexpr int32_t kAnySize = -1;

// The block of a hundred codes that belongs to one provider.
[[nodiscard]] constexpr uint16_t TypeBaseOf(uint16_t db_type) {
  return static_cast<uint16_t>(db_type / 100 * 100);
}

// Whether a map rule or a fetch converter covers a column.
template <class Rule>
[[nodiscard]] bool CoversColumn(const Rule& rule, uint16_t db_type, int32_t length, int32_t scale) {
  const auto within = [](int32_t size, int32_t min, int32_t max) {
    return size == kAnySize ||
           ((min == kAnySize || min <= size) && (max == kAnySize || size <= max));
  };
  return rule.DBType == db_type && within(length, rule.DBLengthMin, rule.DBLengthMax) &&
         within(scale, rule.DBScaleMin, rule.DBScaleMax);
}

struct TDBTypeInfo {
  uint16_t DBType = 0;
  std::string TypeName;
  bool LengthAllowed = false;  // Whether a map rule may give a range of lengths.
  bool ScaleAllowed = false;

  [[nodiscard]] uint16_t TypeBase() const { return TypeBaseOf(DBType); }
};

// Database types in the order of their addition. An info keeps its address until one is deleted.
// Reading is safe across threads, changing is not.
class TDBTypeInfos {
 public:
  // Does nothing when the code is already known.
  void Add(uint16_t db_type, std::string type_name, bool length_allowed, bool scale_allowed);
  void Delete(size_t index);
  void Clear() { infos_.clear(); }

  [[nodiscard]] size_t Count() const { return infos_.size(); }
  [[nodiscard]] const TDBTypeInfo& Items(size_t index) const;

  // Null when there is none. A name matches in any letter case; a `type_base` of 0 matches all.
  [[nodiscard]] const TDBTypeInfo* FindTypeInfo(uint16_t db_type) const;
  [[nodiscard]] const TDBTypeInfo* FindTypeInfoByName(std::string_view type_name,
                                                      uint16_t type_base) const;

  // What is wrong with a map rule for this type and these ranges, if anything. Type 0 is no type.
  [[nodiscard]] std::optional<EInvalidDBTypeMapping> CheckDBType(
      uint16_t db_type, int32_t length_min, int32_t length_max, int32_t scale_min,
      int32_t scale_max, bool db_type_required) const;

 private:
  std::deque<TDBTypeInfo> infos_;
};

// The list that map rules are checked against. A provider adds its types before it makes a rule.
[[nodiscard]] TDBTypeInfos& DBTypeInfos();

}  // namespace tazmir
