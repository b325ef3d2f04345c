/*
 * Expands a format in one pass from left to right. Run copies literal text and hands each
 * placeholder to Placeholder, which reads flag, width and precision and lets Value convert the
 * argument. Two views shrink along the way: the unread format and the unused arguments. Any
 * mismatch ends in Fail, which throws.
 */
#include "runtime/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "runtime/exception.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

using Kind = TFormatArg::Kind;

// The 20 characters hold the largest uint64_t in base 10, 18446744073709551615; a base below 10
// would need a larger buffer.
std::string Digits(uint64_t value, int base, size_t least) {
  char buffer[20];
  std::string digits(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
  if (digits.size() < least) digits.insert(0, least - digits.size(), '0');
  return digits;
}

// Negating as unsigned also works for the lowest int64_t, whose magnitude no int64_t can hold.
std::string Decimal(const TFormatArg& arg, size_t least) {
  const bool negative = arg.kind == Kind::kSigned && static_cast<int64_t>(arg.integer) < 0;
  return negative ? "-" + Digits(0 - arg.integer, 10, least) : Digits(arg.integer, 10, least);
}

// A negative integer arrives sign-extended to 64 bits, and the mask cuts it back to its own type:
// an int8_t of -1 has width 1, so the shift is 56, the mask 0xFF and the text "FF".
std::string Hexadecimal(const TFormatArg& arg, size_t least) {
  const uint64_t mask = ~uint64_t{0} >> (64 - 8 * arg.width);
  return UpperCase(Digits(arg.integer & mask, 16, least));
}

std::string Fixed(long double value, size_t decimals) {
  if (!std::isfinite(value)) return FloatToStr(value);
  // One digit more than the value has, because rounding can add one: 9.99 with one decimal becomes
  // "10.0". The maximum with 1 keeps the logarithm from going negative for small values. The 2
  // added below leaves room for the sign and the point.
  const size_t whole_digits = static_cast<size_t>(std::log10(std::max(std::abs(value), 1.0L))) + 2;
  std::string text(whole_digits + decimals + 2, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, static_cast<int>(decimals));
  text.resize(result.ptr - text.data());
  return text;
}

class TFormatter {
 public:
  TFormatter(std::string_view format, std::span<const TFormatArg> args)
      : format_(format), rest_(format), args_(args) {}

  std::string Run() {
    std::string result;
    for (size_t mark; (mark = rest_.find('%')) != std::string_view::npos;) {
      result += rest_.substr(0, mark);
      rest_.remove_prefix(mark + 1);
      // The expansion goes to the result and is not scanned again, so a "%" inside an argument
      // stays as it is.
      result += Skip('%') ? "%" : Placeholder();
    }
    return result += rest_;
  }

 private:
  // Width, precision and value must be read in this order, since a "*" uses up an argument:
  // "%-*.*f" takes three. The width counts bytes, and longer text is not cut to it.
  std::string Placeholder() {
    const bool left_aligned = Skip('-');
    const size_t width = Number();
    const auto precision = Skip('.') ? std::optional(Number()) : std::nullopt;
    std::string text = Value(precision);
    if (text.size() < width) text.insert(left_aligned ? text.size() : 0, width - text.size(), ' ');
    return text;
  }

  std::string Value(std::optional<size_t> precision) {
    if (Skip('s')) {
      const std::string_view text = Next(Kind::kText).text;
      return std::string(CutText(text, precision.value_or(text.size())));
    }
    if (Skip('d')) return Decimal(NextInteger(), precision.value_or(0));
    if (Skip('x') || Skip('X')) return Hexadecimal(NextInteger(), precision.value_or(0));
    if (Skip('f')) return Fixed(Next(Kind::kFloat).real, precision.value_or(2));
    Fail();
  }

  // Without digits, from_chars moves nothing and leaves 0, so a missing width means none and "%.f"
  // means no decimals. A number too large for size_t is skipped and also counts as 0, as does a
  // negative "*" argument.
  size_t Number() {
    if (Skip('*')) return std::max<int64_t>(static_cast<int64_t>(NextInteger().integer), 0);
    size_t number = 0;
    const char* end = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number).ptr;
    rest_.remove_prefix(end - rest_.data());
    return number;
  }

  bool Skip(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // The reference points into the caller's argument list, not into args_, so it stays valid after
  // the view moves on.
  const TFormatArg& Next(Kind kind) {
    if (args_.empty() || args_.front().kind != kind) Fail();
    const TFormatArg& arg = args_.front();
    args_ = args_.subspan(1);
    return arg;
  }

  // With no arguments left this asks for an unsigned one, and Next then fails.
  const TFormatArg& NextInteger() {
    const bool is_signed = !args_.empty() && args_.front().kind == Kind::kSigned;
    return Next(is_signed ? Kind::kSigned : Kind::kUnsigned);
  }

  // This inner Format call has a fixed format with a matching text argument, so it cannot fail in
  // the same way again.
  [[noreturn]] void Fail() const {
    throw EConvertError(Format("Format \"%s\" does not match its arguments", format_));
  }

  std::string_view format_;
  std::string_view rest_;
  std::span<const TFormatArg> args_;
};

}  // namespace

std::string FormatList(std::string_view format, std::initializer_list<TFormatArg> args) {
  return TFormatter(format, {args.begin(), args.size()}).Run();
}

}  // namespace tazmir
