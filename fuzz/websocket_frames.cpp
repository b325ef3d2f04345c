// The frames that a WebSocket server sends, arriving in pieces. The first byte of the input sets
// the size of the pieces.

#include <algorithm>
#include <cstdlib>

#include "security/http/websocket/frames.h"

using namespace tazmir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = size_t{1} + data[0];
  ByteView input(data + 1, size - 1);
  TWebSocketFrameReader reader;
  size_t arrived = 0;
  size_t parsed = 0;
  try {
    while (!input.empty()) {
      const ByteSpan space = reader.Space();
      const size_t count = std::min({piece, space.size(), input.size()});
      if (count == 0) std::abort();
      CopyBytes(input.first(count), space.data());
      reader.Commit(count);
      input = input.subspan(count);
      arrived += count;
      // A frame takes at least two bytes besides its payload.
      while (const std::optional<TWebSocketFrame> frame = reader.ReadFrame()) {
        parsed += frame->Payload.size() + 2;
      }
      if (parsed + reader.BufferedCount() > arrived) std::abort();
    }
  } catch (const WebSocketException&) {
    // A frame that no server may send.
  }
  return 0;
}
