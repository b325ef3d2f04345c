#pragma once

#include "security/base/bit_packer.h"
#include "security/coders/coder.h"

namespace tazmir {

// Writes three bytes as four characters of an alphabet.
//
// Reading skips what is not in the alphabet, and ends at a pad character that is not.
class TVxCustomBase64Coder : public TVxCoder {
 public:
  TVxCustomBase64Coder(std::string_view alphabet, char pad) { SetCodingString(alphabet, pad); }
  TVxCustomBase64Coder(const TVxCustomBase64Coder&) = delete;
  TVxCustomBase64Coder& operator=(const TVxCustomBase64Coder&) = delete;

  // Raises ArgumentException unless it is 64 ASCII characters.
  void SetCodingString(std::string_view alphabet, char pad);

 protected:
  size_t EncodeBlock(ByteView input, TBytes& output, bool final) override;
  size_t DecodeBlock(ByteView input, TBytes& output, bool final) override;
  void Reset() override;

  void AppendGroups(ByteView data, TBytes& output) const;

  // Goes on with the group that is open, unless a pad has closed it for good.
  void TakeCharacter(char c, TBytes& output);
  void StartGroups();

  [[nodiscard]] char DigitOf(size_t value) const { return digits_[value]; }
  [[nodiscard]] char Pad() const { return pad_; }

  // -1 outside the alphabet.
  [[nodiscard]] virtual int ValueOf(char c) const;

 private:
  std::string digits_;
  TDigitAlphabet<6> alphabet_{""};  // A view of digits_.
  char pad_ = '=';
  TDigitAlphabet<6>::Decoder decoder_;
  bool padded_ = false;
};

// RFC 4648.
class TVxBase64Coder : public TVxCustomBase64Coder {
 public:
  TVxBase64Coder();
};

// RFC 2045: lines of 76 characters. An empty line ends the data.
class TVxCoderMIME final : public TVxBase64Coder {
 private:
  size_t EncodeBlock(ByteView input, TBytes& output, bool final) override;
  size_t DecodeBlock(ByteView input, TBytes& output, bool final) override;
  void Reset() override;

  bool line_empty_ = true;
  bool after_cr_ = false;
};

// Calls `write_line` with each run of `line_size` bytes, and in the final block with the rest.
// Returns how many bytes that was.
template <class WriteLine>
size_t ForEachLineOf(size_t line_size, ByteView input, bool final, WriteLine write_line) {
  const size_t used = final ? input.size() : input.size() - input.size() % line_size;
  for (size_t at = 0; at < used; at += line_size)
    write_line(input.subspan(at, std::min(line_size, used - at)));
  return used;
}

}  // namespace tazmir
