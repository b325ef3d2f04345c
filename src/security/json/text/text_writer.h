#pragma once

#include <string>
#include <utility>
#include <vector>

#include "security/json/writer.h"

namespace tazmir {

// Nodes under their paths.
using TJSONIndex = std::vector<std::pair<std::string, TCRJSONValue*>>;

// Writes compact JSON text as UTF-8. A value that only BSON has becomes an object with "$" keys,
// such as {"$numberLong":"5"}.
//
// Every step goes to the stream at once, except that a comma waits for the item after it. The
// stream need not seek. Without a stream, the writer keeps the text itself.
class TJSONTextWriter final : public TJSONStreamWriter {
 public:
  TJSONTextWriter() : TJSONStreamWriter(nullptr) {}
  explicit TJSONTextWriter(TStream& stream) : TJSONStreamWriter(&stream) {}

  // All of the output; of a stream, its whole content.
  [[nodiscard]] std::string GetText() const&;
  [[nodiscard]] std::string GetText() &&;
  [[nodiscard]] TBytes GetBytes() const { return ToBytes(GetText()); }

  // Estimates the length of each node's text, stores it as the node's Size and returns the root's.
  // Every node that has a path is added to `index`, after its children.
  static int32_t CalcSize(TCRJSONValue& value, TJSONIndex* index = nullptr);

  void Reset() override;

  void WriteObjectBegin(int32_t = 0) override { Open("{"); }
  void WriteObjectEnd() override { Close("}"); }
  void WriteArrayBegin(int32_t = 0) override { Open("["); }
  void WriteArrayEnd() override { Close("]"); }
  void WriteValueSeparator() override;
  void WriteNameSeparator() override { Put(":"); }
  void WriteQuote() override { Put("\""); }

  void WriteAnsiString(std::string_view text, TJSONStringRole role) override;

  // Write without quotation marks; unless escaped, the text goes out unchecked.
  void WriteRawText(std::string_view text, bool escape = false);
  void WriteWideRawText(std::u16string_view text) { Put(ToUtf8(text)); }

  void WriteNull() override { Put("null"); }
  void WriteUndefined() override;
  void WriteMinKey() override;
  void WriteMaxKey() override;
  void WriteBoolean(bool value) override { Put(value ? "true" : "false"); }
  void WriteNumber(std::string_view text, TCRJSONTag) override { Put(text); }
  void WriteInt32(int32_t value) override;
  void WriteInt64(int64_t value, bool extended) override;
  // 15 significant digits. "Nan", "+Inf" and "-Inf" are written although they are not JSON.
  void WriteDouble(double value) override;
  void WriteDecimal128(std::string_view text) override;
  // Without a zone. Raises JSONException outside the years 1 to 9999.
  void WriteDateTime(TUnixTimeMs value) override;
  void WriteObjectId(const TJSONOid& id) override;
  void WriteTimestamp(int32_t t, int32_t i) override;
  void WriteBinary(ByteView data, int32_t subtype) override;

  void WriteJavaCodeBegin() override;
  void WriteJavaScopeName() override;
  void WriteJavaCodeEnd() override { WriteObjectEnd(); }
  void WriteRegexBegin() override;
  void WriteRegexOptionsName() override { WriteName("$options"); }
  void WriteRegexEnd() override { WriteObjectEnd(); }
  void WriteDBPointerBegin() override;
  void WriteDBPointerIdName() override { WriteName("$id"); }
  void WriteDBPointerId(const TJSONOid& id) override;
  void WriteDBPointerEnd() override { WriteObjectEnd(); }

 private:
  enum class State { kAfterItem, kAfterOpener, kCommaHeld };

  void Open(std::string_view opener);
  void Close(std::string_view closer);
  void OpenExtended(TCRJSONTag form);
  void PutExtendedString(TCRJSONTag form, std::string_view text);
  void PutExtendedLiteral(TCRJSONTag form, std::string_view literal);
  void PutQuoted(std::string_view text, bool escape_slash = false);
  void Put(std::string_view token);
  void BeginToken();
  void EndToken();

  std::string text_;  // The whole output, or with a stream just the token being made.
  State state_ = State::kAfterItem;
};

}  // namespace tazmir
