#include "foundation/errors.h"
#include "runtime/class_name.h"
#include "runtime/format.h"
#include "runtime/utility.h"
#include "security/http/signalr/hub_protocol.h"
#include "security/http/signalr/records.h"
#include "security/json/object/object_serializer.h"
#include "security/json/text/text_writer.h"

namespace tazmir {
namespace {

using enum THubMessageType;

class THubWriter {
 public:
  TBytes Write(const TVxHubMessage& message) && {
    json_.WriteObjectBegin();
    const bool known = TryWrite<TVxInvocationMessage>(kInvocation, message) ||
                       TryWrite<TVxStreamItemMessage>(kStreamItem, message) ||
                       TryWrite<TVxCompletionMessage>(kCompletion, message) ||
                       TryWrite<TVxStreamInvocationMessage>(kStreamInvocation, message) ||
                       TryWrite<TVxCancelInvocationMessage>(kCancelInvocation, message) ||
                       TryWrite<TVxPingMessage>(kPing, message) ||
                       TryWrite<TVxCloseMessage>(kClose, message);
    if (!known)
      throw InvalidOperationException(
          Format("Unsupported message type: %s", ClassNameOf(typeid(message))));
    json_.WriteObjectEnd();

    TBytes record = json_.GetBytes();
    record.push_back(kRecordSeparator);
    return record;
  }

 private:
  template <class Message>
  bool TryWrite(THubMessageType type, const TVxHubMessage& message) {
    const auto* typed = dynamic_cast<const Message*>(&message);
    if (!typed) return false;
    Member("type", ToUnderlying(type));
    Members(*typed);
    return true;
  }

  void Members(const TVxPingMessage&) {}
  void Members(const TVxCloseMessage& message) { TextIfAny("error", message.Error); }

  void Members(const TVxHubInvocationMessage& message) {
    if (message.Headers.GetCount() > 0) {
      json_.WriteName("headers");
      json_.WriteObjectBegin();
      for (const TStrValueItem& header : message.Headers) Member(header.Key, header.Value);
      json_.WriteObjectEnd();
    }
    TextIfAny("invocationId", message.InvocationId);
  }

  void Members(const TVxHubMethodInvocationMessage& message) {
    Members(static_cast<const TVxHubInvocationMessage&>(message));
    Member("target", message.Target);
    json_.WriteName("arguments");
    if (message.PackedArguments) json_.WriteArrayBegin();
    Array(message.Arguments);
    if (message.PackedArguments) json_.WriteArrayEnd();
    if (message.StreamIds.empty()) return;
    json_.WriteName("streamIds");
    Array(message.StreamIds);
  }

  void Members(const TVxStreamItemMessage& message) {
    Members(static_cast<const TVxHubInvocationMessage&>(message));
    Member("item", message.Item);
  }

  void Members(const TVxCompletionMessage& message) {
    Members(static_cast<const TVxHubInvocationMessage&>(message));
    TextIfAny("error", message.Error);
    if (message.HasResult) Member("result", message.Result);
  }

  void Member(std::string_view name, const Variant& value) {
    json_.WriteName(name);
    TObjectSerializer::WriteVariant(json_, value);
  }

  void TextIfAny(std::string_view name, const std::string& text) {
    if (!text.empty()) Member(name, text);
  }

  void Array(const auto& items) {
    json_.WriteArrayBegin();
    for (const auto& item : items) {
      json_.WriteValueSeparator();
      TObjectSerializer::WriteVariant(json_, item);
    }
    json_.WriteArrayEnd();
  }

  TJSONTextWriter json_;
};

}  // namespace

void TVxHubProtocol::WriteMessage(const TVxHubMessage& message, TStream& output) const {
  output.WriteBuffer(GetMessageBytes(message));
}

TBytes TVxJsonHubProtocol::GetMessageBytes(const TVxHubMessage& message) const {
  return THubWriter().Write(message);
}

}  // namespace tazmir
