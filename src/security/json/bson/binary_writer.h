#pragma once

#include "security/json/writer.h"

namespace tazmir {

// Writes BSON 1.1. Binary subtype 2 gets no inner length, the options of a regular expression are
// not sorted, and dates are taken as they are, without a zone.
class TJSONBinaryWriter final : public TJSONStreamWriter {
 public:
  TJSONBinaryWriter() : TJSONStreamWriter(nullptr) {}
  explicit TJSONBinaryWriter(TStream& stream) : TJSONStreamWriter(&stream) {}

  // The bytes that the value takes, without type and name. Stores the Size of every object, array
  // and code with scope, which writing needs. Raises whatever writing the tree would raise.
  static int32_t CalcSize(TCRJSONValue& value);

  void WriteObjectBegin(int32_t size) override { WriteInt32(size); }
  void WriteObjectEnd() override { PutByte(0); }
  void WriteArrayBegin(int32_t size) override { WriteInt32(size); }
  void WriteArrayEnd() override { PutByte(0); }
  void WriteTag(const TCRJSONValue& value) override;
  void WriteElementIndex(size_t index) override;

  // A zero byte in a name or a pattern raises JSONException.
  void WriteAnsiString(std::string_view text, TJSONStringRole role) override;

  void WriteBoolean(bool value) override { PutByte(value ? 1 : 0); }
  // A text that is no number of that kind raises EConvertError.
  void WriteNumber(std::string_view text, TCRJSONTag kind) override;
  void WriteInt32(int32_t value) override;
  void WriteInt64(int64_t value, bool) override;
  void WriteDouble(double value) override;
  void WriteDecimal128(std::string_view text) override;
  void WriteDateTime(TUnixTimeMs value) override;
  void WriteObjectId(const TJSONOid& id) override { PutBytes(id); }
  void WriteTimestamp(int32_t t, int32_t i) override;
  void WriteBinary(ByteView data, int32_t subtype) override;
  void WriteJavaScopeCodeBegin(int32_t size) override { WriteInt32(size); }
  void WriteDBPointerId(const TJSONOid& id) override { PutBytes(id); }

 private:
  void PutBytes(ByteView bytes);
  void PutByte(uint8_t byte) { PutBytes({&byte, 1}); }
  template <std::integral T>
  void PutInteger(T value);
};

}  // namespace tazmir
