// Bytes as hexadecimal text.
//
// Reading is lenient and never fails: a character between "0" and "f" that is no digit counts as 0,
// and the first pair with a character outside that range ends the text. Use HexDigitValue to be
// strict.
#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

[[nodiscard]] std::string BytesToLowerHex(ByteView bytes);
[[nodiscard]] std::string BytesToUpperHex(ByteView bytes);

// With the first character of `separator` between bytes. Raises when that is empty.
[[nodiscard]] std::string BytesToLowerHexSep(ByteView bytes, std::string_view separator);

// Write two upper-case digits for each byte, and no terminator.
void BytesToHexA(ByteView bytes, char* dest);
void BytesToHexW(ByteView bytes, char16_t* dest);

// Read whole pairs while `dest` has room, and return the number of bytes written.
size_t HexToBytesA(std::string_view text, ByteSpan dest);
size_t HexToBytesW(std::u16string_view text, ByteSpan dest);

// A text of odd length is read as if a "0" led it. The bytes after an early end are zero.
[[nodiscard]] TBytes HexToBytes(std::string_view text);

}  // namespace tazmir
