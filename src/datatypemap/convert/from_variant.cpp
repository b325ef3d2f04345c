#include <cmath>
#include <optional>

#include "datatypemap/convert/date.h"
#include "datatypemap/convert/family.h"
#include "datatypemap/convert/kind.h"
#include "datatypemap/routines/numeric_range.h"
#include "datatypemap/routines/sink.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/variant.h"

namespace tazmir::TDataConverters {
namespace {

bool IsRunOfDigits(std::string_view text) {
  TakeSign(text);
  return std::ranges::all_of(text, IsDigit);
}

// The nearest integer, halves to even, even beyond 64 bits. A text must spell an integer.
std::optional<long double> WholeNumberOf(const Variant& value) {
  if (const auto number = value.TryTo<int64_t>()) return *number;
  if (const auto number = value.TryTo<uint64_t>()) return *number;
  if (value.IsText() && !IsRunOfDigits(value.To<std::string>())) return std::nullopt;
  return value.TryTo<long double>();
}

template <std::integral To>
TOutcome<To> ToInteger(const Variant& value) {
  using Limits = std::numeric_limits<To>;
  const auto number = WholeNumberOf(value);
  if (!number) return {0, csInvalidIntegerValue};
  if (std::isnan(*number)) return {0, csValueOutOfRange};
  const auto clamped = std::clamp<long double>(*number, Limits::min(), Limits::max());
  return {static_cast<To>(clamped), clamped == *number ? csSuccess : csValueOutOfRange};
}

// The value as a decimal, unless it is of a kind that only approximates one.
std::optional<TBcd> ExactDecimalOf(const Variant& value) {
  const bool exact =
      value.IsInteger() || value.IsText() || value.Is<TCurrency>() || value.Is<TBcd>();
  return exact ? value.TryTo<TBcd>() : std::nullopt;
}

TOutcome<TCurrency> ToBCD(const Variant& value, TFit fit) {
  const auto number = value.TryTo<long double>();
  if (!number) return {{}, csInvalidNumericValue};
  const auto exact = ExactDecimalOf(value);
  return exact ? StoreFmtBCDAsBCD(*exact, fit) : FloatToBCD(*number, fit);
}

TOutcome<TBcd> ToFmtBCD(const Variant& value, TFit fit) {
  const auto number = value.TryTo<long double>();
  if (!number) return {kZeroDecimal, csInvalidNumericValue};
  const auto exact = ExactDecimalOf(value);
  return exact ? FitFmtBCD(*exact, fit) : FloatToFmtBCD(*number, kDoubleDigits, fit);
}

template <class To>
TOutcome<To> OrZero(std::optional<To> value, TConvertStatus failure) {
  return {value.value_or(To()), value ? csSuccess : failure};
}

template <class To>
TOutcome<To> ToFixedSize(const Variant& value, TFit fit) {
  if constexpr (std::same_as<To, bool>) {
    return OrZero(value.TryTo<bool>(), csInvalidBooleanValue);
  } else if constexpr (std::integral<To>) {
    return ToInteger<To>(value);
  } else if constexpr (std::floating_point<To>) {
    return OrZero(value.TryTo<To>(), csInvalidNumericValue);
  } else if constexpr (std::same_as<To, TCurrency>) {
    return ToBCD(value, fit);
  } else if constexpr (std::same_as<To, TBcd>) {
    return ToFmtBCD(value, fit);
  } else {
    // Day count 0 is 1899-12-30, which is the fallback.
    const auto [time, status] = OrZero(value.TryTo<TDateTime>(), csInvalidDateTimeValue);
    return After(status, ToDateForm<To>(time));
  }
}

TConvertStatus WriteAsText(const Variant& value, TLayout dest, TConvertInfo& info) {
  if (const auto* wide = value.GetIf<std::u16string>()) {
    return WriteText(TText(*wide), info.SourceOffset, dest, info);
  }
  const auto [text, status] = OrZero(value.TryTo<std::string>(), csInvalidDataMapping);
  if (!MayWrite(status, info)) return status;
  return FirstFailure(status, WriteText(TText(text), info.SourceOffset, dest, info));
}

// The memory of the value held. That of a text includes its terminator.
std::optional<ByteView> GetVariantBuffer(const Variant& value) {
  static constexpr std::array<uint8_t, 2> kFalseAndTrue = {0x00, 0xFF};
  return value.Visit([]<class T>(const T& held) -> std::optional<ByteView> {
    if constexpr (std::same_as<T, TEmpty> || std::same_as<T, TNull>) {
      return ByteView();
    } else if constexpr (std::same_as<T, bool>) {
      return ByteView(kFalseAndTrue).subspan(held, 1);
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, TCurrency> ||
                         std::same_as<T, TDateTime>) {
      return ByteView(reinterpret_cast<const uint8_t*>(&held), sizeof held);
    } else if constexpr (std::same_as<T, std::string> || std::same_as<T, std::u16string>) {
      return AsBytes(std::basic_string_view(held.c_str(), held.size() + 1));
    } else if constexpr (std::same_as<T, TBytes>) {
      return ByteView(held);
    } else {
      return std::nullopt;
    }
  });
}

TConvertStatus WriteAsBytes(const Variant& value, TLayout dest, TConvertInfo& info) {
  const auto [bytes, status] = OrZero(GetVariantBuffer(value), csInvalidDataMapping);
  if (!MayWrite(status, info)) return status;
  return FirstFailure(status, WriteUnits(bytes, info.SourceOffset, dest, info));
}

struct TFromVariant {
  static constexpr TTypes kSources = {dtVariant};

  template <TDataType From, TDataType To>
  static TConvertStatus Convert(TConvertInfo& info) {
    const Variant& value = VariantIn(info.Source);
    if constexpr (FixedSize<To>) {
      return Store(ToFixedSize<ValueOf<To>>(value, FitOf(info)), info);
    } else if constexpr (IsStringType(To)) {
      return WriteAsText(value, LayoutOf(To), info);
    } else {
      return WriteAsBytes(value, LayoutOf(To), info);
    }
  }
};

}  // namespace

TConvertProcedure VariantConverter(TDataType from, TDataType to) {
  return TFamilyTable<TFromVariant>::Find(from, to);
}

}  // namespace tazmir::TDataConverters
