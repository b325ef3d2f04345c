#pragma once

#include <optional>

#include "security/base/buffers/pipe.h"
#include "security/base/buffers/sequence.h"
#include "security/http/signalr/hub_messages.h"

namespace tazmir {

// The first record in each direction, by which the two sides agree on a hub protocol.
struct TVxHandshakeProtocol {
  // They do not flush the pipe.
  static void WriteRequestMessage(const TVxHandshakeRequestMessage& request, TVxPipeWriter& output);
  static void WriteResponseMessage(const TVxHandshakeResponseMessage& response,
                                   TVxPipeWriter& output);

  // Nothing while the record is not complete. A bad one is taken off `input` too, and raises.
  [[nodiscard]] static std::optional<TVxHandshakeRequestMessage> TryParseRequestMessage(
      TVxReadOnlySequence& input);
  [[nodiscard]] static std::optional<TVxHandshakeResponseMessage> TryParseResponseMessage(
      TVxReadOnlySequence& input);
};

}  // namespace tazmir
