#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir::TDataConverters {

enum class TContent : uint8_t { kBytes, kUtf8, kUtf16 };

[[nodiscard]] constexpr size_t UnitSize(TContent content) {
  return content == TContent::kUtf16 ? sizeof(char16_t) : 1;
}

// A view of a text in either encoding. It is one of bytes, since UTF-16 in a cell is not aligned.
class TText {
 public:
  TText(ByteView bytes, TContent encoding) : bytes_(bytes), encoding_(encoding) {}
  explicit TText(std::string_view text) : TText(AsBytes(text), TContent::kUtf8) {}
  explicit TText(std::u16string_view text) : TText(AsBytes(text), TContent::kUtf16) {}

  [[nodiscard]] ByteView Bytes() const { return bytes_; }
  [[nodiscard]] TContent Encoding() const { return encoding_; }
  [[nodiscard]] bool IsWide() const { return encoding_ == TContent::kUtf16; }

  // What is not well formed becomes "?" when the encoding changes. The UTF-8 is a view of this text
  // or, if that has to be converted, of `storage`.
  [[nodiscard]] std::string_view AsUtf8(std::string& storage) const;
  [[nodiscard]] std::u16string AsUtf16() const;

 private:
  ByteView bytes_;
  TContent encoding_;
};

// The longest start of `bytes` that has at most `units` units and, if it is text, ends between two
// characters.
[[nodiscard]] ByteView CutAtCharacter(ByteView bytes, TContent content, size_t units);

}  // namespace tazmir::TDataConverters
