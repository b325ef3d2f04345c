#pragma once

#include "security/coders/base64_coder.h"

namespace tazmir {

// The alphabet and framing of BinHex 4.0 around a layout of its own: unlike in RFC 1741, lengths
// and CRCs are little-endian and only the data is run-length coded. Reading does not verify the
// CRCs. A stream is held in memory as a whole.
class TVxBinHex4Coder final : public TVxCustomBase64Coder {
 public:
  TVxBinHex4Coder();

  std::string FileName;  // Required for encoding.

  [[nodiscard]] static uint16_t ComputeCRC(ByteView data);

 private:
  size_t EncodeBlock(ByteView input, TBytes& output, bool final) override;
  size_t DecodeBlock(ByteView input, TBytes& output, bool final) override;

  TBytes Pack(ByteView data) const;
  static void Unpack(ByteView file, TBytes& output);
};

}  // namespace tazmir
