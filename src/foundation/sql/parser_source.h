#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

class Encoding;
class TStream;

// The UTF-8 text that a lexer reads, by 0-based offset.
//
// It is a text of its own, or a window over a stream that grows by blocks as offsets are asked for
// and shrinks through Forget. Views of a stream's text last until the window next changes.
class TParserSource {
 public:
  static constexpr size_t kBlockSize = 65536;

  explicit TParserSource(std::string_view text) : window_(text) {}

  // Reads `size` bytes of `stream`, or all that are left for -1. A null encoding is UTF-8. Both
  // must outlive this object.
  TParserSource(TStream& stream, int64_t size, const Encoding* encoding);

  [[nodiscard]] bool Has(size_t offset) { return offset < End() || ReadUpTo(offset); }

  // NUL past the end of the text.
  [[nodiscard]] char At(size_t offset) { return Has(offset) ? window_[Index(offset)] : '\0'; }

  // Cut short by the end of the text.
  [[nodiscard]] std::string_view Slice(size_t offset, size_t count);

  // Lets go of a stream's text before `offset`; asking for that text later raises.
  void Forget(size_t offset);

  [[nodiscard]] TStream* Stream() const { return stream_; }

 private:
  size_t End() const { return window_start_ + window_.size(); }
  size_t Index(size_t offset) const;
  bool ReadUpTo(size_t offset);
  void ReadNextBlock();

  std::string window_;
  size_t window_start_ = 0;

  TStream* stream_ = nullptr;
  const Encoding* encoding_ = nullptr;
  uint64_t unread_ = 0;
  TBytes undecoded_;  // The end of the last block, where it may hold part of a character.
};

}  // namespace tazmir
