#include <charconv>

#include "datatypemap/convert/family.h"
#include "datatypemap/convert/kind.h"
#include "datatypemap/routines/numeric_text.h"
#include "datatypemap/routines/sink.h"
#include "runtime/variant.h"

namespace tazmir::TDataConverters {
namespace {

template <class T>
concept Decimal = std::same_as<T, TCurrency> || std::same_as<T, TBcd>;

template <std::integral To, class From>
auto WholePart(const From& value) {
  if constexpr (std::integral<From>) return TOutcome<From>{value};
  if constexpr (std::floating_point<From>) return TruncFloat<WideInteger<To>>(value);
  if constexpr (std::same_as<From, TCurrency>) return TruncBCD(value);
  if constexpr (std::same_as<From, TBcd>) return TruncFmtBCD<WideInteger<To>>(value);
}

template <class From>
TOutcome<bool> ToBoolean(const From& value) {
  if constexpr (Decimal<From>) {
    const auto whole = WholePart<int64_t>(value);
    return {whole.value != 0, whole.status};
  } else {
    return {value != 0};
  }
}

template <std::floating_point To, class From>
TOutcome<To> ToFloat(const From& value) {
  if constexpr (std::same_as<From, TCurrency>) {
    return {static_cast<To>(static_cast<double>(value.scaled) / TCurrency::kScale)};
  } else if constexpr (std::same_as<From, TBcd>) {
    return {BcdToFloat<To>(value)};
  } else if constexpr (std::floating_point<From> && std::same_as<To, float>) {
    return FloatToSingle(value);
  } else {
    return {static_cast<To>(value)};
  }
}

template <class From>
TOutcome<TCurrency> ToBCD(const From& value, TFit fit) {
  if constexpr (std::same_as<From, TCurrency>) return CheckBCDScale(value, fit);
  if constexpr (std::same_as<From, TBcd>) return StoreFmtBCDAsBCD(value, fit);
  // A long double holds every integer exactly.
  if constexpr (!Decimal<From>) return FloatToBCD(value, fit);
}

template <class From>
TOutcome<TBcd> ToFmtBCD(const From& value, TFit fit) {
  if constexpr (std::integral<From>) return FitFmtBCD(IntegerToBcd(value), fit);
  if constexpr (std::floating_point<From>) {
    return FloatToFmtBCD(value, kSignificantDigits<From>, fit);
  }
  if constexpr (std::same_as<From, TCurrency>) return BCDToFmtBCD(value, fit);
  if constexpr (std::same_as<From, TBcd>) return FitFmtBCD(value, fit);
}

template <class To, class From>
TOutcome<To> ToNumber(const From& value, TFit fit) {
  if constexpr (std::same_as<From, bool>) {
    return ToNumber<To>(value ? 1 : 0, fit);
  } else if constexpr (std::same_as<To, bool>) {
    return ToBoolean(value);
  } else if constexpr (std::integral<To>) {
    const auto whole = WholePart<To>(value);
    return After(whole.status, StoreInteger<To>(whole.value));
  } else if constexpr (std::floating_point<To>) {
    return ToFloat<To>(value);
  } else if constexpr (std::same_as<To, TCurrency>) {
    return ToBCD(value, fit);
  } else {
    return ToFmtBCD(value, fit);
  }
}

// A text with a fraction tells whether a cut would lose only some of that.
TConvertStatus WriteFractionalText(std::string_view text, TLayout dest, TConvertInfo& info) {
  const auto status =
      IsUnlimited(dest, info) ? csSuccess : CheckNumericPrecision(text, info.DestLength);
  return WriteValueText(text, status, dest, info, csStringTruncated);
}

// Out of line, or it would be compiled again for each of the six layouts.
template <class From>
[[gnu::noinline]] TConvertStatus WriteAsText(const From& value, TLayout dest, TConvertInfo& info) {
  if constexpr (std::same_as<From, bool>) {
    return WriteValueText(BoolToStr(value), csSuccess, dest, info);
  } else if constexpr (std::integral<From>) {
    char digits[20];
    const char* end = std::to_chars(digits, std::end(digits), value).ptr;
    return WriteValueText({+digits, end}, csSuccess, dest, info);
  } else {
    return WriteFractionalText(NumberToStr(value), dest, info);
  }
}

struct TFromNumber {
  static constexpr TTypes kSources = kNumbers;

  template <TDataType From, TDataType To>
  static TConvertStatus Convert(TConvertInfo& info) {
    using Value = ValueOf<From>;
    const Value value = Load<Value>(info.Source);
    if constexpr (FixedSize<To>) {
      return Store(ToNumber<ValueOf<To>>(value, FitOf(info)), info);
    } else if constexpr (Textual<To>) {
      return WriteAsText(value, LayoutOf(To), info);
    } else if constexpr (To == dtVariant) {
      using Held = std::conditional_t<std::integral<Value>, Value, double>;
      VariantIn(info.Dest) = ToNumber<Held>(value, {}).value;
      return csSuccess;
    } else if constexpr (From == dtBoolean) {
      const std::array<uint8_t, kWidth<bool>> one_or_zero = {value, 0};
      return WriteImage(one_or_zero, LayoutOf(To), info);
    } else {
      return WriteImage(SourceImage<Value>(info), LayoutOf(To), info);
    }
  }
};

}  // namespace

TConvertProcedure NumberConverter(TDataType from, TDataType to) {
  return TFamilyTable<TFromNumber>::Find(from, to);
}

TConvertStatus CurrencyToBCD(TConvertInfo& info) {
  return Store(FloatToBCDTolerant(Load<double>(info.Source), FitOf(info)), info);
}

}  // namespace tazmir::TDataConverters
