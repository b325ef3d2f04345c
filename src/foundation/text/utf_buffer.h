// UTF-8 and UTF-16 in buffers of a fixed size. For whole texts use ToUtf8 and ToUtf16.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// In these three a `dest` without an address asks for the size that the whole result has.

// Writes the characters that fit and a terminator, and returns the bytes used, terminator included.
size_t UnicodeToUTF8Buf(std::span<char> dest, std::u16string_view source);

// Write a prefix of the text, without a terminator, and return its length. In UTF-8, a last
// character that alone does not fit becomes "?".
size_t UnicodeToUTF8Bounded(std::span<char> dest, std::u16string_view source);
size_t UTF8ToUnicodeBounded(std::span<char16_t> dest, std::string_view source);

// Where the last character begins; the last byte when none begins nearby. Nothing for no text.
[[nodiscard]] std::optional<size_t> UTF8LastCharStart(std::string_view text);

// How many bytes at the end belong to a character that is not complete yet.
[[nodiscard]] size_t UTF8IncompleteTailLength(std::string_view text);

// Change the byte order of UTF-16. An odd byte at the end is neither changed nor copied.
void SwapWordBytes(ByteSpan bytes);
void SwapWordBytesTo(ByteView source, void* dest);

}  // namespace tazmir
