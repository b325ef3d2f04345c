/*
 * Converts text with iconv, opening a fresh conversion for each call. Feed stops at the first
 * character it cannot convert; Encode and Decode then put in a "?", skip the culprit and feed the
 * rest. Output gathers in the conversion until the input is used up.
 */
#include "runtime/platform/charset.h"

#include <iconv.h>

#include <cerrno>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

// Naming the byte order keeps iconv from writing a byte order mark.
constexpr const char* kUtf16 = "UTF-16LE";

// One run of iconv, with its shift state and its output.
class TConversion {
 public:
  // iconv_open takes the target first, the reverse of this constructor.
  TConversion(const char* from, const char* to) : handle_(::iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw EEncodingError(Format("Cannot convert text from %s to %s", from, to));
    }
  }
  TConversion(const TConversion&) = delete;
  TConversion& operator=(const TConversion&) = delete;
  ~TConversion() { ::iconv_close(handle_); }

  // Converts up to the first character that cannot be, and returns how many bytes that took.
  size_t Feed(ByteView input) {
    // An empty view may have a null pointer, which iconv would take as a request to reset its
    // state.
    if (input.empty()) return 0;
    auto* next = const_cast<char*>(AsText(input).data());
    size_t left = input.size();
    Run(&next, &left);
    return input.size() - left;
  }

  // Puts out what iconv holds back, and returns to the initial shift state.
  void Flush() { Run(nullptr, nullptr); }

  TBytes& Output() { return output_; }

 private:
  void Run(char** input, size_t* left) {
    // Repeats while the block was too small. Any other error ends the loop, and the count of
    // unread bytes tells Feed where it stopped.
    for (bool full = true; full;) {
      char block[1024];
      char* end = block;
      size_t room = sizeof block;
      full =
          ::iconv(handle_, input, left, &end, &room) == static_cast<size_t>(-1) && errno == E2BIG;
      output_.insert(output_.end(), block, end);
    }
  }

  iconv_t handle_;
  TBytes output_;
};

}  // namespace

TCharset::TCharset(std::string iconv_name) : name_(std::move(iconv_name)) {
  // Opened just so that an unknown name throws here instead of at the first conversion.
  const TConversion probe(name_.c_str(), kUtf16);
}

TBytes TCharset::Encode(std::u16string_view text) const {
  TConversion conversion(kUtf16, name_.c_str());
  while (true) {
    text.remove_prefix(conversion.Feed(AsBytes(text)) / sizeof(char16_t));
    if (text.empty()) break;
    // Fed through iconv, not appended, so that it comes out in the target's encoding and current
    // shift state.
    conversion.Feed(AsBytes(u"?"));
    text.remove_prefix(FirstCodePoint(text).size);
  }
  conversion.Flush();
  return std::move(conversion.Output());
}

std::u16string TCharset::Decode(ByteView bytes) const {
  TConversion conversion(name_.c_str(), kUtf16);
  while (true) {
    bytes = bytes.subspan(conversion.Feed(bytes));
    // Puts out held characters before the "?" and restarts the shift state for the bytes after the
    // bad one.
    conversion.Flush();
    if (bytes.empty()) break;
    // The output is already UTF-16, so the mark is appended directly.
    Append(conversion.Output(), AsBytes(u"?"));
    bytes = bytes.subspan(1);
  }
  std::u16string text(conversion.Output().size() / sizeof(char16_t), u'\0');
  CopyBytes(conversion.Output(), text.data());
  return text;
}

}  // namespace tazmir
