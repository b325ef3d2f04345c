#pragma once

#include "security/coders/coder.h"

namespace tazmir {

// RFC 2045. Line breaks pass as they are, and reading copies an escape that is not one.
class TVxCoderQuotedPrintable final : public TVxCoder {
 private:
  size_t EncodeBlock(ByteView input, TBytes& output, bool final) override;
  size_t DecodeBlock(ByteView input, TBytes& output, bool final) override;
  void Reset() override { line_position_ = 0; }

  size_t line_position_ = 0;
};

// The "Q" encoding of RFC 2047. Reading never fails: a bad escape gives a space.
//
// The caller writes the first word's prefix and the last one's suffix. When a word is full, the
// coder closes it and opens the next on a new line.
class TVxCoderQuotedPrintableSpecial final : public TVxCoder {
 public:
  // `special_chars` are escaped although printable; a header needs at least "=?_" among them.
  void SetSpecialChars(std::string_view special_chars, std::string_view word_prefix,
                       std::string_view word_suffix);

 private:
  size_t EncodeBlock(ByteView input, TBytes& output, bool final) override;
  size_t DecodeBlock(ByteView input, TBytes& output, bool final) override;
  void Reset() override { word_size_ = word_prefix_.size() + word_suffix_.size(); }

  std::string special_chars_;
  std::string word_prefix_;
  std::string word_suffix_;
  size_t word_size_ = 0;
};

}  // namespace tazmir
