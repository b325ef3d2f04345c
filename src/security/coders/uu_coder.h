#pragma once

#include "security/coders/base64_coder.h"

namespace tazmir {

// The line format of uuencode: "begin", lines that start with their byte count, a line of count
// zero, "end". Reading takes LF as well as CR LF, and a text without the first line.
class TVxCustomCoderUUE : public TVxCustomBase64Coder {
 public:
  // The pad is the character for zero.
  explicit TVxCustomCoderUUE(std::string_view alphabet)
      : TVxCustomBase64Coder(alphabet, alphabet.at(0)) {}

  // For the first line. The mode is written in decimal.
  std::string FileName;
  int FileMode = 0;

 private:
  size_t EncodeBlock(ByteView input, TBytes& output, bool final) override;
  size_t DecodeBlock(ByteView input, TBytes& output, bool final) override;
  void Reset() override { at_first_line_ = true; }
  TBytes GetHeader() const override;
  TBytes GetFooter() const override;

  void DecodeLine(std::string_view line, TBytes& output);

  bool at_first_line_ = true;
};

class TVxCoderUUE final : public TVxCustomCoderUUE {
 public:
  TVxCoderUUE()
      : TVxCustomCoderUUE(R"(`!"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_)") {}

 private:
  // Older encoders write a space for zero.
  int ValueOf(char c) const override { return c == ' ' ? 0 : TVxCustomCoderUUE::ValueOf(c); }
};

class TVxCoderXXE final : public TVxCustomCoderUUE {
 public:
  TVxCoderXXE()
      : TVxCustomCoderUUE("+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") {}
};

}  // namespace tazmir
