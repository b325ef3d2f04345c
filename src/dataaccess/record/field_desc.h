#pragma once

#include <cstdint>
#include <string>

#include "dataaccess/record/object_type.h"
#include "values/data_type.h"

namespace tazmir {

class TValueConstraint;

// Says how a kind of record set stores each data type. A provider with objects of its own derives
// from it and widens the answers.
class TTypeClasses {
 public:
  [[nodiscard]] virtual bool IsBlobDataType(TDataType type) const {
    return tazmir::IsBlobDataType(type);
  }
  [[nodiscard]] virtual bool IsComplexDataType(TDataType) const { return false; }
  [[nodiscard]] virtual bool IsSharedObjectDataType(TDataType type) const {
    return IsBlobDataType(type) || IsComplexDataType(type);
  }
  [[nodiscard]] virtual bool NeedsExternalBuffer(TDataType type) const {
    return IsHeapType(type) || type == dtVariant || IsSharedObjectDataType(type);
  }
  [[nodiscard]] virtual bool HasValueLen(TDataType type) const { return tazmir::HasValueLen(type); }
};

inline constexpr TTypeClasses kStandardTypeClasses;

enum class TFieldDescKind : uint8_t { fdkData, fdkCached, fdkCalculated, fdkInternalCalc };

// One column of a record set.
//
// DataType() and Length describe what the record holds. GetDataType() and GetLength() describe what
// the client sees, which a descendant may map to something else.
class TFieldDesc {
 public:
  // `type_classes` must outlive the descriptor.
  explicit TFieldDesc(const TTypeClasses& type_classes = kStandardTypeClasses)
      : type_classes_(&type_classes) {}
  TFieldDesc(const TFieldDesc&) = delete;
  TFieldDesc& operator=(const TFieldDesc&) = delete;
  virtual ~TFieldDesc() = default;

  // Copies the names, the type, the sizes, the place in the record, Required and FieldNo.
  virtual void Assign(const TFieldDesc& source);

  [[nodiscard]] TDataType DataType() const { return data_type_; }
  void SetDataType(TDataType type);

  // Sets the data type, Length and the Size that goes with them.
  void Describe(TDataType type, size_t length = 0);

  // Makes room in an 8-bit text field for Length characters of UTF-8, whichever they are.
  void ReserveUtf8();

  // The most units that a value can have.
  [[nodiscard]] size_t Capacity() const {
    if (data_type_ == dtGuid) return kGuidTextSize;
    const size_t units = ByteCapacity != 0 && IsAnsiStringType(data_type_) ? ByteCapacity : Length;
    return units < kMaxValueLen ? units : kMaxValueLen;
  }

  [[nodiscard]] virtual TDataType GetDataType() const { return data_type_; }
  [[nodiscard]] virtual size_t GetLength() const { return Length; }
  // The size of a buffer for TData::GetFieldData.
  [[nodiscard]] virtual size_t GetClientSize() const;

  [[nodiscard]] bool IsBlob() const { return traits_.is_blob; }
  [[nodiscard]] bool IsComplex() const { return traits_.is_complex; }
  [[nodiscard]] bool IsSharedObject() const { return traits_.is_shared_object; }
  // Whether the slot holds a pointer to a heap buffer or to an object.
  [[nodiscard]] bool NeedsExternalBuffer() const { return traits_.needs_external_buffer; }
  [[nodiscard]] bool HasValueLen() const { return traits_.has_value_len; }

  // A child's value lives in the object of its top-level field.
  [[nodiscard]] bool HasParent() const { return ParentField != nullptr; }
  [[nodiscard]] bool IsCalculated() const { return FieldDescKind == TFieldDescKind::fdkCalculated; }
  // Whether every row has a slot for the field.
  [[nodiscard]] bool IsStored() const { return !HasParent() && !IsCalculated(); }

  std::string Name;        // Unique among the top-level fields.
  std::string ActualName;  // In the data source; of a child, the whole path.
  TDataType SubDataType = dtUnknown;
  size_t Length = 0;        // As declared: characters of a text, or bytes.
  size_t ByteCapacity = 0;  // Of 8-bit text, when it is not Length.
  int Scale = 0;
  size_t Size = 0;  // As reported: the slot for Length. The slot for Capacity() may be larger.
  int FieldNo = 0;  // From 1.
  int ActualFieldNo = -1;  // From 1, in the data source or among the calculated fields.
  TFieldDescKind FieldDescKind = TFieldDescKind::fdkData;

  bool Required = false;
  bool ReadOnly = false;
  bool Updateable = true;
  bool IsKey = false;
  bool IsAutoIncrement = false;
  bool Fixed = false;
  bool Hidden = false;
  bool DuplicateName = false;  // Another top-level field came with the same name.

  Ref<TObjectType> ObjectType;
  const TFieldDesc* ParentField = nullptr;
  const TValueConstraint* Constraint = nullptr;  // Not owned.

  // The place in a record, as TRecordLayout assigns it.
  size_t Offset = 0;      // Of the slot, which may start with the length.
  size_t DataOffset = 0;  // Of the value.
  size_t NullOffset = 0;
  size_t ChangedOffset = 0;
  uint8_t ChangedMask = 0;  // 0 when records keep no changed bits.

 private:
  struct Traits {
    bool is_blob = false;
    bool is_complex = false;
    bool is_shared_object = false;
    bool needs_external_buffer = false;
    bool has_value_len = false;
  };

  const TTypeClasses* type_classes_;
  TDataType data_type_ = dtUnknown;
  Traits traits_;
};

// Whether a value of one field can be taken for a value of the other. Never so for blobs.
[[nodiscard]] bool IsSameFieldType(const TFieldDesc& a, const TFieldDesc& b);

// The top-level field that holds a child, and the way from its object to the child: "A[2].C".
struct TChildFieldPath {
  const TFieldDesc* RootField;
  std::string Path;
};
[[nodiscard]] TChildFieldPath GetChildFieldPath(const TFieldDesc& child);

}  // namespace tazmir
