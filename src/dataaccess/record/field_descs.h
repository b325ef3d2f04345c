#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "dataaccess/record/field_desc.h"

namespace tazmir {

// The fields of a record set, in order. It owns them, and each keeps its address until Clear().
// Iterating yields pointers: `for (TFieldDesc* field : fields)`.
class TFieldDescs {
 public:
  // A field without a FieldNo gets the next one.
  TFieldDesc& Add(std::unique_ptr<TFieldDesc> field);
  void Clear();

  [[nodiscard]] size_t Count() const { return fields_.size(); }
  [[nodiscard]] bool IsEmpty() const { return fields_.empty(); }
  // Raises EListError for an index that names no field.
  [[nodiscard]] TFieldDesc& Items(size_t index) const;
  [[nodiscard]] auto begin() const { return fields_.begin(); }
  [[nodiscard]] auto end() const { return fields_.end(); }

  // Ignoring letter case, looks at the Name of the top-level fields, then at the Name of children
  // and at every ActualName. Where FindField gives null, FieldByName raises.
  [[nodiscard]] TFieldDesc* FindField(std::string_view name) const;
  [[nodiscard]] TFieldDesc& FieldByName(std::string_view name) const;
  [[nodiscard]] TFieldDesc* FindFieldByActualNo(int number) const;

  // Numbers the top-level fields whose name is taken or empty: ID, id and "" become ID, id_1 and
  // _0.
  void MakeUniqueFieldNames();

 private:
  std::vector<TFieldDesc*> fields_;
  std::vector<std::unique_ptr<TFieldDesc>> owned_;
};

}  // namespace tazmir
