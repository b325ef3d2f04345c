#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// Turns text into the bytes of one character encoding, and back.
//
// 8-bit text is always UTF-8. Nothing here fails on bad text: what cannot be read or written
// becomes "?", and an unpaired surrogate is dropped from UTF-8. No byte order mark is written or
// skipped. The instances are immutable, live as long as the process and serve all threads.
class Encoding {
 public:
  Encoding(const Encoding&) = delete;
  Encoding& operator=(const Encoding&) = delete;
  virtual ~Encoding() = default;

  [[nodiscard]] static const Encoding& Default() { return UTF8(); }
  [[nodiscard]] static const Encoding& UTF8();  // Passes 8-bit text through unchecked.
  [[nodiscard]] static const Encoding& Unicode();
  [[nodiscard]] static const Encoding& BigEndianUnicode();
  [[nodiscard]] static const Encoding& ANSI();   // The code page of the user's locale.
  [[nodiscard]] static const Encoding& ASCII();  // Converts exactly as ANSI does.

  // The one instance for a Windows code page. Raises EEncodingError when the system lacks it.
  [[nodiscard]] static const Encoding& GetEncoding(int code_page);

  // From an encoding to itself the bytes are copied as they are.
  [[nodiscard]] static TBytes Convert(const Encoding& source, const Encoding& dest, ByteView bytes);

  [[nodiscard]] int CodePage() const { return code_page_; }

  [[nodiscard]] virtual TBytes GetBytes(std::string_view text) const;
  [[nodiscard]] virtual TBytes GetBytes(std::u16string_view text) const = 0;
  [[nodiscard]] TBytes GetBytes(char16_t c) const { return GetBytes(std::u16string_view(&c, 1)); }

  // Write to the start of `dest` and return the number of bytes. When they do not fit, these raise
  // and write nothing.
  size_t GetBytes(std::string_view text, ByteSpan dest) const;
  size_t GetBytes(std::u16string_view text, ByteSpan dest) const;

  [[nodiscard]] virtual std::string GetAnsiString(ByteView bytes) const;
  [[nodiscard]] virtual std::u16string GetWideString(ByteView bytes) const = 0;
  [[nodiscard]] std::string GetString(ByteView bytes) const { return GetAnsiString(bytes); }

  // Upper bounds, with characters counted in UTF-16 units.
  [[nodiscard]] virtual size_t GetMaxByteCount(size_t char_count) const { return char_count; }
  [[nodiscard]] virtual size_t GetMaxCharCount(size_t byte_count) const { return byte_count; }

 protected:
  explicit Encoding(int code_page) : code_page_(code_page) {}

  virtual void CheckRoom(size_t size, ByteSpan dest) const;

 private:
  size_t Store(ByteView bytes, ByteSpan dest) const;

  int code_page_;
};

// Between UTF-8 and the code page of the user's locale.
[[nodiscard]] std::string AnsiToUTF8Str(std::string_view text);
[[nodiscard]] std::string UTF8ToAnsiStr(std::string_view text);

}  // namespace tazmir
