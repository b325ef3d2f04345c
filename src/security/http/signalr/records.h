// SignalR's text framing: each record is one JSON object, ended by the record separator.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/stream.h"
#include "security/base/buffers/pipe.h"
#include "security/base/buffers/sequence.h"
#include "security/json/text/text_reader.h"

namespace tazmir {

inline constexpr uint8_t kRecordSeparator = 0x1E;

struct TVxTextMessageParser {
  // Takes the first record off `input`, if all of it is there. The separator is in neither.
  [[nodiscard]] static std::optional<TVxReadOnlySequence> TryParseMessage(
      TVxReadOnlySequence& input);
};

struct TVxTextMessageFormatter {
  static void WriteRecordSeparator(TVxPipeWriter& output) { output.Append({&kRecordSeparator, 1}); }
  static void WriteRecordSeparator(TStream& output) { output.WriteBuffer({&kRecordSeparator, 1}); }
};

// Reads the members of a record. What is JSON but not as expected raises InvalidDataException.
class TRecordReader {
 public:
  // Reads a member's value and gives true, or gives false to have it skipped.
  using TMemberReader = std::function<bool(const std::string& name)>;
  using TStrayTokenHandler = std::function<void(std::string_view token_name)>;

  explicit TRecordReader(const TVxReadOnlySequence& record);

  [[nodiscard]] std::string_view Text() const { return AsText(record_); }
  [[nodiscard]] TJSONTextReader& Json() { return json_; }

  // Reads up to the end of the record's object. A token that belongs to no member goes to `stray`,
  // and is passed over unless that raises.
  void ReadObject(const TMemberReader& read_member, const TStrayTokenHandler& stray);

  // After a jtString: the name, and the separator that follows it.
  [[nodiscard]] std::string ReadMemberName();

  // These read the next value, or its first token; `name` is for the message.
  [[nodiscard]] int32_t ReadAsInt32(std::string_view name);
  [[nodiscard]] std::string ReadAsString(std::string_view name);
  void Expect(TCRJSONTag tag, std::string_view name);

 private:
  TCRJSONTag CheckRead();

  TBytes record_;
  TJSONTextReader json_;
};

inline constexpr const char* kUnexpectedEnd = "Unexpected end when reading JSON";

[[noreturn]] void RaiseWrongType(std::string_view name, TCRJSONTag expected);

// The text of the failure for a missing member.
[[nodiscard]] std::string MissingProperty(std::string_view name);

}  // namespace tazmir
