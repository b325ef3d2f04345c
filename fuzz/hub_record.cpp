// Reads any bytes as SignalR records: as hub messages, and as both halves of the handshake.
#include "refusal.h"
#include "security/http/signalr/handshake.h"
#include "security/http/signalr/hub_protocol.h"

namespace tazmir {
namespace {

// Knows every name it is asked for, so parsing goes on to the arguments. The flag follows the
// length of the target: "ping" gives true and "add" gives false.
struct TBinder : IVxInvocationBinder {
  std::optional<TParameters> GetParameterTypes(std::string_view target) override {
    return TParameters{{{TVarType::varInteger}}, target.size() % 2 == 0};
  }
  TExtTypeInfo GetReturnType(std::string_view) override { return {TVarType::varString}; }
  TExtTypeInfo GetStreamItemType(std::string_view) override { return {TVarType::varDouble}; }
};

}  // namespace
}  // namespace tazmir

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  TVxPipe pipe;
  pipe.Writer().Append({data, size});
  // SignalR ends each record with this byte, so the pipe holds at least one finished record
  // whatever the input is.
  pipe.Writer().Append(AsBytes("\x1E"));
  pipe.Writer().Complete();
  const TVxReadOnlySequence all = pipe.Reader().Read().Buffer;

  TBinder binder;
  // Each parser gets its own mutable copy of the sequence, so all three start at the first byte.
  AllowRefusal<Exception>(
      [&, input = all]() mutable { (void)TVxJsonHubProtocol().TryParseMessage(input, binder); });
  AllowRefusal<Exception>(
      [input = all]() mutable { (void)TVxHandshakeProtocol::TryParseRequestMessage(input); });
  AllowRefusal<Exception>(
      [input = all]() mutable { (void)TVxHandshakeProtocol::TryParseResponseMessage(input); });
  return 0;
}
