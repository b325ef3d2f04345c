#pragma once

#include "security/json/reader.h"
#include "security/json/text/parser.h"

namespace tazmir {

// Reads JSON text as UTF-8; BeginRead takes all of the input into memory.
//
// ReadTag consumes punctuation and null, and leaves a string, number or Boolean for its step. A
// bare word counts as a string. An object whose first key is an extended key, such as "$oid" or
// "$ref", is reported as that kind of value, with the key consumed.
//
//   reader.SetText(R"({"a":1})");
//   reader.BeginRead();
//   reader.ReadTag();            // jtObject
//   reader.ReadTag();            // jtString
//   reader.ReadString();         // "a"
//   reader.ReadNameSeparator();  // true
//   reader.ReadTag();            // jtNumber
class TJSONTextReader final : public TJSONStreamReader {
 public:
  void BeginRead() override;
  void EndRead() override;

  TCRJSONTag ReadTag() override;
  TCRJSONTag ConvertTag(TCRJSONTag) override { return ReadTag(); }

  // Makes the last lexeme the next one again.
  void Back() { parser_.Back(); }

  // Passes over the value that ReadTag has just reported, without checking it. The separator or
  // closer after it comes next.
  void SkipValue();

  [[nodiscard]] TEnumSet<TCRJSONTag> ArrayEndTags() const override {
    return {TCRJSONTag::jtArrayEnd};
  }
  [[nodiscard]] TEnumSet<TCRJSONTag> InvalidArrayTags() const override {
    return {TCRJSONTag::jtNone, TCRJSONTag::jtObjectEnd};
  }
  [[nodiscard]] int64_t GetPosition() const override {
    return start_ + static_cast<int64_t>(parser_.CurrPos());
  }

  bool ReadNameSeparator() override { return TryReadSymbol(':'); }
  bool ReadValueSeparator() override { return TryReadSymbol(','); }

  // Takes the next lexeme whatever it is.
  std::string_view ReadAnsiString(TJSONStringRole) override;
  // Digits with an optional sign, fraction and exponent, "+Inf" or "-Inf"; else "Invalid Number".
  Number ReadNumber() override;
  bool ReadBoolean() override;

  // No tag of this reader leads to these two; they raise.
  int32_t ReadInt32() override;
  double ReadDouble() override;

  int64_t ReadInt64() override;
  std::string ReadDecimal128() override;
  TUnixTimeMs ReadDateTime() override;
  TJSONOid ReadObjectId() override;
  Binary ReadBinary() override;
  void ReadUndefined() override;
  void ReadKey() override;
  int32_t ReadTimestampTime() override;
  int32_t ReadTimestampIncrement() override;
  TJSONOid ReadDBPointer() override;
  void ReadRegexOptionsName() override;
  void ReadRegexEnd() override;
  void ReadJavaScopeBegin() override;
  JavaCode ReadJavaCode() override;
  void ReadJavaCodeEnd() override;

 private:
  TCRJSONTag ScanTag();
  TCRJSONTag ScanSymbolTag(char symbol);
  std::string_view ContentOf(const TJSONLexeme& lexeme);
  bool TryReadSymbol(char symbol);

  // These raise the error of `form` when something else comes next.
  void ExpectSymbol(char symbol, TCRJSONTag form);
  std::string_view ExpectString(TCRJSONTag form);
  void ExpectKey(std::string_view key, TCRJSONTag form);

  TBytes input_;
  int64_t start_ = 0;
  TJSONParser parser_;
  std::string unescaped_;
};

}  // namespace tazmir
