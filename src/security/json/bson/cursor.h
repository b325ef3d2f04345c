#pragma once

#include <string_view>
#include <vector>

#include "runtime/bytes.h"
#include "security/json/value/tag.h"

namespace tazmir {

// Reads the bytes of one BSON document, and never beyond the innermost size prefix it has met.
// Whatever does not fit raises JSONException "Invalid Object". The bytes are not owned.
class TBsonCursor {
 public:
  explicit TBsonCursor(ByteView bytes = {}) : bytes_(bytes) {}

  [[nodiscard]] size_t Offset() const { return offset_; }

  [[nodiscard]] ByteView Peek(int64_t count) const {
    Check(count >= 0 && count <= std::ssize(Rest()));
    return Rest().first(count);
  }
  ByteView Take(int64_t count) {
    const ByteView taken = Peek(count);
    offset_ += taken.size();
    return taken;
  }
  template <class T>
  T Take() {
    return LoadUnaligned<T>(Take(sizeof(T)).data());
  }

  std::string_view TakeZeroTerminated() {
    const size_t length = AsText(Rest()).find('\0');
    Check(length != std::string_view::npos);
    return TakeWithZero(static_cast<int64_t>(length) + 1);
  }
  std::string_view TakePrefixedString() { return TakeWithZero(Take<int32_t>()); }

  // Reads a size prefix, which counts itself, and keeps within it until Leave().
  int32_t Enter() {
    const auto size = Take<int32_t>();
    ends_.push_back(offset_ + Peek(int64_t{size} - 4).size());
    return size;
  }
  // The content must have filled the size exactly.
  void Leave() {
    Check(!ends_.empty() && Rest().empty());
    ends_.pop_back();
  }

 private:
  static void Check(bool condition) { CheckJSON(condition, TCRJSONTag::jtObject); }

  [[nodiscard]] ByteView Rest() const {
    return bytes_.first(ends_.empty() ? bytes_.size() : ends_.back()).subspan(offset_);
  }

  std::string_view TakeWithZero(int64_t size) {
    const std::string_view text = AsText(Take(size));
    Check(text.ends_with('\0'));
    return text.substr(0, text.size() - 1);
  }

  ByteView bytes_;
  size_t offset_ = 0;
  std::vector<size_t> ends_;
};

}  // namespace tazmir
