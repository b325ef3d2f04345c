#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

inline constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

class TStream;

// Base64 in the standard alphabet (RFC 4648, section 4), padded and without line breaks.
//
// Decoding never fails: it skips foreign characters, stops at the first "=" and drops the bits that
// make no whole byte.
class TBase64 {
 public:
  struct DecodedBlock {
    size_t written = 0;    // Bytes of output that count.
    size_t left_over = 0;  // Characters after the last whole group, to pass again.
    bool ended = false;    // This was the last block, or it held an "=".
  };

  TBase64() = delete;

  [[nodiscard]] static constexpr size_t EncodedSize(size_t bytes) { return (bytes + 2) / 3 * 4; }
  [[nodiscard]] static constexpr size_t MaxDecodedSize(size_t chars) { return chars * 3 / 4; }

  [[nodiscard]] static std::string EncodeBytes(ByteView data);
  [[nodiscard]] static TBytes DecodeBytes(std::string_view text);

  // `output` needs room for EncodedSize(). Returns the number of characters written.
  static size_t EncodeBlock(ByteView data, std::span<char> output);

  // Decodes one block of a longer text; `output` needs room for MaxDecodedSize(). The bytes of an
  // unfinished group count only when the text ends here.
  static DecodedBlock DecodeBlock(std::string_view text, ByteSpan output, bool last);

  // Convert from the input's position to its end. The streams must be two different ones.
  // DecodeStream cuts the output off after what it wrote.
  static void EncodeStream(TStream& input, TStream& output);
  static void DecodeStream(TStream& input, TStream& output);
};

// The URL-safe alphabet (RFC 4648, section 5), without padding.
[[nodiscard]] std::string Base64UrlEncode(ByteView data);

}  // namespace tazmir
