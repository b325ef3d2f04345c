#pragma once

#include <string_view>

#include "runtime/stream.h"
#include "runtime/utf.h"
#include "security/json/string_role.h"
#include "security/json/value/scalars.h"

namespace tazmir {

// The steps of writing a document, the same for JSON text and BSON. The caller keeps to the
// grammar; TJSONSerializer shows the order. Not thread-safe.
//
// Steps that leave no trace in one of the two forms do nothing by default.
class TCustomJSONWriter {
 public:
  virtual ~TCustomJSONWriter() = default;

  // Empties the output.
  virtual void Reset() = 0;

  // `size` is that of the node after TJSONBinaryWriter::CalcSize; only BSON needs it.
  virtual void WriteObjectBegin(int32_t size = 0) = 0;
  virtual void WriteObjectEnd() = 0;
  virtual void WriteArrayBegin(int32_t size = 0) = 0;
  virtual void WriteArrayEnd() = 0;

  // May be called before or after every item: a separator that separates nothing is left out.
  virtual void WriteValueSeparator() {}
  virtual void WriteNameSeparator() {}
  virtual void WriteQuote() {}
  virtual void WriteTag(const TCRJSONValue& /*value*/) {}
  virtual void WriteElementIndex(size_t /*index*/) {}

  virtual void WriteAnsiString(std::string_view text, TJSONStringRole role) = 0;
  void WriteWideString(std::u16string_view text, TJSONStringRole role) {
    WriteAnsiString(ToUtf8(text), role);
  }
  void WriteString(std::string_view text) { WriteAnsiString(text, TJSONStringRole::kValue); }

  // Starts a member: the value separator, the name and the name separator.
  void WriteName(std::string_view name) {
    WriteValueSeparator();
    WriteAnsiString(name, TJSONStringRole::kName);
    WriteNameSeparator();
  }

  virtual void WriteNull() {}
  virtual void WriteUndefined() {}
  virtual void WriteMinKey() {}
  virtual void WriteMaxKey() {}
  virtual void WriteBoolean(bool value) = 0;
  virtual void WriteNumber(std::string_view text, TCRJSONTag kind) = 0;
  virtual void WriteInt32(int32_t value) = 0;
  // In the text form, `extended` chooses "$numberLong" over bare digits.
  virtual void WriteInt64(int64_t value, bool extended) = 0;
  virtual void WriteDouble(double value) = 0;
  virtual void WriteDecimal128(std::string_view text) = 0;
  virtual void WriteDateTime(TUnixTimeMs value) = 0;
  virtual void WriteObjectId(const TJSONOid& id) = 0;
  virtual void WriteTimestamp(int32_t t, int32_t i) = 0;
  virtual void WriteBinary(ByteView data, int32_t subtype) = 0;

  // The frames around the parts of code, regular expressions and DB pointers.
  virtual void WriteJavaScopeCodeBegin(int32_t /*size*/) {}
  virtual void WriteJavaCodeBegin() {}
  virtual void WriteJavaScopeName() {}
  virtual void WriteJavaCodeEnd() {}
  virtual void WriteRegexBegin() {}
  virtual void WriteRegexOptionsName() {}
  virtual void WriteRegexEnd() {}
  virtual void WriteDBPointerBegin() {}
  virtual void WriteDBPointerIdName() {}
  virtual void WriteDBPointerId(const TJSONOid& id) = 0;
  virtual void WriteDBPointerEnd() {}

  void WriteRegex(std::string_view pattern, std::string_view options) {
    WriteRegexBegin();
    WriteAnsiString(pattern, TJSONStringRole::kPattern);
    WriteValueSeparator();
    WriteRegexOptionsName();
    WriteAnsiString(options, TJSONStringRole::kPattern);
    WriteRegexEnd();
  }
};

// A writer whose output goes straight to a stream, at its position. It does not own the stream.
class TJSONStreamWriter : public TCustomJSONWriter {
 public:
  explicit TJSONStreamWriter(TStream* stream) : stream_(stream) {}

  [[nodiscard]] TStream* Stream() const { return stream_; }
  void SetStream(TStream* stream) { stream_ = stream; }

  void Reset() override {
    TAZMIR_CHECK(stream_);
    stream_->SetSize(0);
    stream_->SetPosition(0);
  }

 private:
  TStream* stream_;
};

}  // namespace tazmir
