/*
 * Compares and calculates with variants by choosing a common type from the kinds of both operands.
 * Numbers meet in Calculate, a date and a number of days in Shifted, and two dates on the
 * microsecond scale of Instant. Null is dealt with before any conversion, because To raises for it
 * when asked for a number.
 */
#include "runtime/variant_ops.h"

#include <functional>
#include <utility>

#include "runtime/date_text.h"
#include "runtime/rounding.h"

namespace tazmir {
namespace {

bool IsDate(const Variant& value) {
  return value.Is<TDateTime>() || value.Is<TSQLTimeStamp>() || value.Is<TSQLTimeStampOffset>();
}

// Empty counts as 0 and True as -1, so True + 1 is the integer 0.
bool IsWhole(const Variant& value) {
  return value.IsInteger() || value.Is<bool>() || value.IsEmpty();
}

bool IsFloat(const Variant& value) { return value.Is<float>() || value.Is<double>(); }

// Microseconds on a linear scale; a value with a zone counts in UTC.
long double Instant(const Variant& value) {
  // Text that does not parse here goes on to the TDateTime conversion below, which raises if it
  // fails too.
  if (value.IsText()) {
    // As a TDateTime the text would lose its microseconds.
    if (const auto fields = TryParseDateTime(value.To<std::string>())) return Instant(*fields);
  }
  const auto* zoned = value.GetIf<TSQLTimeStampOffset>();
  const auto* fields = zoned ? &zoned->Local : value.GetIf<TSQLTimeStamp>();
  long double instant = ToDateTimeMs(ToTimeStamp(value.To<TDateTime>())).milliseconds * 1000.0L;
  // The millisecond count lacks the last three digits of Fractions: 123456 adds 456 here.
  if (fields) instant += fields->Fractions % 1000;
  // 12:00 at an offset of 120 minutes becomes 10:00. A value without a zone is not shifted, so it
  // compares as if it were in UTC.
  if (zoned) instant -= ZoneOffsetMinutes(*zoned) * 60E6L;
  return instant;
}

// Two whole operands give an int64_t, and a currency amount with a whole number or another amount
// gives currency. If the result does not fit, or a float, BCD or text takes part, it is a double:
// "2" + 3 is 5.0.
template <class Operation>
Variant Calculate(const Variant& a, const Variant& b, Operation operation) {
  if (a.IsNull() || b.IsNull()) return Null;
  const long double result = operation(a.To<long double>(), b.To<long double>());
  const auto is_amount = [](const Variant& v) { return IsWhole(v) || v.Is<TCurrency>(); };
  if (IsWhole(a) && IsWhole(b)) {
    if (const auto whole = TryRound<int64_t>(result)) return *whole;
  } else if (is_amount(a) && is_amount(b)) {
    if (const auto amount = TryFloatToCurrency(result)) return *amount;
  }
  return static_cast<double>(result);
}

// Adds the days on the millisecond scale, where 1.5 days are 129600000. A zone offset is not
// carried into the result.
Variant Shifted(const Variant& date, double days) {
  TDateTimeMs moment = ToDateTimeMs(ToTimeStamp(date.To<TDateTime>()));
  moment.milliseconds += days * kMillisecondsPerDay;
  return DateTimeFromTimeStamp(ToTimeStamp(moment));
}

}  // namespace

// The order of the tests decides which type wins: dates before floats, floats before BCD. An array
// or object that meets another kind, Null aside, raises in To.
std::partial_ordering CompareVariants(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) {
    return a.IsNull() == b.IsNull() ? std::partial_ordering::equivalent
                                    : std::partial_ordering::unordered;
  }
  // Empty equals the empty text here, but counts as zero against a number.
  const auto is_text = [](const Variant& v) { return v.IsText() || v.IsEmpty(); };
  if (is_text(a) && is_text(b)) return a.To<std::string>() <=> b.To<std::string>();
  if (a.Is<TBytes>() && b.Is<TBytes>())
    return AsText(*a.GetIf<TBytes>()) <=> AsText(*b.GetIf<TBytes>());
  if (IsDate(a) || IsDate(b)) return Instant(a) <=> Instant(b);
  if ((a.Is<bool>() && b.IsText()) || (a.IsText() && b.Is<bool>())) {
    return b.To<bool>() <=> a.To<bool>();  // True is -1.
  }
  // The other side is rounded as the float was, or 0.1 would not equal "0.1".
  if (IsFloat(a) || IsFloat(b)) return a.To<double>() <=> b.To<double>();
  if (a.Is<TBcd>() || b.Is<TBcd>()) return BcdCompare(a.To<TBcd>(), b.To<TBcd>()) <=> 0;
  // Long double lets a negative int64_t and a large uint64_t compare without wrapping around.
  return a.To<long double>() <=> b.To<long double>();
}

Variant operator+(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  if (a.IsText() && b.IsText()) return a.To<std::string>() + b.To<std::string>();
  if (IsDate(a)) return Shifted(a, b.To<double>());
  if (IsDate(b)) return Shifted(b, a.To<double>());
  return Calculate(a, b, std::plus());
}

Variant operator-(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  if (!IsDate(a)) return Calculate(a, b, std::minus());
  if (!IsDate(b)) return Shifted(a, -b.To<double>());
  // A gap of 36 hours gives 1.5.
  return static_cast<double>((Instant(a) - Instant(b)) / 1000 / kMillisecondsPerDay);
}

Variant operator*(const Variant& a, const Variant& b) { return Calculate(a, b, std::multiplies()); }

// 7 / 2 is 3.5. A zero divisor follows IEEE 754 and gives an infinity or a NaN.
Variant operator/(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  return a.To<double>() / b.To<double>();
}

// The integer 0 on the left keeps the kind rules of Calculate: currency stays currency, and True
// becomes 1.
Variant operator-(const Variant& a) { return Variant(0) - a; }

}  // namespace tazmir
