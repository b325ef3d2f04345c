#include "security/coders/quoted_printable.h"

#include "foundation/text/hex.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

// Past this many characters, one more escape would not fit the line or the word.
constexpr size_t kFullSize = 72;

bool IsPrintable(uint8_t byte) { return byte > ' ' && byte <= '~'; }
bool IsBlank(uint8_t byte) { return byte == ' ' || byte == '\t'; }
bool IsLineBreak(uint8_t byte) { return byte == '\r' || byte == '\n'; }

// Returns the number of characters written.
size_t AppendByte(TBytes& output, uint8_t byte, bool as_it_is) {
  output.push_back(as_it_is ? byte : '=');
  if (as_it_is) return 1;
  Append(output, AsBytes(BytesToUpperHex({&byte, 1})));
  return 3;
}

// A byte is written only once it is known what follows it.
size_t EncodableSize(ByteView input, bool final) {
  return final || input.empty() ? input.size() : input.size() - 1;
}

// Reads escapes and soft line breaks, and hands everything else to the two callables. An escape
// that the end of the input cuts short is not used.
template <class Plain, class BadEscape>
size_t DecodeEscapes(ByteView input, TBytes& output, Plain plain, BadEscape bad_escape) {
  size_t used = 0;
  while (used < input.size()) {
    if (input[used] != '=') {
      plain(input[used++]);
      continue;
    }
    if (input.size() - used < 3) break;
    const ByteView escape = input.subspan(used, 3);
    used += escape.size();
    const int high = HexDigitValue(escape[1]);
    const int low = HexDigitValue(escape[2]);
    if (high >= 0 && low >= 0) {
      output.push_back(static_cast<uint8_t>(high << 4 | low));
    } else if (AsText(escape) != "=\r\n") {
      bad_escape(escape);
    }
  }
  return used;
}

}  // namespace

size_t TVxCoderQuotedPrintable::EncodeBlock(ByteView input, TBytes& output, bool final) {
  const size_t used = EncodableSize(input, final);
  for (size_t i = 0; i < used; ++i) {
    const uint8_t byte = input[i];
    if (IsLineBreak(byte)) {
      output.push_back(byte);
      line_position_ = 0;
      continue;
    }
    // Mail drops blanks at the end of a line, and gives a leading dot a meaning.
    const bool last = i + 1 == input.size();
    const bool as_it_is =
        IsBlank(byte) ? !last && !IsLineBreak(input[i + 1])
                      : IsPrintable(byte) && byte != '=' && (byte != '.' || line_position_ > 0);
    line_position_ += AppendByte(output, byte, as_it_is);
    if (line_position_ > kFullSize && !last) {
      Append(output, AsBytes("=\r\n"));
      line_position_ = 0;
    }
  }
  return used;
}

size_t TVxCoderQuotedPrintable::DecodeBlock(ByteView input, TBytes& output, bool) {
  const auto plain = [&](uint8_t byte) {
    if (!IsPrintable(byte) && !IsBlank(byte) && !IsLineBreak(byte)) RaiseIllegalCharacters();
    output.push_back(byte);
  };
  return DecodeEscapes(input, output, plain, [&](ByteView escape) { Append(output, escape); });
}

void TVxCoderQuotedPrintableSpecial::SetSpecialChars(std::string_view special_chars,
                                                     std::string_view word_prefix,
                                                     std::string_view word_suffix) {
  special_chars_ = special_chars;
  word_prefix_ = word_prefix;
  word_suffix_ = word_suffix;
}

size_t TVxCoderQuotedPrintableSpecial::EncodeBlock(ByteView input, TBytes& output, bool final) {
  const size_t used = EncodableSize(input, final);
  for (size_t i = 0; i < used; ++i) {
    const uint8_t byte = input[i];
    const bool ordinary =
        IsPrintable(byte) && special_chars_.find(static_cast<char>(byte)) == std::string::npos;
    word_size_ += byte == ' ' ? AppendByte(output, '_', true) : AppendByte(output, byte, ordinary);
    if (word_size_ > kFullSize && i + 1 < input.size()) {
      Append(output, AsBytes(word_suffix_ + "\r\n " + word_prefix_));
      Reset();
    }
  }
  return used;
}

size_t TVxCoderQuotedPrintableSpecial::DecodeBlock(ByteView input, TBytes& output, bool) {
  return DecodeEscapes(
      input, output, [&](uint8_t byte) { output.push_back(byte == '_' ? ' ' : byte); },
      [&](ByteView) { output.push_back(' '); });
}

}  // namespace tazmir
