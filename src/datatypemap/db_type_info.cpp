/*
 * Keeps a shared list of database type codes and judges whether a map rule fits one of them. Add
 * fills the list; CheckDBType looks a code up and returns the first thing wrong as an exception
 * object instead of throwing it, so the caller chooses whether to raise. Lookups scan in order of
 * addition and give pointers straight into the list, so Delete and Clear end their use.
 */
#include "datatypemap/db_type_info.h"

#include <algorithm>

#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {

void TDBTypeInfos::Add(uint16_t db_type, std::string type_name, bool length_allowed,
                       bool scale_allowed) {
  // The first entry for a code stays: adding the code again changes neither its name nor its
  // flags.
  if (FindTypeInfo(db_type)) return;
  infos_.push_back({db_type, std::move(type_name), length_allowed, scale_allowed});
}

void TDBTypeInfos::Delete(size_t index) {
  CheckListIndex(index, infos_.size());
  infos_.erase(infos_.begin() + static_cast<ptrdiff_t>(index));
}

const TDBTypeInfo& TDBTypeInfos::Items(size_t index) const {
  CheckListIndex(index, infos_.size());
  return infos_[index];
}

const TDBTypeInfo* TDBTypeInfos::FindTypeInfo(uint16_t db_type) const {
  const auto info = std::ranges::find(infos_, db_type, &TDBTypeInfo::DBType);
  return info == infos_.end() ? nullptr : &*info;
}

const TDBTypeInfo* TDBTypeInfos::FindTypeInfoByName(std::string_view type_name,
                                                    uint16_t type_base) const {
  for (const TDBTypeInfo& info : infos_) {
    // Code 512 has the base 500, so only 500 or 0 finds it by name.
    const bool in_block = type_base == 0 || info.TypeBase() == type_base;
    if (in_block && SameText(info.TypeName, type_name)) return &info;
  }
  return nullptr;
}

std::optional<EInvalidDBTypeMapping> TDBTypeInfos::CheckDBType(uint16_t db_type, int32_t length_min,
                                                               int32_t length_max,
                                                               int32_t scale_min, int32_t scale_max,
                                                               bool db_type_required) const {
  // Type 0 returns before the ranges are looked at, so a rule by field name alone is not refused
  // for having them.
  if (db_type == 0) {
    if (db_type_required) return EInvalidDBTypeMapping("Database type is not defined");
    return std::nullopt;
  }
  const TDBTypeInfo* info = FindTypeInfo(db_type);
  if (!info) return EInvalidDBTypeMapping(Format("Unsupported database type: %d", db_type));

  const auto refusal = [info](std::string_view size) {
    return EInvalidDBTypeMapping(
        Format("%s can't be specified for the \"%s\" database type", size, info->TypeName));
  };
  // One bound is enough to count as a range, so a minimum alone is refused where lengths are not
  // allowed.
  const bool has_length = length_min != kAnySize || length_max != kAnySize;
  const bool has_scale = scale_min != kAnySize || scale_max != kAnySize;
  if (has_length && !info->LengthAllowed) return refusal("Length");
  if (has_scale && !info->ScaleAllowed) return refusal("Scale");
  return std::nullopt;
}

TDBTypeInfos& DBTypeInfos() {
  static Immortal<TDBTypeInfos> infos;
  return *infos;
}

}  // namespace tazmir
