#include "values/vector_value.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numeric/half.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using enum TVectorElement;

// Calls `action` with a zero of the type that holds one element, or eight bits.
template <class Action>
decltype(auto) WithUnitOf(TVectorElement kind, Action action) {
  switch (kind) {
    case kHalf:
      return action(uint16_t{});
    case kSingle:
      return action(float{});
    case kDouble:
      return action(double{});
    case kShortInt:
      return action(int8_t{});
    default:
      return action(uint8_t{});
  }
}

template <class T>
T UnitAt(const TBytes& bytes, size_t index) {
  return index < bytes.size() / sizeof(T) ? LoadUnaligned<T>(&bytes[index * sizeof(T)]) : T();
}

template <class T>
void SetUnit(TBytes& bytes, size_t index, T unit) {
  bytes.resize(std::max(bytes.size(), (index + 1) * sizeof(T)));
  StoreUnaligned(&bytes[index * sizeof(T)], unit);
}

template <class T>
T ParseSmallInteger(std::string_view text) {
  const int32_t number = StrToInt(text);
  if (!std::in_range<T>(number)) throw EConvertError(Format("\"%s\" is an invalid integer", text));
  return static_cast<T>(number);
}

template <class T>
int CompareUnits(T a, T b) {
  if constexpr (std::same_as<T, uint16_t>) {
    return int{HalfGreaterThan(a, b)} - int{HalfGreaterThan(b, a)};
  } else if constexpr (std::floating_point<T>) {
    constexpr double kTolerance = std::same_as<T, float> ? 1.19e-07 : 2.22e-16;
    if (a == b || std::abs(a - b) <= kTolerance) return 0;
    return a < b ? -1 : 1;
  } else {
    return int{a > b} - int{a < b};
  }
}

}  // namespace

size_t TCRVectorValue::ElementBits() const {
  return kind_ == kBit ? 1 : WithUnitOf(kind_, [](auto unit) { return 8 * sizeof unit; });
}

void TCRVectorValue::SetCount(size_t count) {
  const size_t bits = count * ElementBits();
  if (bits % 8 != 0) throw Exception("Dimension mismatch. The value must be a multiple of 8.");
  bytes_.resize(bits / 8);
}

void TCRVectorValue::SetBytes(ByteView bytes) {
  if (bytes.size() * 8 % ElementBits() != 0) throw Exception("Invalid bytes number");
  bytes_ = ToBytes(bytes);
}

Variant TCRVectorValue::GetItemVariant(size_t position) const {
  if (kind_ == kBit) {
    return static_cast<uint8_t>(UnitAt<uint8_t>(bytes_, position / 8) >> position % 8 & 1);
  }
  return WithUnitOf(kind_, [&]<class T>(T) { return Variant(UnitAt<T>(bytes_, position)); });
}

void TCRVectorValue::SetItemVariant(size_t position, const Variant& value) {
  if (kind_ == kBit) {
    const int mask = 1 << position % 8;
    const int others = UnitAt<uint8_t>(bytes_, position / 8) & ~mask;
    const int bit = value.To<uint8_t>() == 1 ? mask : 0;
    return SetUnit(bytes_, position / 8, static_cast<uint8_t>(others | bit));
  }
  WithUnitOf(kind_, [&]<class T>(T) { SetUnit(bytes_, position, value.To<T>()); });
}

void TCRVectorValue::InsertItem(size_t position, const Variant& value) {
  TAZMIR_CHECK(kind_ != kBit && position <= Count());
  SetItemVariant(Count(), value);
  const auto size = static_cast<ptrdiff_t>(ElementBits() / 8);
  std::rotate(bytes_.begin() + static_cast<ptrdiff_t>(position) * size, bytes_.end() - size,
              bytes_.end());
}

std::string TCRVectorValue::GetItemText(size_t position, int decimals) const {
  const Variant item = GetItemVariant(position);
  if (kind_ == kHalf) return Format("%.*f", decimals, HalfToSingle(item.To<uint16_t>()));
  return item.IsInteger() ? item.To<std::string>() : Format("%.*f", decimals, item.To<double>());
}

Variant TCRVectorValue::ParseItem(std::string_view text) const {
  text = Trim(text);
  switch (kind_) {
    case kHalf:
      return SingleToHalf(StrToFloat<float>(text));
    case kSingle:
      return StrToFloat<float>(text);
    case kDouble:
      return StrToFloat<double>(text);
    case kShortInt:
      return ParseSmallInteger<int8_t>(text);
    case kByte:
      return ParseSmallInteger<uint8_t>(text);
    case kBit:
      break;
  }
  return uint8_t{StrToInt(text) == 1};
}

int TCRVectorValue::Compare(const TCRVectorValue& other) const {
  TAZMIR_CHECK(kind_ == other.kind_);
  if (Count() != other.Count()) return Count() > other.Count() ? 1 : -1;
  return WithUnitOf(kind_, [&]<class T>(T) {
    for (size_t i = 0; i < bytes_.size() / sizeof(T); ++i) {
      if (const int order = CompareUnits(UnitAt<T>(bytes_, i), UnitAt<T>(other.bytes_, i))) {
        return order;
      }
    }
    return 0;
  });
}

}  // namespace tazmir
