/*
 * Keeps numbers of one element kind in value_ and, for a sparse vector, their indexes in the
 * parallel indexes_: the element at position i belongs to indexes_[i]. Typed access goes through
 * Get() and Set(), which check the kind and convert halves, and on through AsVariant() and
 * SetAsVariant(), which turn an index into a storage position. Setters of the whole value build on
 * SetDimensions(), ReplaceStorage() or Assign(), which keep the two arrays in step. The dimensions
 * are a number of their own, which for a sparse vector may differ from that of the stored
 * elements.
 */
#include "values/vector.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <utility>

#include "foundation/numeric/half.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using enum TVectorElement;

struct VectorType {
  TDataType dense;
  TDataType sparse;
  TVectorElement element;
  std::string_view name;
};

// Bits have no sparse type, so their dense one stands in both places. dtVector and dtSparseVector
// name no element kind and have no entry, which makes ElementOf() throw for them.
constexpr std::array kVectorTypes = {
    VectorType{dtHalfVector, dtHalfSparseVector, kHalf, "Float16"},
    VectorType{dtFloatVector, dtFloatSparseVector, kSingle, "Float32"},
    VectorType{dtDoubleVector, dtDoubleSparseVector, kDouble, "Float64"},
    VectorType{dtInt8Vector, dtInt8SparseVector, kShortInt, "Int8"},
    VectorType{dtUInt8Vector, dtUInt8SparseVector, kByte, "UInt8"},
    VectorType{dtBitVector, dtBitVector, kBit, "Bit"},
};

const VectorType* FindVectorType(TDataType type) {
  for (const VectorType& entry : kVectorTypes) {
    if (entry.dense == type || entry.sparse == type) return &entry;
  }
  return nullptr;
}

TVectorElement ElementOf(TDataType type) {
  if (const VectorType* entry = FindVectorType(type)) return entry->element;
  throw Exception("Unsupported vector type");
}

// Takes any integer type, so that a size_t is compared at full width before it is narrowed to int.
template <std::integral T>
int CheckedDimensions(T count) {
  if (std::cmp_less(count, 0) || std::cmp_greater(count, TCRVector::kMaxDimensions)) {
    throw Exception(Format("Invalid vector dimensions. The value must be in range 0 - %d.",
                           TCRVector::kMaxDimensions));
  }
  return static_cast<int>(count);
}

void CheckIndexRange(int index, int last) {
  if (index >= TCRVector::kLowBound && index <= last) return;
  throw Exception(Format("Index out of range. The value must be in range %d - %d.",
                         TCRVector::kLowBound, last));
}

// The texts between the brackets. Anything before and after them is ignored.
std::vector<std::string_view> ParseBrackets(std::string_view text) {
  const size_t open = text.find('[');
  const size_t close = text.find(']', open);
  // One check covers both brackets: without a '[', the search for ']' starts at npos and finds
  // nothing either.
  if (close == std::string_view::npos) throw Exception("Invalid vector string");
  std::string_view rest = text.substr(open + 1, close - open - 1);
  // "[]" and "[ ]" have no items, while "[1,]" has two, the second one empty. The items are not
  // trimmed and view the caller's text.
  if (Trim(rest).empty()) return {};

  std::vector<std::string_view> items;
  for (size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
    items.push_back(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  items.push_back(rest);
  return items;
}

}  // namespace

// ElementOf() throws for a type without an element kind, so no vector of such a type comes into
// being.
TCRVector::TCRVector(TDataType type, int dimensions) : data_type_(type), value_(ElementOf(type)) {
  SetDimensions(dimensions);
}

std::string_view TCRVector::GetTypeName(TDataType type) {
  if (const VectorType* entry = FindVectorType(type)) return entry->name;
  // Only dtVector and dtSparseVector get this far as vector types.
  return IsVectorType(type) ? "Variant" : "";
}

void TCRVector::SetDimensions(int dimensions) {
  // Throws before anything is changed.
  CheckedDimensions(dimensions);
  value_.SetCount(IsSparse() ? 0 : static_cast<size_t>(dimensions));
  indexes_.clear();
  dimensions_ = dimensions;
}

// The dimensions stay as they were.
void TCRVector::Clear() { ReplaceStorage(TCRVectorValue(value_.Kind())); }

// Swaps in new elements and, for a sparse vector, numbers them 1, 2, 3 and so on. The count is
// checked before anything changes. The dimensions are left to the caller.
void TCRVector::ReplaceStorage(TCRVectorValue value) {
  if (IsSparse()) {
    indexes_.resize(static_cast<size_t>(CheckedDimensions(value.Count())));
    std::iota(indexes_.begin(), indexes_.end(), kLowBound);
  }
  value_ = std::move(value);
}

void TCRVector::CheckAccess(TVectorElement access) const {
  // Relies on the float kinds coming first in TVectorElement, from narrow to wide. AsDouble() may
  // thus read a Float16 vector, but AsSingle() may not read a Float64 one.
  const bool widens_a_float = access <= kDouble && value_.Kind() < access;
  if (access != value_.Kind() && !widens_a_float) {
    throw Exception(Format("Cannot access a %s vector as desired type", GetTypeName(data_type_)));
  }
}

void TCRVector::CheckIndex(int index) const {
  CheckIndexRange(index, dimensions_ > 0 ? dimensions_ : kMaxDimensions);
}

Variant TCRVector::AsVariant(int index) const {
  CheckIndex(index);
  if (!IsSparse()) return value_.GetItemVariant(static_cast<size_t>(index - kLowBound));
  // With the indexes {2, 5}, index 5 is found at position 1; index 3 also lands there, but 5 is
  // not 3, so it reads as 0.
  const auto found = std::ranges::lower_bound(indexes_, index);
  if (found == indexes_.end() || *found != index) return 0;
  return value_.GetItemVariant(static_cast<size_t>(found - indexes_.begin()));
}

void TCRVector::SetAsVariant(int index, const Variant& value) {
  // Checks against the maximum and not the dimensions, and does not raise those.
  // SetAsSparseArray() relies on this and raises them itself.
  CheckIndexRange(index, kMaxDimensions);
  if (!IsSparse()) return value_.SetItemVariant(static_cast<size_t>(index - kLowBound), value);
  const auto place = std::ranges::lower_bound(indexes_, index);
  const auto position = static_cast<size_t>(place - indexes_.begin());
  if (place != indexes_.end() && *place == index) return value_.SetItemVariant(position, value);
  // With the indexes {2, 5}, setting index 3 inserts at position 1 in both arrays and leaves {2,
  // 3, 5}. The element goes first: should its insertion throw, indexes_ is still untouched.
  value_.InsertItem(position, value);
  indexes_.insert(place, index);
}

template <TVectorElement Access, class T>
T TCRVector::Get(int index) const {
  CheckAccess(Access);
  const Variant item = AsVariant(index);
  if constexpr (std::floating_point<T>) {
    // The variant holds the bit pattern of a half, which a float access must decode. An access as
    // kHalf has an integer T and gets the pattern itself. The 0 of an element that is not stored
    // decodes to 0.0.
    if (value_.Kind() == kHalf) return HalfToSingle(item.To<uint16_t>());
  }
  return item.To<T>();
}

template <TVectorElement Access, class T>
void TCRVector::Set(int index, T value) {
  CheckAccess(Access);
  // Stricter than SetAsVariant(): once there are dimensions, they are the limit.
  CheckIndex(index);
  if constexpr (std::floating_point<T>) {
    // A float access may be wider than the element, so the value is narrowed here; a double
    // reaches a half by way of float, and some precision can be lost.
    if (value_.Kind() == kHalf) return SetAsVariant(index, SingleToHalf(static_cast<float>(value)));
    if (value_.Kind() == kSingle) return SetAsVariant(index, static_cast<float>(value));
  }
  SetAsVariant(index, value);
}

// Goes by the dimensions and not by what is stored: gaps in a sparse vector come out as 0, and
// with 0 dimensions the result is empty.
template <TVectorElement Access, class T>
std::vector<T> TCRVector::GetArray() const {
  CheckAccess(Access);
  std::vector<T> values;
  values.reserve(static_cast<size_t>(dimensions_));
  for (int i = 0; i < dimensions_; ++i) values.push_back(Get<Access, T>(kLowBound + i));
  return values;
}

template <TVectorElement Access, class T>
void TCRVector::SetArray(std::span<const T> values) {
  if (IsSparse()) {
    throw Exception(
        "Cannot access a sparse vector as a consistent array. Use AsSparseArray instead.");
  }
  CheckAccess(Access);
  // Comes after the checks, so a vector of the wrong kind keeps its content, and before the loop,
  // as Set() tests each index against the dimensions.
  SetDimensions(CheckedDimensions(values.size()));
  int index = kLowBound;
  // Set() stores only 1 as a set bit, so any other nonzero value, such as 5, is made 1 first.
  for (const T value : values) Set<Access, T>(index++, Access == kBit ? T(value != 0) : value);
}

uint16_t TCRVector::AsHalf(int index) const { return Get<kHalf, uint16_t>(index); }
float TCRVector::AsSingle(int index) const { return Get<kSingle, float>(index); }
double TCRVector::AsDouble(int index) const { return Get<kDouble, double>(index); }
int8_t TCRVector::AsShortInt(int index) const { return Get<kShortInt, int8_t>(index); }
uint8_t TCRVector::AsByte(int index) const { return Get<kByte, uint8_t>(index); }
uint8_t TCRVector::AsBit(int index) const { return Get<kBit, uint8_t>(index); }

// T follows from the value, but the access must be named: a byte and a bit are both uint8_t.
void TCRVector::SetAsHalf(int index, uint16_t value) { Set<kHalf>(index, value); }
void TCRVector::SetAsSingle(int index, float value) { Set<kSingle>(index, value); }
void TCRVector::SetAsDouble(int index, double value) { Set<kDouble>(index, value); }
void TCRVector::SetAsShortInt(int index, int8_t value) { Set<kShortInt>(index, value); }
void TCRVector::SetAsByte(int index, uint8_t value) { Set<kByte>(index, value); }
void TCRVector::SetAsBit(int index, uint8_t value) { Set<kBit>(index, value); }

std::vector<uint16_t> TCRVector::AsHalfArray() const { return GetArray<kHalf, uint16_t>(); }
std::vector<float> TCRVector::AsSingleArray() const { return GetArray<kSingle, float>(); }
std::vector<double> TCRVector::AsDoubleArray() const { return GetArray<kDouble, double>(); }
std::vector<int8_t> TCRVector::AsShortIntArray() const { return GetArray<kShortInt, int8_t>(); }
std::vector<uint8_t> TCRVector::AsByteArray() const { return GetArray<kByte, uint8_t>(); }
std::vector<uint8_t> TCRVector::AsBitArray() const { return GetArray<kBit, uint8_t>(); }

void TCRVector::SetAsHalfArray(std::span<const uint16_t> values) { SetArray<kHalf>(values); }
void TCRVector::SetAsSingleArray(std::span<const float> values) { SetArray<kSingle>(values); }
void TCRVector::SetAsDoubleArray(std::span<const double> values) { SetArray<kDouble>(values); }
void TCRVector::SetAsShortIntArray(std::span<const int8_t> values) { SetArray<kShortInt>(values); }
void TCRVector::SetAsByteArray(std::span<const uint8_t> values) { SetArray<kByte>(values); }
void TCRVector::SetAsBitArray(std::span<const uint8_t> values) { SetArray<kBit>(values); }

// A dense vector gives an item for each dimension, zeros included; a sparse one only what it
// stores.
std::vector<TSparseItem> TCRVector::AsSparseArray() const {
  std::vector<TSparseItem> items(IsSparse() ? Count() : static_cast<size_t>(dimensions_));
  for (size_t i = 0; i < items.size(); ++i) {
    items[i] = {IsSparse() ? indexes_[i] : kLowBound + static_cast<int>(i),
                value_.GetItemVariant(i)};
  }
  return items;
}

void TCRVector::SetAsSparseArray(std::span<const TSparseItem> items) {
  if (!IsSparse()) {
    throw Exception(
        "Cannot access a consistent vector as a sparse array. Use appropriate AsArray instead.");
  }
  // The map puts the items in order and lets a later one replace an earlier one of the same index.
  // It points into `items` and does not copy the values.
  std::map<int, const Variant*> sorted;
  for (const TSparseItem& item : items) sorted[item.Index] = &item.Value;

  // Built aside, so a bad index or value leaves this vector as it was. Starting from the present
  // dimensions means they can only grow: with 4 of them and items at 7, 2 and 7, the result stores
  // 2 and the last 7, and has 7 dimensions.
  TCRVector result(data_type_, dimensions_);
  for (const auto& [index, value] : sorted) {
    result.SetAsVariant(index, *value);
    result.dimensions_ = std::max(result.dimensions_, index);
  }
  Assign(result);
}

// Leaves out the indexes, so a sparse vector with elements at 2 and 7 gives a text of two numbers,
// which SetAsString() would put at 1 and 2.
std::string TCRVector::GetAsString() const {
  std::string text = "[";
  for (size_t i = 0; i < Count(); ++i) {
    if (i > 0) text += ',';
    text += value_.GetItemText(i, kPrecision);
  }
  return text + ']';
}

void TCRVector::SetAsString(std::string_view text) {
  const std::vector<std::string_view> items = ParseBrackets(text);
  const int dimensions = CheckedDimensions(items.size());
  // Every item is parsed into a separate value first; an item that throws leaves the vector
  // unchanged.
  TCRVectorValue value(value_.Kind());
  value.SetCount(items.size());
  for (size_t i = 0; i < items.size(); ++i) value.SetItemVariant(i, value.ParseItem(items[i]));
  ReplaceStorage(std::move(value));
  dimensions_ = dimensions;
}

void TCRVector::SetBytes(ByteView bytes) {
  TCRVectorValue value(value_.Kind());
  value.SetBytes(bytes);
  ReplaceStorage(std::move(value));
}

// The null flag of the base class needs no copy, because GetIsNull() goes by the stored elements.
void TCRVector::Assign(const TCRSharedObject& source) {
  const auto* vector = dynamic_cast<const TCRVector*>(&source);
  if (!vector || vector->data_type_ != data_type_) throw Exception("Invalid assign type");
  value_ = vector->value_;
  indexes_ = vector->indexes_;
  dimensions_ = vector->dimensions_;
}

int TCRVector::Compare(const TCRSharedObject& other) const {
  const auto* vector = dynamic_cast<const TCRVector*>(&other);
  // Asks for the same element kind, not the same data type, so a dense vector can be compared with
  // a sparse one. Indexes and dimensions play no part.
  if (!vector || vector->value_.Kind() != value_.Kind()) throw Exception("Invalid compare type");
  return value_.Compare(vector->value_);
}

}  // namespace tazmir
