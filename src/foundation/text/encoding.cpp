#include "foundation/text/encoding.h"

#include <map>
#include <mutex>

#include "foundation/text/code_page.h"
#include "foundation/text/utf_buffer.h"
#include "runtime/exception.h"
#include "runtime/platform/charset.h"
#include "runtime/utf.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr int kUtf16CodePage = 1200;
constexpr int kUtf16BigEndianCodePage = 1201;
constexpr int kAsciiCodePage = 20127;
constexpr int kUtf8CodePage = 65001;

class UTF8Encoding final : public Encoding {
 public:
  UTF8Encoding() : Encoding(kUtf8CodePage) {}

  TBytes GetBytes(std::string_view text) const override { return ToBytes(text); }
  TBytes GetBytes(std::u16string_view text) const override { return ToBytes(ToUtf8(text)); }
  std::string GetAnsiString(ByteView bytes) const override { return std::string(AsText(bytes)); }
  std::u16string GetWideString(ByteView bytes) const override { return ToUtf16(AsText(bytes)); }
  size_t GetMaxByteCount(size_t char_count) const override { return 3 * char_count; }
};

// UTF-16 in either byte order. An odd byte at the end is ignored.
class UnicodeEncoding final : public Encoding {
 public:
  explicit UnicodeEncoding(int code_page) : Encoding(code_page) {}

  TBytes GetBytes(std::u16string_view text) const override {
    TBytes bytes = ToBytes(AsBytes(text));
    if (IsBigEndian()) SwapWordBytes(bytes);
    return bytes;
  }

  std::u16string GetWideString(ByteView bytes) const override {
    std::u16string text(GetMaxCharCount(bytes.size()), u'\0');
    const ByteView units = bytes.first(GetMaxByteCount(text.size()));
    if (IsBigEndian()) {
      SwapWordBytesTo(units, text.data());
    } else {
      CopyBytes(units, text.data());
    }
    return text;
  }

  size_t GetMaxByteCount(size_t char_count) const override { return 2 * char_count; }
  size_t GetMaxCharCount(size_t byte_count) const override { return byte_count / 2; }

 private:
  bool IsBigEndian() const { return CodePage() == kUtf16BigEndianCodePage; }
};

class CodePageEncoding final : public Encoding {
 public:
  explicit CodePageEncoding(int code_page) : CodePageEncoding(code_page, code_page) {}
  CodePageEncoding(int code_page, int converts_as)
      : Encoding(code_page),
        converts_as_(converts_as),
        charset_(CharsetNameOfCodePage(converts_as)) {}

  TBytes GetBytes(std::u16string_view text) const override { return charset_.Encode(text); }
  std::u16string GetWideString(ByteView bytes) const override { return charset_.Decode(bytes); }
  size_t GetMaxByteCount(size_t char_count) const override {
    return MaxByteCountOfCodePage(converts_as_, char_count);
  }

 private:
  void CheckRoom(size_t size, ByteSpan dest) const override {
    if (size > 0 && dest.empty()) throw EEncodingError("invalid destination array");
    Encoding::CheckRoom(size, dest);
  }

  int converts_as_;
  TCharset charset_;
};

const Encoding& CachedEncoding(int code_page) {
  struct TCache {
    std::mutex mutex;
    std::map<int, CodePageEncoding> encodings;
  };
  static Immortal<TCache> cache;
  const std::lock_guard lock(cache->mutex);
  return cache->encodings.try_emplace(code_page, code_page).first->second;
}

}  // namespace

const Encoding& Encoding::UTF8() {
  static Immortal<UTF8Encoding> instance;
  return *instance;
}

const Encoding& Encoding::Unicode() {
  static Immortal<UnicodeEncoding> instance(kUtf16CodePage);
  return *instance;
}

const Encoding& Encoding::BigEndianUnicode() {
  static Immortal<UnicodeEncoding> instance(kUtf16BigEndianCodePage);
  return *instance;
}

const Encoding& Encoding::ANSI() {
  static const Encoding& instance = CachedEncoding(GetLocaleAnsiCodePage());
  return instance;
}

const Encoding& Encoding::ASCII() {
  static Immortal<CodePageEncoding> instance(kAsciiCodePage, ANSI().CodePage());
  return *instance;
}

const Encoding& Encoding::GetEncoding(int code_page) {
  switch (code_page) {
    case kUtf16CodePage:
      return Unicode();
    case kUtf16BigEndianCodePage:
      return BigEndianUnicode();
    case kAsciiCodePage:
      return ASCII();
    case kUtf8CodePage:
      return UTF8();
    default:
      return CachedEncoding(code_page);
  }
}

TBytes Encoding::Convert(const Encoding& source, const Encoding& dest, ByteView bytes) {
  return &source == &dest ? ToBytes(bytes) : dest.GetBytes(source.GetWideString(bytes));
}

TBytes Encoding::GetBytes(std::string_view text) const { return GetBytes(ToUtf16(text)); }

size_t Encoding::GetBytes(std::string_view text, ByteSpan dest) const {
  return Store(GetBytes(text), dest);
}

size_t Encoding::GetBytes(std::u16string_view text, ByteSpan dest) const {
  return Store(GetBytes(text), dest);
}

std::string Encoding::GetAnsiString(ByteView bytes) const { return ToUtf8(GetWideString(bytes)); }

void Encoding::CheckRoom(size_t size, ByteSpan dest) const {
  if (size > dest.size()) throw Exception("Invalid buffer length");
}

size_t Encoding::Store(ByteView bytes, ByteSpan dest) const {
  CheckRoom(bytes.size(), dest);
  CopyBytes(bytes, dest.data());
  return bytes.size();
}

std::string AnsiToUTF8Str(std::string_view text) {
  return Encoding::ANSI().GetAnsiString(AsBytes(text));
}

std::string UTF8ToAnsiStr(std::string_view text) {
  return std::string(AsText(Encoding::ANSI().GetBytes(text)));
}

}  // namespace tazmir
