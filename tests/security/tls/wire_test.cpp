// The writer of handshake fields, and the host names that certificate names stand for.
#include <gtest/gtest.h>

#include "security/base/error.h"
#include "security/tls/verify/host_name.h"
#include "security/tls/wire/message.h"

namespace tazmir {
namespace {

// The position that Reserve returns counts from the start of the message, header included, and not
// from the start of the body.
TEST(HandshakeMessage, ReserveAppendsZerosThatCanBeFilledLater) {
  THandshakeMessage message(TVxHandshakeType::htClientHello);
  message.WriteInt8(0xFF);
  const size_t position = message.Reserve(3);
  EXPECT_EQ(position, kHandshakeHeaderSize + 1);
  message.WriteInt8(0xEE);
  ASSERT_EQ(message.Size(), kHandshakeHeaderSize + 5);
  EXPECT_EQ(TBytes(message.Body().begin(), message.Body().end()), (TBytes{0xFF, 0, 0, 0, 0xEE}));

  // The value is written big-endian over the three reserved zeros and leaves the bytes on both
  // sides, 0xFF and 0xEE, as they were.
  message.WriteIntAt(3, 0x123456, position);
  const ByteSpan whole = message.Complete();
  // Complete fills in the header: type 1 for a ClientHello, then the body's length, 5, in three
  // bytes.
  EXPECT_EQ(TBytes(whole.begin(), whole.end()), (TBytes{1, 0, 0, 5, 0xFF, 0x12, 0x34, 0x56, 0xEE}));
}

// A field must lie wholly within what was written, and the value must fit it.
TEST(HandshakeMessage, WriteIntAtRefusesAFieldThatDoesNotFit) {
  THandshakeMessage message(TVxHandshakeType::htClientHello);
  const size_t position = message.Reserve(2);
  const size_t end = message.Size();
  struct Case {
    size_t size;
    uint64_t value;
    size_t position;
  };
  // Only two bytes were reserved. The first three fields run past the end: by starting one byte
  // late, by being one byte too long, or by starting at the end itself. The last two lie inside,
  // but 0x10000 does not fit two bytes, nor 0x100 one.
  for (const Case& bad : {Case{2, 0, end - 1}, Case{3, 0, position}, Case{2, 0, end},
                          Case{2, 0x10000, position}, Case{1, 0x100, position}}) {
    EXPECT_THROW(message.WriteIntAt(bad.size, bad.value, bad.position), EVxError)
        << bad.size << " " << bad.value << " " << bad.position;
  }
  // A refused write must not have grown the message. The largest value that two bytes hold,
  // 0xFFFF, is then accepted at the same place.
  EXPECT_EQ(message.Size(), end);
  message.WriteIntAt(2, 0xFFFF, position);
  EXPECT_EQ(message.Body()[0], 0xFF);
  EXPECT_EQ(message.Body()[1], 0xFF);
}

TEST(HostName, OnlyAStarInTheFirstLabelIsAWildcard) {
  struct Case {
    const char* host;
    const char* name;
    bool matches;
  };
  // The host is what the client asked for and the name is the certificate's. Case and a single
  // final dot do not count, but empty labels and addresses never match. A star stands for part or
  // all of the first label, not across a dot, and only with at least two labels after it; if the
  // host's first label is an international one, the star must be that whole label. Question marks
  // and brackets are plain characters.
  const Case cases[] = {
      {"www.example.com", "www.example.com", true},
      {"WWW.Example.COM", "www.example.com", true},
      {"www.example.com.", "www.example.com", true},
      {"www.example.com..", "www.example.com", false},
      {"www..example.com", "www..example.com", false},
      {".example.com", ".example.com", false},
      {"", "", false},
      {" www.example.com", "www.example.com", false},
      {"www.example.com", "*.example.com", true},
      {"a.b.example.com", "*.example.com", false},
      {"example.com", "*.example.com", false},
      {".example.com", "*.example.com", false},
      {"www.example.com", "w*.example.com", true},
      {"web.example.com", "w*b.example.com", true},
      {"wb.example.com", "w*b.example.com", true},
      {"xyz.example.com", "w*.example.com", false},
      {"www.example", "*.example", false},
      {"a.b.c", "*.*.*", false},
      {"a.b.c", "a.*.c", false},
      {"a.b.c", "**.b.c", false},
      {"a.example.com", "?.example.com", false},
      {"?.example.com", "?.example.com", true},
      {"a.example.com", "[a-z].example.com", false},
      {"[a-z].example.com", "[a-z].example.com", true},
      {"10.0.0.1", "*.0.0.1", false},
      {"10.0.0.1", "10.0.0.1", false},
      {"::1", "::1", false},
      {"xn--x-abc.example.com", "xn--*-abc.example.com", false},
      {"xn--x-abc.example.com", "xn--x-*.example.com", false},
      {"xn--x-abc.example.com", "x*.example.com", false},
      {"xn--x-abc.example.com", "*c.example.com", false},
      {"XN--x-abc.example.com", "*.example.com", true},
      {"a.xn--x-abc.com", "*.xn--x-abc.com", true},
      {"xn-x.example.com", "xn-*.example.com", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchHostName(c.host, c.name), c.matches) << c.host << " " << c.name;
  }
}

}  // namespace
}  // namespace tazmir
