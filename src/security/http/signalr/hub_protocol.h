#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "security/base/buffers/sequence.h"
#include "security/http/signalr/hub_messages.h"

namespace tazmir {

class TStream;
struct TSerializedClass;

// For the code above this layer; nothing in it raises one.
class HubException : public Throwable<HubException> {
 public:
  using Throwable::Throwable;
};

enum class TVxTransferFormat { tfBinary, tfText };

[[nodiscard]] constexpr std::string_view ToString(TVxTransferFormat format) {
  return format == TVxTransferFormat::tfBinary ? "Binary" : "Text";
}

// What one JSON value is converted to. The class is that of a varSharedObject.
struct TExtTypeInfo {
  TVarType VarType = TVarType::varVariant;
  const TSerializedClass* ObjectClass = nullptr;
};

// Knows the types that the receiver of a message expects.
class IVxInvocationBinder {
 public:
  struct TParameters {
    std::vector<TExtTypeInfo> Types;
    bool PackedArguments = false;  // One array holds any number of arguments of the one type.
  };

  virtual ~IVxInvocationBinder() = default;

  // Nothing for an unknown target, whose message then has no arguments.
  [[nodiscard]] virtual std::optional<TParameters> GetParameterTypes(std::string_view target) = 0;
  [[nodiscard]] virtual TExtTypeInfo GetReturnType(std::string_view invocation_id) = 0;
  [[nodiscard]] virtual TExtTypeInfo GetStreamItemType(std::string_view invocation_id) = 0;
};

// The form of hub messages on the wire.
class TVxHubProtocol {
 public:
  virtual ~TVxHubProtocol() = default;

  [[nodiscard]] virtual std::string_view Name() const = 0;
  [[nodiscard]] virtual int32_t Version() const = 0;
  [[nodiscard]] virtual TVxTransferFormat TransferFormat() const = 0;
  [[nodiscard]] virtual bool IsVersionSupported(int32_t version) const = 0;

  // Takes one record off `input`, also when that is bad and raises. Null when none is complete, and
  // for one of an unknown type.
  [[nodiscard]] virtual std::unique_ptr<TVxHubMessage> TryParseMessage(
      TVxReadOnlySequence& input, IVxInvocationBinder& binder) const = 0;

  // The whole record. A message that cannot be sent raises InvalidOperationException.
  [[nodiscard]] virtual TBytes GetMessageBytes(const TVxHubMessage& message) const = 0;

  // Writes the whole record or nothing.
  void WriteMessage(const TVxHubMessage& message, TStream& output) const;
};

// It keeps no state, so it is safe across threads.
class TVxJsonHubProtocol final : public TVxHubProtocol {
 public:
  std::string_view Name() const override { return "json"; }
  int32_t Version() const override { return 1; }
  TVxTransferFormat TransferFormat() const override { return TVxTransferFormat::tfText; }
  bool IsVersionSupported(int32_t version) const override { return version == Version(); }

  std::unique_ptr<TVxHubMessage> TryParseMessage(TVxReadOnlySequence& input,
                                                 IVxInvocationBinder& binder) const override;
  TBytes GetMessageBytes(const TVxHubMessage& message) const override;
};

// The "type" member of a record.
enum class THubMessageType {
  kInvocation = 1,
  kStreamItem,
  kCompletion,
  kStreamInvocation,
  kCancelInvocation,
  kPing,
  kClose
};

}  // namespace tazmir
