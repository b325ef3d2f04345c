#include "security/http/signalr/handshake.h"

#include "foundation/errors.h"
#include "runtime/format.h"
#include "security/http/signalr/records.h"
#include "security/json/text/text_writer.h"

namespace tazmir {
namespace {

// Each of the two records is a text, if it has one, and a number.
void WriteRecord(TVxPipeWriter& output, std::string_view text_name,
                 std::optional<std::string_view> text, std::string_view number_name,
                 int32_t number) {
  TJSONTextWriter json;
  json.WriteObjectBegin();
  if (text) {
    json.WriteName(text_name);
    json.WriteString(*text);
  }
  json.WriteName(number_name);
  json.WriteInt32(number);
  json.WriteObjectEnd();
  output.Append(json.GetBytes());
  TVxTextMessageFormatter::WriteRecordSeparator(output);
}

}  // namespace

void TVxHandshakeProtocol::WriteRequestMessage(const TVxHandshakeRequestMessage& request,
                                               TVxPipeWriter& output) {
  WriteRecord(output, "protocol", request.Protocol, "version", request.Version);
}

void TVxHandshakeProtocol::WriteResponseMessage(const TVxHandshakeResponseMessage& response,
                                                TVxPipeWriter& output) {
  std::optional<std::string_view> error;
  if (!response.Error.empty()) error = response.Error;
  WriteRecord(output, "error", error, "minorVersion", response.MinorVersion);
}

std::optional<TVxHandshakeRequestMessage> TVxHandshakeProtocol::TryParseRequestMessage(
    TVxReadOnlySequence& input) {
  const auto record = TVxTextMessageParser::TryParseMessage(input);
  if (!record) return std::nullopt;

  TRecordReader reader(*record);
  const auto refuse = [&](const std::string& reason) {
    throw InvalidDataException(Format("%sMessage content: %s", reason, reader.Text()));
  };
  TVxHandshakeRequestMessage request("", -1);
  reader.ReadObject(
      [&](const std::string& name) {
        if (name == "protocol") request.Protocol = reader.ReadAsString(name);
        if (name == "version") request.Version = reader.ReadAsInt32(name);
        return name == "protocol" || name == "version";
      },
      [&](std::string_view token) {
        refuse(Format("Unexpected token '%s' when reading handshake request JSON. ", token));
      });
  if (request.Protocol.empty()) refuse(MissingProperty("protocol"));
  if (request.Version == -1) refuse(MissingProperty("version"));
  return request;
}

std::optional<TVxHandshakeResponseMessage> TVxHandshakeProtocol::TryParseResponseMessage(
    TVxReadOnlySequence& input) {
  const auto record = TVxTextMessageParser::TryParseMessage(input);
  if (!record) return std::nullopt;

  TRecordReader reader(*record);
  TVxHandshakeResponseMessage response(0);
  reader.ReadObject(
      [&](const std::string& name) {
        if (name == "type")
          throw InvalidDataException("Expected a handshake response from the server");
        if (name == "error") response.Error = reader.ReadAsString(name);
        if (name == "minorVersion") response.MinorVersion = reader.ReadAsInt32(name);
        return name == "error" || name == "minorVersion";
      },
      [](std::string_view token) {
        throw InvalidDataException(
            Format("Unexpected token '%s' when reading handshake response JSON", token));
      });
  return response;
}

}  // namespace tazmir
