/*
 * Decodes escaped text by collecting bytes of the target encoding and converting them to a string
 * once, at the end. UrlDecode eats the text from the front; TakeCodeUnits takes runs of UTF-16
 * escapes, which are encoded into the same bytes that %XX escapes and plain characters go to.
 */
#include "security/http/text/url_decode.h"

#include "foundation/errors.h"
#include "foundation/text/encoding.h"
#include "foundation/text/strings.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

constexpr int32_t kLastCodePoint = 0x10FFFF;

[[noreturn]] void RaiseUnknownSymbol() { throw EArgumentOutOfRangeException("Unknown symbol"); }

// Removes a prefix and up to `most` digits after it, and returns their value.
char16_t TakeHex(std::string_view& text, size_t prefix, size_t least, size_t most) {
  const std::string_view digits = text.substr(prefix, most);
  // Fewer than `most` digits are left only at the end of the text, so "%u41" may end it, but any
  // other character among the next four raises.
  if (digits.size() < least) RaiseUnknownSymbol();
  int value = 0;
  for (const char digit : digits) {
    if (HexDigitValue(digit) < 0) RaiseUnknownSymbol();
    value = value * 16 + HexDigitValue(digit);
  }
  text.remove_prefix(prefix + digits.size());
  return static_cast<char16_t>(value);
}

void AppendReference(std::u16string& units, std::string_view number) {
  const std::optional<int32_t> code = TryStrToInt(number);
  if (!code) RaiseUnknownSymbol();
  // Only these codes need two units: 128512 becomes D83D DE00. The references 55357 and 56832 give
  // the same pair one by one.
  if (*code > 0xFFFF && *code <= kLastCodePoint) {
    AppendCodePoint(units, static_cast<char32_t>(*code));
  } else {
    units += static_cast<char16_t>(*code);
  }
}

// Removes the %u escapes and references that `text` begins with. They are converted together,
// since two of them may be one character.
std::u16string TakeCodeUnits(std::string_view& text, const char* last_semicolon) {
  std::u16string units;
  while (true) {
    if (StartsWithText(text, "%u")) {
      units += TakeHex(text, 2, 1, 4);
    } else if (text.starts_with("&#") && text.data() < last_semicolon) {
      AppendReference(units, ExtractFirstWord(text, ";").substr(2));
    } else {
      return units;
    }
  }
}

}  // namespace

std::string UrlDecode(std::string_view text, const Encoding* encoding) {
  if (!encoding) encoding = &Encoding::UTF8();
  const size_t semicolon = text.rfind(';');
  const char* last_semicolon = text.data() + (semicolon == std::string_view::npos ? 0 : semicolon);

  TBytes bytes;
  while (!text.empty()) {
    // This has to be tried before the single "%", which would read the "u" as a hex digit and
    // raise.
    if (const std::u16string units = TakeCodeUnits(text, last_semicolon); !units.empty()) {
      Append(bytes, encoding->GetBytes(std::u16string_view(units)));
    } else if (text.front() == '%') {
      bytes.push_back(static_cast<uint8_t>(TakeHex(text, 1, 2, 2)));
    } else {
      bytes.push_back(text.front() == '+' ? ' ' : text.front());
      text.remove_prefix(1);
    }
  }
  // One character may be spread over several escapes, as in "%E2%82%AC", so only the complete
  // bytes can be converted.
  return encoding->GetString(bytes);
}

}  // namespace tazmir
