/*
 * Keeps the descriptors in two parallel lists, one that owns them and one of plain pointers for
 * iteration and lookup. Lookups scan in list order and return the first match. Making names unique
 * relies on the same lookup to test each candidate name.
 */
#include "dataaccess/record/field_descs.h"

#include <algorithm>
#include <map>
#include <string>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

template <class Predicate>
TFieldDesc* FindIf(const TFieldDescs& fields, Predicate predicate) {
  const auto found = std::ranges::find_if(fields, predicate);
  return found == fields.end() ? nullptr : *found;
}

}  // namespace

TFieldDesc& TFieldDescs::Add(std::unique_ptr<TFieldDesc> field) {
  TAZMIR_CHECK(field);
  // Only 0 is replaced; a number set by the caller stays. The count is read before the field is
  // added, so the first gets 1.
  if (field->FieldNo == 0) field->FieldNo = static_cast<int>(Count()) + 1;
  owned_.push_back(std::move(field));
  fields_.push_back(owned_.back().get());
  return *fields_.back();
}

void TFieldDescs::Clear() {
  fields_.clear();
  owned_.clear();
}

TFieldDesc& TFieldDescs::Items(size_t index) const {
  CheckListIndex(index, fields_.size());
  return *fields_[index];
}

TFieldDesc* TFieldDescs::FindField(std::string_view name) const {
  const std::string wanted = UnicodeUpperCase(name);
  const auto matches = [&](const std::string& text) { return UnicodeUpperCase(text) == wanted; };

  // A separate first pass, so that a top-level Name wins even over an ActualName that matches
  // earlier in the list.
  TFieldDesc* top_level =
      FindIf(*this, [&](TFieldDesc* field) { return !field->HasParent() && matches(field->Name); });
  if (top_level) return top_level;
  return FindIf(*this, [&](TFieldDesc* field) {
    return (field->HasParent() && matches(field->Name)) || matches(field->ActualName);
  });
}

TFieldDesc& TFieldDescs::FieldByName(std::string_view name) const {
  if (TFieldDesc* field = FindField(name)) return *field;
  throw Exception(Format("Field %s not found", name));
}

TFieldDesc* TFieldDescs::FindFieldByActualNo(int number) const {
  return FindIf(*this, [&](TFieldDesc* field) { return field->ActualFieldNo == number; });
}

void TFieldDescs::MakeUniqueFieldNames() {
  std::map<std::string, std::vector<TFieldDesc*>> by_name;
  for (TFieldDesc* field : fields_) {
    if (!field->HasParent()) by_name[UnicodeUpperCase(field->Name)].push_back(field);
  }
  for (auto& [name, namesakes] : by_name) {
    // The lowest FieldNo comes first and keeps its name, unless that is empty.
    std::ranges::sort(namesakes, {}, &TFieldDesc::FieldNo);
    int number = 0;
    for (TFieldDesc* field : namesakes) {
      if (namesakes.size() > 1) field->DuplicateName = true;
      // The search skips suffixes already in use, also by children, actual names and fields
      // renamed before. With ID, id and an existing ID_1, id tries id_1, finds it taken and
      // becomes id_2. A lone empty name becomes _0 without being marked as a duplicate.
      if (number > 0 || name.empty()) {
        while (FindField(Format("%s_%d", field->Name, number))) ++number;
        field->Name = Format("%s_%d", field->Name, number);
      }
      ++number;
    }
  }
}

}  // namespace tazmir
