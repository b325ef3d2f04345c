#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/enum_set.h"
#include "runtime/stream.h"
#include "security/json/string_role.h"
#include "security/json/value/scalars.h"

namespace tazmir {

// The steps of reading a document, the same for JSON text and BSON. ReadTag tells what comes next,
// and the step for that tag reads it. The grammar of objects and arrays is for the caller to check,
// as TJSONDeserializer does. Malformed values raise JSONException. Not thread-safe.
//
// A view that a step returns is valid until the next step. Steps that have nothing to read in one
// of the two forms do nothing by default.
class TCustomJSONReader {
 public:
  struct Number {
    std::string_view Text;
    TCRJSONTag Kind;  // jtInt32 for any integer, else jtDouble.
  };
  struct JavaCode {
    std::string Code;
    bool HasScope;  // An object follows, and then ReadJavaCodeEnd.
  };
  struct Binary {
    TBytes Data;
    int32_t Subtype;
  };

  virtual ~TCustomJSONReader() = default;

  // BeginRead comes first; without input it raises ArgumentException.
  virtual void BeginRead() = 0;
  virtual void EndRead() = 0;

  // jtNone stands for the end of the input and for anything that is no token.
  virtual TCRJSONTag ReadTag() = 0;
  [[nodiscard]] TCRJSONTag CurrentTag() const { return current_tag_; }

  // The tag of a member's value, given the tag that announced the member.
  virtual TCRJSONTag ConvertTag(TCRJSONTag member_tag) = 0;

  // Which tags end an array, and which must not occur in one.
  [[nodiscard]] virtual TEnumSet<TCRJSONTag> ArrayEndTags() const = 0;
  [[nodiscard]] virtual TEnumSet<TCRJSONTag> InvalidArrayTags() const = 0;

  // Offsets in the stream: where the last ReadTag began, and how far reading has come.
  [[nodiscard]] virtual TStream* Stream() const = 0;
  [[nodiscard]] int64_t GetTagPosition() const { return tag_position_; }
  [[nodiscard]] virtual int64_t GetPosition() const = 0;

  virtual int32_t ReadObjectSize() { return 0; }
  virtual int32_t ReadArraySize() { return 0; }
  virtual void ReadElementName() {}

  // Read nothing and give false when something else comes next.
  virtual bool ReadNameSeparator() { return true; }
  virtual bool ReadValueSeparator() { return true; }

  // Escapes are resolved. The bytes are not checked for being UTF-8.
  virtual std::string_view ReadAnsiString(TJSONStringRole role) = 0;
  std::u16string ReadWideString(TJSONStringRole role);
  std::string ReadString() { return std::string(ReadAnsiString(TJSONStringRole::kValue)); }

  virtual Number ReadNumber() = 0;
  virtual bool ReadBoolean() = 0;

  // In the text form these follow the name separator of an extended form. The last step of a value
  // also reads its closing brace.
  virtual int32_t ReadInt32() = 0;
  virtual int64_t ReadInt64() = 0;
  virtual double ReadDouble() = 0;
  virtual std::string ReadDecimal128() = 0;
  virtual TUnixTimeMs ReadDateTime() = 0;
  virtual TJSONOid ReadObjectId() = 0;
  virtual Binary ReadBinary() = 0;
  virtual void ReadUndefined() {}
  virtual void ReadKey() {}
  virtual int32_t ReadTimestampTime() = 0;
  virtual int32_t ReadTimestampIncrement() = 0;
  virtual TJSONOid ReadDBPointer() = 0;
  virtual void ReadRegexOptionsName() {}
  virtual void ReadRegexEnd() {}

  // ReadJavaScopeBegin answers jtJavaScopeCode. ReadJavaCode reads its name separator itself.
  virtual void ReadJavaScopeBegin() = 0;
  virtual JavaCode ReadJavaCode() = 0;
  virtual void ReadJavaCodeEnd() = 0;

 protected:
  TCRJSONTag current_tag_ = TCRJSONTag::jtNone;
  int64_t tag_position_ = 0;
};

// A reader whose input is a caller's stream, or a copy of a text or of bytes.
class TJSONStreamReader : public TCustomJSONReader {
 public:
  TJSONStreamReader() = default;
  TJSONStreamReader(const TJSONStreamReader&) = delete;
  TJSONStreamReader& operator=(const TJSONStreamReader&) = delete;

  // Reading starts at the stream's position. The text reader takes `count` bytes at most, or all
  // that are left. The stream is not owned. New input ends any reading under way.
  void SetStream(TStream& stream, std::optional<size_t> count = std::nullopt);
  void SetText(std::string_view text) { SetBytes(AsBytes(text)); }
  void SetBytes(ByteView bytes);

  // The caller's stream; null for a text or bytes.
  [[nodiscard]] TStream* Stream() const override {
    return stream_ == &own_stream_ ? nullptr : stream_;
  }

 protected:
  // Starts over at the stream's position, which it returns.
  int64_t Restart();

  // Appends the next `count` bytes, or as many as there are. Memory grows only as bytes arrive.
  void Load(size_t count, TBytes& buffer);

  // All that SetStream allows. The view may be of `buffer`.
  [[nodiscard]] ByteView LoadAll(TBytes& buffer);

 private:
  TStream* stream_ = nullptr;
  std::optional<size_t> count_;
  TMemoryStream own_stream_;
};

}  // namespace tazmir
