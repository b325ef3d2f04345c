/*
 * Converts between UTF-8 and UTF-16 and shortens text without splitting a well-formed character.
 * Transcode is the one conversion loop: it copies runs of ASCII, then decodes, repairs and encodes
 * a single character, until the text ends or the destination is full. Measuring runs the same loop
 * into a scratch buffer, so lengths agree with what is written. FirstCodePoint needs a non-empty
 * text and consumes at least one unit, which keeps its callers' loops moving.
 */
#include "runtime/utf.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "runtime/bytes.h"

namespace tazmir {
namespace {

constexpr char32_t kFirstAstral = 0x10000;
constexpr size_t kMostUnits = 4;

size_t Encode(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  const size_t size = c < 0x800 ? 2 : c < kFirstAstral ? 3 : 4;
  // Fills from the last byte backwards, six bits each, and leaves the top bits for the lead.
  // U+20AC gives 0xAC, then 0x82, and 2 remains.
  for (size_t i = size - 1; i > 0; --i, c >>= 6) out[i] = static_cast<char>(0x80 | (c & 0x3F));
  // The cast keeps the low byte: for size 3, 0xFF00 >> 3 is 0x1FE0, so the lead of U+20AC is 0xE0
  // | 2 = 0xE2.
  out[0] = static_cast<char>((0xFF00 >> size) | c);
  return size;
}

size_t Encode(char32_t c, char16_t* out) {
  if (c < kFirstAstral) {
    out[0] = static_cast<char16_t>(c);
    return 1;
  }
  out[0] = static_cast<char16_t>(0xD800 + ((c - kFirstAstral) >> 10));
  // Subtracting 0x10000 would not change the low ten bits. U+1F600 becomes 0xD83D 0xDE00.
  out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  return 2;
}

// The next character with the policy applied; a result that is still not valid is dropped.
TCodePoint Repaired(std::string_view text, TBadText policy) {
  const TCodePoint next = FirstCodePoint(text);
  if (policy == TBadText::kMarkSequence) {
    // This policy puts one mark in place of the whole broken sequence, and also marks U+FFFE and
    // U+FFFF although they are well formed.
    const bool good = next.valid && next.value != 0xFFFE && next.value != 0xFFFF;
    return good ? next : TCodePoint{'?', next.size, true};
  }
  if (next.valid) return next;
  const size_t claimed = Utf8SequenceSize(text[0]);
  const bool cut_short = next.size == text.size() && next.size < claimed && claimed <= kMostUnits;
  return {'?', cut_short ? next.size : 1, true};
}

TCodePoint Repaired(std::u16string_view text, TBadText policy) {
  const TCodePoint next = FirstCodePoint(text);
  // Under kMarkSequence an unpaired surrogate stays invalid, and Transcode then writes nothing for
  // it.
  return next.valid || policy == TBadText::kMarkSequence ? next : TCodePoint{'?', 1, true};
}

// Copies the ASCII characters at the start of `from`, at most `limit`, a machine word at a time.
template <class From, class To>
size_t CopyAscii(const From* from, To* to, size_t limit) {
  constexpr size_t kPerWord = sizeof(uint64_t) / sizeof(From);
  // Selects the bits that must be clear in ASCII: the top one of each byte, or the upper nine of
  // each 16-bit unit.
  constexpr uint64_t kNotAscii = sizeof(From) == 1 ? 0x8080808080808080 : 0xFF80FF80FF80FF80;
  size_t i = 0;
  for (; i + kPerWord <= limit; i += kPerWord) {
    const auto word = LoadUnaligned<uint64_t>(from + i);
    if (word & kNotAscii) break;
#pragma GCC unroll 8
    for (size_t k = 0; k < kPerWord; ++k) {
      // Unit 0 is taken from the lowest bits, which relies on little-endian order.
      to[i + k] = static_cast<To>((word >> (8 * sizeof(From) * k)) & 0x7F);
    }
  }
  // Copies the tail too short for a word, and the ASCII units that precede the other character in
  // a word that stopped the loop above.
  for (; i < limit && static_cast<std::make_unsigned_t<From>>(from[i]) < 0x80; ++i) {
    to[i] = static_cast<To>(from[i]);
  }
  return i;
}

template <class From, class To>
TTranscoded Transcode(std::basic_string_view<From> text, std::span<To> dest, TBadText policy) {
  size_t read = 0;
  size_t written = 0;
  while (true) {
    const size_t ascii = CopyAscii(text.data() + read, dest.data() + written,
                                   std::min(text.size() - read, dest.size() - written));
    read += ascii;
    written += ascii;
    // Must come before Repaired, which reads the first unit.
    if (read == text.size()) break;

    const TCodePoint next = Repaired(text.substr(read), policy);
    To units[kMostUnits];
    const size_t count = next.valid ? Encode(next.value, units) : 0;
    // A character that does not fit is neither written in part nor counted as read, so the caller
    // can resume at `read`. A dropped one has count 0 and is passed over even when the destination
    // is full.
    if (count > dest.size() - written) break;
    for (size_t i = 0; i < count; ++i) dest[written++] = units[i];
    read += next.size;
  }
  return {read, written};
}

template <class To, class From>
size_t TranscodedLength(std::basic_string_view<From> text, TBadText policy) {
  size_t length = 0;
  // The scratch has room for any single character, so each pass reads something.
  for (To scratch[256]; !text.empty();) {
    const TTranscoded step = Transcode(text, std::span<To>(scratch), policy);
    text.remove_prefix(step.read);
    length += step.written;
  }
  return length;
}

template <class To, class From>
std::basic_string<To> Transcoded(std::basic_string_view<From> text, TBadText policy) {
  // One unit for each is enough for ASCII, and for any UTF-8 source.
  std::basic_string<To> result(text.size(), To{});
  TTranscoded done = Transcode(text, std::span<To>(result), policy);
  text.remove_prefix(done.read);
  // Three U+20AC in UTF-16 first get room for 3 bytes, which holds one. The other two measure 6,
  // so the result grows to 9 and the second pass fills the rest. A shorter result is cut here
  // instead.
  result.resize(done.written + TranscodedLength<To>(text, policy));
  Transcode(text, std::span<To>(result).subspan(done.written), policy);
  return result;
}

template <class Char>
void AppendEncoded(std::basic_string<Char>& text, char32_t c) {
  Char units[kMostUnits];
  text.append(units, Encode(c, units));
}

}  // namespace

std::string ToUtf8(std::u16string_view text, TBadText policy) {
  return Transcoded<char>(text, policy);
}
std::u16string ToUtf16(std::string_view text, TBadText policy) {
  return Transcoded<char16_t>(text, policy);
}

TTranscoded ToUtf8(std::u16string_view text, std::span<char> dest, TBadText policy) {
  return Transcode(text, dest, policy);
}
TTranscoded ToUtf16(std::string_view text, std::span<char16_t> dest, TBadText policy) {
  return Transcode(text, dest, policy);
}

size_t Utf8Length(std::u16string_view text, TBadText policy) {
  return TranscodedLength<char>(text, policy);
}
size_t Utf16Length(std::string_view text, TBadText policy) {
  return TranscodedLength<char16_t>(text, policy);
}

std::string_view CutText(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // Steps back at most three bytes to the lead of the character around the cut. For 61 E2 82 AC
  // and limit 2 it stops at 1; 1 + 3 exceeds 2, so only the first byte is kept. If no sequence
  // reaches over the limit, the cut stays there.
  size_t start = limit;
  while (start > 0 && limit - start < kMostUnits - 1 && IsUtf8Continuation(text[start])) --start;
  const bool splits = start + Utf8SequenceSize(text[start]) > limit;
  return text.substr(0, splits ? start : limit);
}

std::u16string_view CutText(std::u16string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  const bool splits = limit > 0 && IsHighSurrogate(text[limit - 1]) && IsLowSurrogate(text[limit]);
  return text.substr(0, limit - splits);
}

size_t Utf8SequenceSize(char lead) {
  const int ones = std::countl_one(static_cast<uint8_t>(lead));
  // 0xE2 starts with three ones and gives 3. Continuation bytes, 0xFE and 0xFF give 1. Sizes 5 and
  // 6 are reported so that FirstCodePoint takes such a sequence as a whole, though never as valid.
  return ones >= 2 && ones <= 6 ? ones : 1;
}

TCodePoint FirstCodePoint(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t claimed = Utf8SequenceSize(text[0]);
  if (claimed == 1) return {lead, 1, lead < 0x80};

  char32_t value = lead & (0x7F >> claimed);
  size_t size = 1;
  // Stops before the first byte that does not continue the sequence, so a broken one does not
  // swallow the next character.
  for (; size < claimed && size < text.size() && IsUtf8Continuation(text[size]); ++size) {
    value = value << 6 | (text[size] & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, kFirstAstral};
  // `kLeast` refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes require.
  // The size test must come first, as it keeps the index inside the table.
  const bool valid = size == claimed && size <= kMostUnits && value >= kLeast[size] &&
                     value <= 0x10FFFF && !IsHighSurrogate(value) && !IsLowSurrogate(value);
  return {value, size, valid};
}

TCodePoint FirstCodePoint(std::u16string_view text) {
  const char32_t unit = text[0];
  if (IsHighSurrogate(unit) && text.size() > 1 && IsLowSurrogate(text[1])) {
    return {kFirstAstral + ((unit & 0x3FF) << 10 | (text[1] & 0x3FF)), 2, true};
  }
  return {unit, 1, !IsHighSurrogate(unit) && !IsLowSurrogate(unit)};
}

// Encode does not check its argument, so `c` must be a valid code point.
void AppendCodePoint(std::string& text, char32_t c) { AppendEncoded(text, c); }
void AppendCodePoint(std::u16string& text, char32_t c) { AppendEncoded(text, c); }

}  // namespace tazmir
