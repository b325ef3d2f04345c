// The messages of the SignalR hub protocol. An empty id or error is an absent one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/value_list.h"
#include "runtime/variant.h"

namespace tazmir {

struct TVxHubMessage {
  virtual ~TVxHubMessage() = default;
};

// A message that belongs to one call.
struct TVxHubInvocationMessage : TVxHubMessage {
  explicit TVxHubInvocationMessage(std::string invocation_id)
      : InvocationId(std::move(invocation_id)) {}

  std::string InvocationId;
  TStrValueStringList Headers;
};

struct TVxHubMethodInvocationMessage : TVxHubInvocationMessage {
  // Raises ArgumentException without a target.
  TVxHubMethodInvocationMessage(std::string invocation_id, std::string target,
                                TVariantArray arguments, bool packed_arguments,
                                std::vector<std::string> stream_ids);

  const std::string Target;
  TVariantArray Arguments;
  const bool PackedArguments;  // They travel as one array inside the array of arguments.
  std::vector<std::string> StreamIds;

 protected:
  [[nodiscard]] std::string Describe(std::string_view kind) const;
};

struct TVxInvocationMessage final : TVxHubMethodInvocationMessage {
  TVxInvocationMessage(std::string invocation_id, std::string target, TVariantArray arguments,
                       bool packed_arguments = false, std::vector<std::string> stream_ids = {})
      : TVxHubMethodInvocationMessage(std::move(invocation_id), std::move(target),
                                      std::move(arguments), packed_arguments,
                                      std::move(stream_ids)) {}

  [[nodiscard]] std::string ToString() const { return Describe("InvocationMessage"); }
};

struct TVxStreamInvocationMessage final : TVxHubMethodInvocationMessage {
  TVxStreamInvocationMessage(std::string invocation_id, std::string target, TVariantArray arguments,
                             std::vector<std::string> stream_ids = {})
      : TVxHubMethodInvocationMessage(std::move(invocation_id), std::move(target),
                                      std::move(arguments),
                                      /*packed_arguments=*/false, std::move(stream_ids)) {}

  [[nodiscard]] std::string ToString() const { return Describe("StreamInvocation"); }
};

struct TVxStreamItemMessage final : TVxHubInvocationMessage {
  TVxStreamItemMessage(std::string invocation_id, Variant item)
      : TVxHubInvocationMessage(std::move(invocation_id)), Item(std::move(item)) {}

  [[nodiscard]] std::string ToString() const;

  Variant Item;
};

inline constexpr const char* kErrorAndResult =
    "Expected either \"Error\" or \"Result\" to be provided, but not both";

struct TVxCompletionMessage final : TVxHubInvocationMessage {
  // Raises ArgumentException for both an error and a result.
  TVxCompletionMessage(std::string invocation_id, std::string error, Variant result,
                       bool has_result);

  [[nodiscard]] static TVxCompletionMessage WithError(std::string id, std::string error) {
    return {std::move(id), std::move(error), {}, false};
  }
  [[nodiscard]] static TVxCompletionMessage WithResult(std::string id, Variant result) {
    return {std::move(id), {}, std::move(result), true};
  }
  [[nodiscard]] static TVxCompletionMessage Empty(std::string id) {
    return {std::move(id), {}, {}, false};
  }

  [[nodiscard]] std::string ToString() const;

  const std::string Error;
  const Variant Result;
  const bool HasResult;
};

struct TVxCancelInvocationMessage final : TVxHubInvocationMessage {
  using TVxHubInvocationMessage::TVxHubInvocationMessage;
};

struct TVxPingMessage final : TVxHubMessage {
  [[nodiscard]] static const TVxPingMessage& Instance();
};

struct TVxCloseMessage final : TVxHubMessage {
  explicit TVxCloseMessage(std::string error = {}) : Error(std::move(error)) {}

  std::string Error;
};

struct TVxHandshakeRequestMessage final : TVxHubMessage {
  TVxHandshakeRequestMessage(std::string protocol, int32_t version)
      : Protocol(std::move(protocol)), Version(version) {}

  std::string Protocol;
  int32_t Version;
};

struct TVxHandshakeResponseMessage final : TVxHubMessage {
  explicit TVxHandshakeResponseMessage(int32_t minor_version, std::string error = {})
      : MinorVersion(minor_version), Error(std::move(error)) {}

  int32_t MinorVersion;
  std::string Error;
};

// These two are never sent: they stand for a message whose values did not suit their receiver.
struct TVxInvocationBindingFailureMessage final : TVxHubInvocationMessage {
  TVxInvocationBindingFailureMessage(std::string invocation_id, std::string target,
                                     std::unique_ptr<Exception> failure)
      : TVxHubInvocationMessage(std::move(invocation_id)),
        Target(std::move(target)),
        BindingFailure(std::move(failure)) {}

  std::string Target;
  std::unique_ptr<Exception> BindingFailure;
};

struct TVxStreamBindingFailureMessage final : TVxHubMessage {
  TVxStreamBindingFailureMessage(std::string id, std::unique_ptr<Exception> failure)
      : Id(std::move(id)), BindingFailure(std::move(failure)) {}

  std::string Id;
  std::unique_ptr<Exception> BindingFailure;
};

// Whom to tell how a call goes. What a handler raises is dropped.
class TVxInvocationCaller {
 public:
  std::function<void(TVxInvocationCaller& sender, const Variant& item)> OnWriteItem;
  std::function<void(TVxInvocationCaller& sender, const Variant& result)> OnComplete;
  std::function<void(TVxInvocationCaller& sender, const Exception& error)> OnFail;

  void WriteItem(const Variant& item) noexcept { Notify(OnWriteItem, item); }
  void Complete(const Variant& result) noexcept { Notify(OnComplete, result); }
  void Fail(const Exception& error) noexcept { Notify(OnFail, error); }

 private:
  void Notify(const auto& handler, const auto& argument) noexcept {
    try {
      if (handler) handler(*this, argument);
    } catch (...) {
      // One caller's fault must not end the connection that all of them share.
    }
  }
};

}  // namespace tazmir
