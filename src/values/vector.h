#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "values/data_type.h"
#include "values/nullable_object.h"
#include "values/vector_value.h"

namespace tazmir {

struct TSparseItem {
  int Index = 0;
  Variant Value;

  bool operator==(const TSparseItem&) const = default;
};

// The value of a vector column: numbers of one kind, indexed from 1.
//
// A dense vector stores every element, a sparse one only those that were set. What is not stored
// reads as 0, and the vector is null while nothing is. Not thread-safe.
class TCRVector final : public TCRSharedObject {
 public:
  static constexpr int kLowBound = 1;
  static constexpr int kMaxDimensions = 65535;
  static constexpr int kPrecision = 0;  // The decimals of a float in the text form.

  // `type` must name an element kind. With 0 dimensions, any index up to kMaxDimensions is valid.
  TCRVector(TDataType type, int dimensions);

  [[nodiscard]] static constexpr bool IsSparseType(TDataType type) {
    return type >= dtSparseVector && type <= dtUInt8SparseVector;
  }
  // Such as "Float32"; empty for a type that is no vector.
  [[nodiscard]] static std::string_view GetTypeName(TDataType type);

  [[nodiscard]] TDataType DataType() const { return data_type_; }
  [[nodiscard]] bool IsSparse() const { return IsSparseType(data_type_); }

  // Setting them resizes a dense vector and empties a sparse one.
  [[nodiscard]] int Dimensions() const { return dimensions_; }
  void SetDimensions(int dimensions);

  // The number of stored elements.
  [[nodiscard]] size_t Count() const { return value_.Count(); }
  void Clear();

  [[nodiscard]] bool GetIsNull() const override { return Count() == 0; }
  // Empties the vector, whatever the argument.
  void SetIsNull(bool) override { Clear(); }

  // Each kind of access suits its own element kind, and a float one also the narrower floats. A
  // half is its bit pattern.
  [[nodiscard]] uint16_t AsHalf(int index) const;
  [[nodiscard]] float AsSingle(int index) const;
  [[nodiscard]] double AsDouble(int index) const;
  [[nodiscard]] int8_t AsShortInt(int index) const;
  [[nodiscard]] uint8_t AsByte(int index) const;
  [[nodiscard]] uint8_t AsBit(int index) const;
  void SetAsHalf(int index, uint16_t value);
  void SetAsSingle(int index, float value);
  void SetAsDouble(int index, double value);
  void SetAsShortInt(int index, int8_t value);
  void SetAsByte(int index, uint8_t value);
  void SetAsBit(int index, uint8_t value);  // Only 1 sets the bit.

  // For every kind. The setter may go beyond the dimensions.
  [[nodiscard]] Variant AsVariant(int index) const;
  void SetAsVariant(int index, const Variant& value);

  // One element for each dimension. The setters set the dimensions and need a dense vector.
  [[nodiscard]] std::vector<uint16_t> AsHalfArray() const;
  [[nodiscard]] std::vector<float> AsSingleArray() const;
  [[nodiscard]] std::vector<double> AsDoubleArray() const;
  [[nodiscard]] std::vector<int8_t> AsShortIntArray() const;
  [[nodiscard]] std::vector<uint8_t> AsByteArray() const;
  [[nodiscard]] std::vector<uint8_t> AsBitArray() const;
  void SetAsHalfArray(std::span<const uint16_t> values);
  void SetAsSingleArray(std::span<const float> values);
  void SetAsDoubleArray(std::span<const double> values);
  void SetAsShortIntArray(std::span<const int8_t> values);
  void SetAsByteArray(std::span<const uint8_t> values);
  void SetAsBitArray(std::span<const uint8_t> values);  // All but 0 set the bit.

  // In the order of the indexes. The setter needs a sparse vector and raises the dimensions to the
  // largest index; of two items with one index, the last wins.
  [[nodiscard]] std::vector<TSparseItem> AsSparseArray() const;
  void SetAsSparseArray(std::span<const TSparseItem> items);

  // The stored elements, as in "[1,2,3]". Setting them sets the dimensions to their number; a bad
  // text changes nothing.
  [[nodiscard]] std::string GetAsString() const override;
  void SetAsString(std::string_view text) override;

  // The storage. The elements that a sparse vector gets this way are numbered from kLowBound.
  [[nodiscard]] ByteView GetBytes() const { return value_.GetBytes(); }
  void SetBytes(ByteView bytes);

  // `source` must be a vector of the same data type.
  void Assign(const TCRSharedObject& source) override;

  // -1, 0 or 1, by the stored elements alone. `other` must be a vector of the same element kind.
  [[nodiscard]] int Compare(const TCRSharedObject& other) const;

 private:
  template <TVectorElement Access, class T>
  [[nodiscard]] T Get(int index) const;
  template <TVectorElement Access, class T>
  void Set(int index, T value);
  template <TVectorElement Access, class T>
  [[nodiscard]] std::vector<T> GetArray() const;
  template <TVectorElement Access, class T>
  void SetArray(std::span<const T> values);

  void CheckAccess(TVectorElement access) const;
  void CheckIndex(int index) const;
  void ReplaceStorage(TCRVectorValue value);

  TDataType data_type_;
  int dimensions_ = 0;
  TCRVectorValue value_;
  std::vector<int> indexes_;  // Of a sparse vector's elements: ascending and unique.
};

}  // namespace tazmir
