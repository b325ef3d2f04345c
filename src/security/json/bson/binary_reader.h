#pragma once

#include "security/json/bson/cursor.h"
#include "security/json/reader.h"

namespace tazmir {

// Reads one BSON document for each BeginRead, and leaves the stream just after it.
//
// The first tag is always jtObject. The end of a document or an array is jtObjectEnd, and a symbol
// is jtNone. A length that does not fit its content raises JSONException "Invalid Object".
class TJSONBinaryReader final : public TJSONStreamReader {
 public:
  void BeginRead() override;
  void EndRead() override;

  TCRJSONTag ReadTag() override;
  TCRJSONTag ConvertTag(TCRJSONTag member_tag) override { return member_tag; }

  [[nodiscard]] TEnumSet<TCRJSONTag> ArrayEndTags() const override {
    return {TCRJSONTag::jtObjectEnd, TCRJSONTag::jtArrayEnd};
  }
  [[nodiscard]] TEnumSet<TCRJSONTag> InvalidArrayTags() const override {
    return {TCRJSONTag::jtNone};
  }
  [[nodiscard]] int64_t GetPosition() const override {
    return start_ + static_cast<int64_t>(cursor_.Offset());
  }

  int32_t ReadObjectSize() override { return cursor_.Enter(); }
  int32_t ReadArraySize() override { return cursor_.Enter(); }
  void ReadElementName() override { cursor_.TakeZeroTerminated(); }

  std::string_view ReadAnsiString(TJSONStringRole role) override;
  // No tag of this reader leads here; it raises.
  Number ReadNumber() override { throw EAbstractError(); }
  bool ReadBoolean() override { return cursor_.Take<uint8_t>() == 1; }
  int32_t ReadInt32() override { return cursor_.Take<int32_t>(); }
  int64_t ReadInt64() override { return cursor_.Take<int64_t>(); }
  double ReadDouble() override { return cursor_.Take<double>(); }
  std::string ReadDecimal128() override;
  TUnixTimeMs ReadDateTime() override { return {ReadInt64()}; }
  TJSONOid ReadObjectId() override { return cursor_.Take<TJSONOid>(); }
  Binary ReadBinary() override;
  int32_t ReadTimestampTime() override;
  int32_t ReadTimestampIncrement() override;
  TJSONOid ReadDBPointer() override { return ReadObjectId(); }
  void ReadJavaScopeBegin() override { cursor_.Enter(); }
  JavaCode ReadJavaCode() override { return {ReadString(), false}; }
  void ReadJavaCodeEnd() override { cursor_.Leave(); }

 private:
  TBytes document_;
  TBsonCursor cursor_;
  int64_t start_ = 0;
  bool started_ = false;
};

}  // namespace tazmir
