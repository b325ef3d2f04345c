/*
 * Turns the value a variant holds into a requested type, and defines the members that depend on
 * the full list of kinds. TryTo visits the storage, brings UTF-16 text to UTF-8, and passes the
 * value to the Convert overload that the result type selects. The overloads build on one another:
 * a kind without a direct route to the result goes through long double. A conversion that is not
 * possible comes back as an empty optional, which To in the header turns into EVariantError.
 */
#include "runtime/variant.h"

#include <array>
#include <concepts>

#include "runtime/date_text.h"
#include "runtime/number_text.h"
#include "runtime/rounding.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

// std::integral accepts bool as well. It is kept out because True has to become -1, while a plain
// cast would give 1.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

// Each Convert overload takes one held value to one family of results. The first parameter only
// names the result.
template <class T>
using As = std::type_identity<T>;

// Null, arrays and objects match no branch and end at the final nullopt. The lines after a taken
// branch are still compiled for that kind, so code added here must compile for them all.
template <std::floating_point T, class From>
std::optional<T> Convert(As<T>, const From& value) {
  if constexpr (std::same_as<From, TEmpty>) return 0;
  if constexpr (std::same_as<From, bool>) return value ? -1 : 0;
  if constexpr (Integer<From> || std::floating_point<From>) return static_cast<T>(value);
  if constexpr (std::same_as<From, TCurrency>) return static_cast<T>(CurrencyToFloat(value));
  if constexpr (std::same_as<From, TBcd>) return BcdToFloat<T>(value);
  if constexpr (std::same_as<From, TDateTime>) return static_cast<T>(value.days);
  if constexpr (std::same_as<From, TSQLTimeStamp>) {
    // Fields that form no valid date fall through to nullopt.
    if (const auto time = TrySQLTimeStampToDateTime(value)) return static_cast<T>(time->days);
  }
  // The zone offset is left out, so the result is the local time.
  if constexpr (std::same_as<From, TSQLTimeStampOffset>) return Convert(As<T>(), value.Local);
  if constexpr (std::same_as<From, std::string>) return TryStrToFloat<T>(value);
  return std::nullopt;
}

// A long double holds every integer kind exactly, so it serves as the way between numbers.
template <class From>
std::optional<long double> Extended(const From& value) {
  return Convert(As<long double>(), value);
}

// Integers are checked by range without a detour: 300 does not fit uint8_t, and -1 fits no
// unsigned type. Floats, currency, dates, bool and Empty go through long double and are rounded,
// so 2.5 becomes 2.
template <Integer T, class From>
std::optional<T> Convert(As<T>, const From& value) {
  if constexpr (Integer<From>) {
    return std::in_range<T>(value) ? std::optional(static_cast<T>(value)) : std::nullopt;
  } else if constexpr (std::same_as<From, TBcd>) {
    return TryBcdToInteger<T>(value);
  } else if constexpr (std::same_as<From, std::string>) {
    return TryStrToInt<T>(value);
  } else {
    const auto number = Extended(value);
    return number ? TryRound<T>(*number) : std::nullopt;
  }
}

// Other than text, a value is true when its number is not zero. A NaN therefore counts as true,
// and Null, which has no number, fails.
template <class From>
std::optional<bool> Convert(As<bool>, const From& value) {
  if constexpr (std::same_as<From, std::string>) return TryStrToBool(value);
  const auto number = Extended(value);
  return number ? std::optional(*number != 0) : std::nullopt;
}

// Integers, currency and text have direct routes, so a decimal fraction such as "0.1" is not first
// rounded to binary. Floats, dates, bool and Empty come by way of long double.
template <class From>
std::optional<TBcd> Convert(As<TBcd>, const From& value) {
  if constexpr (std::same_as<From, TBcd>) return value;
  if constexpr (Integer<From>) return IntegerToBcd(value);
  if constexpr (std::same_as<From, TCurrency>) return CurrencyToBcd(value);
  if constexpr (std::same_as<From, std::string>) return TryStrToBcd(Trim(value));
  const auto number = Extended(value);
  return number ? TryFloatToBcd(*number) : std::nullopt;
}

template <class From>
std::optional<TCurrency> Convert(As<TCurrency>, const From& value) {
  if constexpr (std::same_as<From, TCurrency>) return value;
  // Text goes through TBcd to stay decimal until the last step.
  if constexpr (std::same_as<From, TBcd> || std::same_as<From, std::string>) {
    const auto decimal = Convert(As<TBcd>(), value);
    return decimal ? TryBcdToCurrency(*decimal) : std::nullopt;
  }
  const auto number = Extended(value);
  return number ? TryFloatToCurrency(*number) : std::nullopt;
}

// A number is taken as a count of days, and its range is not checked here. The conversion to text
// does that check.
template <class From>
std::optional<TDateTime> Convert(As<TDateTime>, const From& value) {
  if constexpr (std::same_as<From, std::string>) return TryStrToDateTime(value);
  const auto days = Convert(As<double>(), value);
  return days ? std::optional(TDateTime{*days}) : std::nullopt;
}

// This is the one family that accepts Null.
template <class From>
std::optional<std::string> Convert(As<std::string>, const From& value) {
  if constexpr (std::same_as<From, TEmpty> || std::same_as<From, TNull>) return "";
  if constexpr (std::same_as<From, bool>) return std::string(BoolToStr(value));
  if constexpr (Integer<From>) return std::to_string(value);
  if constexpr (std::same_as<From, float>) return FloatToStr(value, kSingleDigits);
  if constexpr (std::same_as<From, double>) return FloatToStr(value);
  if constexpr (std::same_as<From, TCurrency>) return CurrencyToStr(value);
  if constexpr (std::same_as<From, TBcd>) return BcdToStr(value);
  if constexpr (std::same_as<From, TDateTime>) {
    const auto stamp = TryToTimeStamp(value);
    // A date outside the printable days leaves this block without a result and ends at nullopt.
    if (stamp && stamp->Date >= kFirstDay && stamp->Date <= kLastDay) return DateTimeToStr(value);
  }
  if constexpr (std::same_as<From, TSQLTimeStamp>) return SQLTimeStampToStr("", value);
  if constexpr (std::same_as<From, TSQLTimeStampOffset>) return SQLTimeStampToStr("", value.Local);
  if constexpr (std::same_as<From, std::string>) return value;
  return std::nullopt;
}

}  // namespace

// TEmpty is the first alternative of Storage, so a default variant is Empty.
Variant::Variant() noexcept = default;
Variant::Variant(const Variant&) = default;
Variant::Variant(Variant&&) noexcept = default;
Variant::~Variant() = default;

// `other` may be an element of the array that this variant holds, so it is taken out first.
Variant& Variant::operator=(const Variant& other) { return *this = Variant(other); }

// The temporary takes the value before value_ is replaced, because the replacement may destroy the
// array in which `other` lies. It also lets a move to itself keep the value.
Variant& Variant::operator=(Variant&& other) noexcept {
  value_ = Storage(std::move(other.value_));
  return *this;
}

TVarType Variant::VarType() const {
  using enum TVarType;
  // The order must follow the alternatives of Storage, as the index of the held one selects the
  // code: int32_t is at index 5 and gives varInteger.
  static constexpr std::array kInStorageOrder = {
      varEmpty,  varNull,     varBoolean,   varShortInt,     varSmallInt,     varInteger,
      varInt64,  varByte,     varWord,      varLongWord,     varUInt64,       varSingle,
      varDouble, varCurrency, varFmtBcd,    varDate,         varSQLTimeStamp, varSQLTimeStampOffset,
      varString, varOleStr,   varByteArray, varVariantArray, varSharedObject};
  // This compares only the counts. Two entries in the wrong order would still compile.
  static_assert(kInStorageOrder.size() == std::variant_size_v<Storage>);
  return kInStorageOrder[value_.index()];
}

bool Variant::IsInteger() const {
  return Visit([]<class T>(const T&) { return Integer<T>; });
}

// UTF-16 that is already held is returned untouched. A trip through UTF-8 would drop unpaired
// surrogates. Other kinds are first converted to UTF-8 text and then widened.
template <class T>
std::optional<T> Variant::TryTo() const {
  if constexpr (std::same_as<T, std::u16string>) {
    if (const auto* text = GetIf<std::u16string>()) return *text;
    const auto text = TryTo<std::string>();
    return text ? std::optional(ToUtf16(*text)) : std::nullopt;
  } else {
    // For UTF-16 text the first lambda wins, since a plain function is preferred to an equally
    // good template. The Convert overloads thus need to know only std::string.
    return Visit(
        Overloaded{[](const std::u16string& text) { return Convert(As<T>(), ToUtf8(text)); },
                   [](const auto& value) { return Convert(As<T>(), value); }});
  }
}

// The kinds must match too: an int32_t 1 differs from a double 1.0.
bool Variant::operator==(const Variant& other) const { return value_ == other.value_; }

// TryTo is defined in this source file, so other sources can link only to the result types listed
// here. A new one needs its own line.
template std::optional<bool> Variant::TryTo() const;
template std::optional<int8_t> Variant::TryTo() const;
template std::optional<int16_t> Variant::TryTo() const;
template std::optional<int32_t> Variant::TryTo() const;
template std::optional<int64_t> Variant::TryTo() const;
template std::optional<uint8_t> Variant::TryTo() const;
template std::optional<uint16_t> Variant::TryTo() const;
template std::optional<uint32_t> Variant::TryTo() const;
template std::optional<uint64_t> Variant::TryTo() const;
template std::optional<float> Variant::TryTo() const;
template std::optional<double> Variant::TryTo() const;
template std::optional<long double> Variant::TryTo() const;
template std::optional<TCurrency> Variant::TryTo() const;
template std::optional<TBcd> Variant::TryTo() const;
template std::optional<TDateTime> Variant::TryTo() const;
template std::optional<std::string> Variant::TryTo() const;
template std::optional<std::u16string> Variant::TryTo() const;

}  // namespace tazmir
