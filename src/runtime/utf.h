// The one transcoder between UTF-8 and UTF-16. It never fails: see TBadText.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tazmir {

// What becomes of input that is not well formed.
enum class TBadText {
  // One "?" for a lead byte with its continuation bytes, and for the UTF-8 forms of U+FFFE and
  // U+FFFF. An unpaired surrogate is dropped.
  kMarkSequence,
  // One "?" for each bad byte and each unpaired surrogate, and one for a character that the end of
  // the text cuts short.
  kMarkUnit,
};

[[nodiscard]] std::string ToUtf8(std::u16string_view text, TBadText = TBadText::kMarkSequence);
[[nodiscard]] std::u16string ToUtf16(std::string_view text, TBadText = TBadText::kMarkSequence);

// How far a conversion into limited room came, in units of the source and of the destination.
struct TTranscoded {
  size_t read;
  size_t written;
};

// Convert as many whole characters as fit. No terminator is written.
TTranscoded ToUtf8(std::u16string_view text, std::span<char> dest,
                   TBadText = TBadText::kMarkSequence);
TTranscoded ToUtf16(std::string_view text, std::span<char16_t> dest,
                    TBadText = TBadText::kMarkSequence);

// The size that the whole converted text has.
[[nodiscard]] size_t Utf8Length(std::u16string_view text, TBadText = TBadText::kMarkSequence);
[[nodiscard]] size_t Utf16Length(std::string_view text, TBadText = TBadText::kMarkSequence);

// The longest prefix of at most `limit` units that does not end inside a character.
[[nodiscard]] std::string_view CutText(std::string_view text, size_t limit);
[[nodiscard]] std::u16string_view CutText(std::u16string_view text, size_t limit);

[[nodiscard]] constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
[[nodiscard]] constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
[[nodiscard]] constexpr bool IsUtf8Continuation(char c) { return (c & 0xC0) == 0x80; }

// How many bytes a sequence that starts with `lead` claims to have: 1 to 6.
[[nodiscard]] size_t Utf8SequenceSize(char lead);

struct TCodePoint {
  char32_t value;  // Meaningful only when valid.
  size_t size;     // The units that the character or the bad sequence takes; at least 1.
  bool valid;
};

// Decodes the start of a non-empty text.
[[nodiscard]] TCodePoint FirstCodePoint(std::string_view text);
[[nodiscard]] TCodePoint FirstCodePoint(std::u16string_view text);

// `c` must not be above U+10FFFF.
void AppendCodePoint(std::string& text, char32_t c);
void AppendCodePoint(std::u16string& text, char32_t c);

}  // namespace tazmir
