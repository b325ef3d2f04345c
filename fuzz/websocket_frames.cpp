// What a server sends after the opening handshake: frames of any length form, split anywhere. The
// first byte of the input chooses the size of the pieces in which the rest arrives.
//
// The reader must give the same frames, or the same refusal, whatever the pieces, and must hold
// no more than what has come plus one step of its buffer.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "security/http/websocket/frames.h"

using namespace tazmir;

namespace {

struct TOutcome {
  std::vector<TWebSocketFrame> frames;
  std::string refusal;
  size_t left = 0;  // Bytes of an unfinished frame.
};

bool Same(const TWebSocketFrame& a, const TWebSocketFrame& b) {
  return a.Type == b.Type && a.Fin == b.Fin && a.Payload == b.Payload;
}

TOutcome ReadInPieces(ByteView input, size_t piece) {
  TOutcome outcome;
  TWebSocketFrameReader reader;
  size_t fed = 0;
  size_t parsed = 0;
  try {
    while (fed < input.size()) {
      const ByteSpan space = reader.Space();
      if (space.empty()) std::abort();
      const size_t count = std::min({space.size(), piece, input.size() - fed});
      CopyBytes(input.subspan(fed, count), space.data());
      reader.Commit(count);
      fed += count;
      // Room is made 2048 bytes at a time, never for what a header only announces.
      if (reader.Space().size() > fed + 2048) std::abort();
      while (std::optional<TWebSocketFrame> frame = reader.ReadFrame()) {
        if (frame->Payload.size() > kMaxFramePayload) std::abort();
        parsed += 2 + frame->Payload.size();  // A frame takes two bytes besides its payload.
        outcome.frames.push_back(std::move(*frame));
      }
      if (parsed + reader.BufferedCount() > fed) std::abort();
    }
    outcome.left = reader.BufferedCount();
  } catch (const WebSocketException& error) {
    outcome.refusal = error.Message();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const ByteView input = ByteView(data, size).subspan(1);
  const TOutcome whole = ReadInPieces(input, input.size() + 1);
  const TOutcome pieces = ReadInPieces(input, size_t{1} + (data[0] & 0x3F));
  if (whole.refusal != pieces.refusal) std::abort();
  if (!whole.refusal.empty()) return 0;
  if (!std::ranges::equal(whole.frames, pieces.frames, Same) || whole.left != pieces.left) {
    std::abort();
  }
  return 0;
}
