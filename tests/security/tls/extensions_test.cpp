// What the hello extensions make of bodies that peers really send, and of those that no honest peer
// sends.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "security/base/error.h"
#include "security/tls/wire/handshake_messages.h"
#include "security/tls/wire/named_groups.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using enum TVxSSLConnectionEnd;

// One extension, behind its code and length.
TBytes Extension(uint16_t code, ByteView body) {
  // The first four bytes are the head, with the code at 0 and the length of the body at 2, both
  // big-endian. A body of 01 00 00 00 00 under 0x0005 becomes 00 05 00 05 01 00 00 00 00.
  TBytes bytes(4);
  StoreBigEndian(&bytes[0], code);
  StoreBigEndian(&bytes[2], static_cast<uint16_t>(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// A key share of ffdhe2048 with `value`, in the form that `reader` reads: the client's is a list.
TBytes FiniteFieldShare(const TBigInteger& value, TVxSSLConnectionEnd reader) {
  // Padding keeps small values such as 1 at the full 256 bytes, so that the value, and not the
  // length, decides the outcome.
  const TBytes number = value.GetBytesPadded(256);
  // The two pairs are equal by chance: 0x0100 is first the group and then the length of the
  // number, 256 bytes.
  TBytes body = {0x01, 0x00, 0x01, 0x00};
  // The list length counts the whole entry: 2 bytes of group, 2 of length and 256 of number make
  // 260, or 0x0104.
  if (reader == ceServer) body.insert(body.begin(), {0x01, 0x04});
  body.insert(body.end(), number.begin(), number.end());
  return Extension(0x0033, body);
}

// The error that decoding `extension` alone raises, or none.
std::optional<TVxErrorCode> DecodeError(ByteView extension, TVxSSLConnectionEnd end) {
  TBytes block(2);
  // This length is the true size of the block even when the extension inside misstates its own, so
  // the error comes from the extension and not from the block.
  StoreBigEndian(block.data(), static_cast<uint16_t>(extension.size()));
  block.insert(block.end(), extension.begin(), extension.end());
  // Only an EVxError turns into a result; another exception would leave the helper and fail the
  // test.
  try {
    TTLSHelloExtensions extensions;
    TMessageReader reader(block);
    extensions.Decode(reader, end);
    return std::nullopt;
  } catch (const EVxError& error) {
    return error.ErrorCode();
  }
}

// A client's key_share with one x25519 entry for each of `values`.
TBytes X25519Shares(const std::vector<uint8_t>& values) {
  TBytes list;
  for (const uint8_t value : values) {
    list.insert(list.end(), {0x00, 0x1D, 0x00, 0x20});
    // Each entry takes 4 + 32 = 36 bytes, so two values make a list of 72. The bytes of a key all
    // equal `value`.
    list.resize(list.size() + 32, value);
  }
  TBytes body(2);
  StoreBigEndian(body.data(), static_cast<uint16_t>(list.size()));
  body.insert(body.end(), list.begin(), list.end());
  return Extension(0x0033, body);
}

// A client's pre_shared_key with these identities and binders, each of 32 bytes.
TBytes PreSharedKey(int identities, int binders) {
  TBytes list;
  for (int i = 0; i < identities; ++i) {
    const TBytes identity = {0, 32};
    list.insert(list.end(), identity.begin(), identity.end());
    // Fills the 32 bytes of the identity and the 4 of its ticket age with one value, which is 1
    // for the first identity. With its two length bytes an identity takes 38.
    list.resize(list.size() + 32 + 4, uint8_t(i + 1));
  }
  TBytes body(2);
  StoreBigEndian(body.data(), static_cast<uint16_t>(list.size()));
  body.insert(body.end(), list.begin(), list.end());
  body.resize(body.size() + 2);
  // A binder is one length byte and 32 bytes of content, hence 33; two binders give a list length
  // of 66.
  StoreBigEndian(&body[body.size() - 2], static_cast<uint16_t>(binders * 33));
  for (int i = 0; i < binders; ++i) {
    body.push_back(32);
    body.resize(body.size() + 32, 9);
  }
  return Extension(0x0029, body);
}

TEST(HelloExtensions, DecodeTakesWhatPeersSendAndRefusesWhatNoneShould) {
  const TBigInteger& prime = PrimeOf(TVxKExNamedGroupType::kex_ffDHE2048);
  // The head claims 10 bytes of body, but only 2 follow.
  const TBytes overrun = {0x00, 0x2B, 0x00, 0x0A, 0x03, 0x04};
  const struct {
    const char* name;
    TBytes extension;
    TVxSSLConnectionEnd end;
    std::optional<TVxErrorCode> error;
  } cases[] = {
      {"an empty status_request", Extension(0x0005, {}), ceClient, std::nullopt},
      {"a status_request for any responder", Extension(0x0005, TBytes{1, 0, 0, 0, 0}), ceServer,
       std::nullopt},
      {"an empty GREASE", Extension(0x1A1A, {}), ceServer, std::nullopt},
      {"a GREASE with a body", Extension(0xBABA, TBytes{1, 2, 3, 4, 5, 6, 7}), ceServer,
       std::nullopt},
      {"a body past the block", overrun, ceServer, seInvalidMessage},
      {"two identities and two binders", PreSharedKey(2, 2), ceServer, std::nullopt},
      {"two identities and one binder", PreSharedKey(2, 1), ceServer, seWrongExtensionData},
      {"one identity and two binders", PreSharedKey(1, 2), ceServer, seWrongExtensionData},
      {"a share of 2", FiniteFieldShare(TBigInteger(2), ceClient), ceClient, std::nullopt},
      {"a share of 1", FiniteFieldShare(TBigInteger(1), ceClient), ceClient, seWrongExtensionData},
      {"a share of p - 1", FiniteFieldShare(prime.Subtract(1), ceClient), ceClient,
       seWrongExtensionData},
      // The server checks only the share that it takes, when it takes it.
      {"a client's share of 1", FiniteFieldShare(TBigInteger(1), ceServer), ceServer, std::nullopt},
      {"two shares of x25519", X25519Shares({9, 9}), ceServer, seDuplicateKExNamedGroup},
      {"a record_size_limit of 65535", Extension(0x001C, TBytes{0xFF, 0xFF}), ceServer,
       std::nullopt},
      {"a record_size_limit of 16386", Extension(0x001C, TBytes{0x40, 0x02}), ceClient,
       std::nullopt},
      {"a record_size_limit of 63", Extension(0x001C, TBytes{0x00, 0x3F}), ceClient,
       seWrongExtensionData},
  };
  for (const auto& test : cases)
    EXPECT_EQ(DecodeError(test.extension, test.end), test.error) << test.name;
}

// The binders are covered by nothing, so the decoder tells where they start.
TEST(HelloExtensions, APreSharedKeyKnowsTheSizeOfItsBinders) {
  const TBytes extension = PreSharedKey(3, 3);
  TBytes block(2);
  StoreBigEndian(block.data(), static_cast<uint16_t>(extension.size()));
  block.insert(block.end(), extension.begin(), extension.end());
  TTLSHelloExtensions extensions;
  TMessageReader reader(block);
  extensions.Decode(reader, ceServer);
  const auto& key = *extensions.Find<TTLSPreSharedKeyExtension>();
  // Stops here on a wrong count, since the check of the last binder indexes the third identity.
  ASSERT_EQ(key.Identities.size(), 3u);
  // The size includes the two bytes of the list's own length: 2 + 99 = 101.
  EXPECT_EQ(key.BindersSize, 2u + 3 * 33);
  EXPECT_EQ(key.Identities[2].Binder, TBytes(32, 9));
}

// Only a HelloRetryRequest names a group without a share; a ServerHello that does has no key.
TEST(HelloExtensions, AShareWithoutAValueBelongsInARetryRequestAlone) {
  for (const bool is_retry : {false, true}) {
    for (const bool groups_only : {false, true}) {
      // The random alone marks a retry request here. The other fields are the same in both kinds,
      // so a different result can come only from the random and the share.
      TServerHello hello{.version = 0x0303,
                         .random = is_retry ? HelloRetryRequestRandom : THelloRandom{7},
                         .session_id = {},
                         .suite = TVxSSLCipherAlgorithm::caAES_128_GCM_SHA256};
      auto& share = hello.extensions.FindOrAdd<TTLSKeyShareExtension>();
      if (groups_only) {
        share.Add(TVxKExNamedGroupType::kex_x25519);
        share.GroupsOnly = true;
      } else {
        share.Add(TVxKExNamedGroupType::kex_x25519, TBytes(32, 9));
      }
      THandshakeMessage message = hello.Write(TVxSSLProtocol::spTls13);
      std::optional<TVxErrorCode> error;
      try {
        (void)TServerHello::Read(TMessageReader(message.Body()));
      } catch (const EVxError& caught) {
        error = caught.ErrorCode();
      }
      // Reading succeeds when the two flags agree: a retry request with a bare group, or a
      // ServerHello with a share. The two mixed cases must raise the error.
      EXPECT_EQ(error, is_retry == groups_only ? std::nullopt : std::optional(seWrongExtensionData))
          << is_retry << groups_only;
    }
  }
}

}  // namespace
}  // namespace tazmir
