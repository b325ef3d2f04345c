#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/variant.h"

namespace tazmir {

// The floats come first, from narrow to wide.
enum class TVectorElement { kHalf, kSingle, kDouble, kShortInt, kByte, kBit };

// The packed elements of a TCRVector, counted from 0. Bits lie least significant first, and there
// is always a multiple of 8 of them.
//
// An element past the end reads as 0, and writing one extends the storage with zeros. As a variant,
// a half is its 16-bit pattern and a bit is a byte of 0 or 1.
class TCRVectorValue {
 public:
  explicit TCRVectorValue(TVectorElement kind) : kind_(kind) {}

  [[nodiscard]] TVectorElement Kind() const { return kind_; }

  [[nodiscard]] size_t Count() const { return bytes_.size() * 8 / ElementBits(); }
  void SetCount(size_t count);

  [[nodiscard]] ByteView GetBytes() const { return bytes_; }
  void SetBytes(ByteView bytes);

  [[nodiscard]] Variant GetItemVariant(size_t position) const;
  void SetItemVariant(size_t position, const Variant& value);
  // Moves the later elements up. Not for bits.
  void InsertItem(size_t position, const Variant& value);

  [[nodiscard]] std::string GetItemText(size_t position, int decimals) const;
  // The variant of the element that `text` stands for. Raises EConvertError.
  [[nodiscard]] Variant ParseItem(std::string_view text) const;

  // -1, 0 or 1: by the count, then element by element. Singles and doubles that differ by no more
  // than their epsilon are equal. Both must be of one kind.
  [[nodiscard]] int Compare(const TCRVectorValue& other) const;

 private:
  [[nodiscard]] size_t ElementBits() const;

  TVectorElement kind_;
  TBytes bytes_;
};

}  // namespace tazmir
