#include "security/http/signalr/hub_messages.h"

#include "foundation/errors.h"
#include "runtime/format.h"

namespace tazmir {
namespace {

std::string TextOf(const Variant& value) {
  return value.IsEmptyOrNull() ? "<null>" : value.TryTo<std::string>().value_or("<object>");
}

template <class Items>
std::string Joined(const Items& items) {
  std::string text;
  for (const char* separator = ""; const auto& item : items) {
    text += std::exchange(separator, ", ") + TextOf(item);
  }
  return text;
}

}  // namespace

TVxHubMethodInvocationMessage::TVxHubMethodInvocationMessage(std::string invocation_id,
                                                             std::string target,
                                                             TVariantArray arguments,
                                                             bool packed_arguments,
                                                             std::vector<std::string> stream_ids)
    : TVxHubInvocationMessage(std::move(invocation_id)),
      Target(std::move(target)),
      Arguments(std::move(arguments)),
      PackedArguments(packed_arguments),
      StreamIds(std::move(stream_ids)) {
  if (Target.empty()) throw ArgumentException("Target");
}

std::string TVxHubMethodInvocationMessage::Describe(std::string_view kind) const {
  return Format(R"(%s { InvocationId: "%s", Target: "%s", Arguments: [ %s ], StreamIds: [ %s ] })",
                kind, InvocationId, Target, Joined(Arguments), Joined(StreamIds));
}

std::string TVxStreamItemMessage::ToString() const {
  return Format(R"(StreamItem { InvocationId: "%s", Item: %s })", InvocationId, TextOf(Item));
}

TVxCompletionMessage::TVxCompletionMessage(std::string invocation_id, std::string error,
                                           Variant result, bool has_result)
    : TVxHubInvocationMessage(std::move(invocation_id)),
      Error(std::move(error)),
      Result(std::move(result)),
      HasResult(has_result) {
  if (!Error.empty() && HasResult) throw ArgumentException(kErrorAndResult);
}

std::string TVxCompletionMessage::ToString() const {
  return Format(R"(Completion { InvocationId: "%s", Error: %s%s })", InvocationId,
                Error.empty() ? "<null>" : '"' + Error + '"',
                HasResult ? ", Result: " + TextOf(Result) : "");
}

const TVxPingMessage& TVxPingMessage::Instance() {
  static const TVxPingMessage ping;
  return ping;
}

}  // namespace tazmir
