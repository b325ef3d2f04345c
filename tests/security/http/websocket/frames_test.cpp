/*
 * Checks the WebSocket frame writer and reader on bytes in memory, without a connection. Frames
 * from the writer are unmasked by a small parser here that plays the server. The reader gets its
 * bytes through Feed, which copies them into the space the reader offers, commits them and drains
 * the completed frames. A reader remembers partial frames and open messages between calls, so
 * unrelated cases need a new one.
 */
#include "security/http/websocket/frames.h"

#include <gtest/gtest.h>

#include "security/crypto/bytes/random.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using enum TVxWebSocketFrameType;

// Unmasks a client frame the way a server does.
struct ParsedFrame {
  uint8_t first;
  size_t header_size;
  TBytes payload;
};

ParsedFrame ParseClientFrame(ByteView frame) {
  EXPECT_TRUE(frame[1] & 0x80) << "unmasked";
  size_t length = frame[1] & 0x7F;
  size_t at = 2;
  // Up to 125 the length stands in the second byte itself; 126 means that two bytes of length
  // follow, and 127 that eight do, high byte first.
  if (length >= 126) {
    const size_t size = length == 126 ? 2 : 8;
    length = 0;
    for (size_t i = 0; i < size; ++i) length = length << 8 | frame[at + i];
    at += size;
  }
  const ByteView key = frame.subspan(at, 4);
  at += 4;
  EXPECT_EQ(frame.size(), at + length);
  TBytes payload(length);
  // The four key bytes repeat over the payload, and a second XOR with the same key restores the
  // original.
  for (size_t i = 0; i < length; ++i) payload[i] = frame[at + i] ^ key[i % 4];
  return {frame[0], at, payload};
}

TEST(WebSocketFrames, TheLengthTakesTheShortestFormAndThePayloadIsMasked) {
  struct Case {
    size_t length;
    size_t header_size;
  };
  TWebSocketFrameWriter writer;
  // The lengths sit on both sides of each change of form. A header is 2 bytes plus the 4 of the
  // key, so 6; the longer lengths add 2 or 8, which gives 8 or 14.
  for (const Case c : {Case{0, 6}, {1, 6}, {125, 6}, {126, 8}, {65535, 8}, {65536, 14}}) {
    TBytes payload(c.length);
    for (size_t i = 0; i < c.length; ++i) payload[i] = static_cast<uint8_t>(i * 7);
    const ParsedFrame frame =
        ParseClientFrame(writer.Build(payload, ftBinary, true, DefaultRandom()));
    // 0x82 is the final bit 0x80 with the binary type 2.
    EXPECT_EQ(frame.first, 0x82) << c.length;
    EXPECT_EQ(frame.header_size, c.header_size) << c.length;
    EXPECT_EQ(frame.payload, payload) << c.length;
  }
  // Four zero bytes stand before the 32-bit length.
  const ByteView big = writer.Build(TBytes(65536), ftText, false, DefaultRandom());
  // 0xFF is the mask bit 0x80 with the marker 127, and the eight bytes after it spell 65536.
  EXPECT_EQ(ToBytes(big.subspan(1, 9)), (TBytes{0xFF, 0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(big[0], 0x01);
}

// Feeds `bytes` to a reader and takes the frames out as they complete.
std::vector<TWebSocketFrame> Feed(TWebSocketFrameReader& reader, ByteView bytes) {
  std::vector<TWebSocketFrame> frames;
  while (!bytes.empty()) {
    const ByteSpan space = reader.Space();
    // The reader may offer less room than there are bytes left, so the input goes in by pieces.
    // The loop relies on Space never being empty here, or it would not end.
    const size_t count = std::min(space.size(), bytes.size());
    std::copy_n(bytes.begin(), count, space.begin());
    reader.Commit(count);
    bytes = bytes.subspan(count);
    while (std::optional<TWebSocketFrame> frame = reader.ReadFrame()) {
      frames.push_back(std::move(*frame));
    }
  }
  return frames;
}

TEST(WebSocketFrames, AFrameCountsOnlyOnceAllOfItHasCome) {
  // The bytes 0x01 0x00 after the marker 126 give a length of 256, so the frame is 260 bytes long:
  // 3, then 100, then the last 157 are fed.
  TBytes frame = {0x81, 126, 0x01, 0x00};
  frame.resize(4 + 256, 'x');
  TWebSocketFrameReader reader;
  // Split inside the extended length, then inside the payload.
  EXPECT_TRUE(Feed(reader, ByteView(frame).first(3)).empty());
  EXPECT_EQ(reader.BufferedCount(), 3u);
  EXPECT_TRUE(Feed(reader, ByteView(frame).subspan(3, 100)).empty());
  const std::vector<TWebSocketFrame> frames = Feed(reader, ByteView(frame).subspan(103));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Type, ftText);
  EXPECT_TRUE(frames[0].Fin);
  EXPECT_EQ(frames[0].Payload, TBytes(256, 'x'));
  EXPECT_EQ(reader.BufferedCount(), 0u);
}

TEST(WebSocketFrames, ControlFramesMayComeBetweenFragments) {
  // In order: text "a" left open, an empty ping, a pong with "p", the continuation "b" that ends
  // the text, and an empty binary message.
  const TBytes stream = {0x01, 1, 'a', 0x89, 0, 0x8A, 1, 'p', 0x80, 1, 'b', 0x82, 0};
  TWebSocketFrameReader reader;
  const std::vector<TWebSocketFrame> frames = Feed(reader, stream);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[1].Type, ftPing);
  EXPECT_EQ(frames[2].Payload, TBytes{'p'});
  EXPECT_EQ(frames[3].Type, ftContinue);
  EXPECT_TRUE(frames[3].Fin);
  EXPECT_EQ(frames[4].Type, ftBinary);
}

TEST(WebSocketFrames, FramesThatNoServerMaySendAreRefused) {
  struct Case {
    TBytes bytes;
    const char* error;
  };
  const char* kType = "Protocol error: frame type is invalid";
  const char* kLength = "Protocol error: message length is invalid";
  // The first bad length is 2^31, one more than a signed 32-bit number holds. The second is 2^32,
  // whose low half is zero and would pass for an empty frame if the high half were ignored.
  const Case cases[] = {
      {{0x83, 0}, kType},
      {{0x8B, 0}, kType},
      {{0x80, 0}, kType},                     // A continuation of nothing.
      {{0x01, 1, 'a', 0x81, 1, 'b'}, kType},  // A new message inside one.
      {{0x81, 0x81, 1, 2, 3, 4, 'a'}, "The client detects a masked frame from the server"},
      {{0x82, 127, 0, 0, 0, 0, 0x80, 0, 0, 0}, kLength},
      {{0x82, 127, 0, 0, 0, 1, 0, 0, 0, 0}, kLength},
  };
  for (const Case& c : cases) {
    TWebSocketFrameReader reader;
    EXPECT_RAISES(Feed(reader, c.bytes), WebSocketException, c.error);
  }
}

TEST(WebSocketFrames, AnAnnouncedLengthIsNotAllocatedBeforeItsBytesCome) {
  TWebSocketFrameReader reader;
  // Announces 2147483647 bytes, one below the length refused above, and sends none of them.
  const TBytes head = {0x82, 127, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(Feed(reader, head).empty());
  EXPECT_LE(reader.Space().size(), 4096u);
}

}  // namespace
}  // namespace tazmir
