// Which signature schemes each kind of key may sign and verify with, and which one it picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "runtime/format.h"
#include "security/asn1/der.h"
#include "security/tls/keys/session_tickets.h"
#include "security/tls/keys/signatures.h"
#include "security/tls/wire/alert.h"
#include "support/files.h"
#include "support/pki.h"

namespace tazmir::test {
namespace {

using enum TVxSSLProtocol;
using enum TVxSSLSignatureScheme;
using Schemes = std::vector<TVxSSLSignatureScheme>;

// Every scheme, in the order of their declaration; the last one declared is ssECDSA_SHA1.
constexpr auto kAllSchemes = [] {
  // The size is the value of the last enumerator plus one, so the array is complete only while the
  // values run from zero without gaps and ssECDSA_SHA1 stays last. A scheme declared after it
  // would be left out of every loop over this array, and no test would fail.
  std::array<TVxSSLSignatureScheme, static_cast<size_t>(ssECDSA_SHA1) + 1> schemes{};
  for (size_t i = 0; i < schemes.size(); ++i) schemes[i] = static_cast<TVxSSLSignatureScheme>(i);
  return schemes;
}();

// Loading the keys once for the suite spares each test the work. The tests only read the map,
// through at(), which throws for a kind that was not loaded, where operator[] would quietly add an
// empty key.
class Signatures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const Pki pki;
    // Each name serves both as the argument of Pki::Key and as the key of the map, so the tables
    // below must spell the kinds in just this way.
    for (const char* kind : {"RSA", "RSA-PSS", "P-256", "P-384", "ED25519"}) {
      keys_[kind].Load(ToBytes(ReadFile(pki.Key(kind))));
    }
  }

  static std::map<std::string, TVxKey> keys_;
};

std::map<std::string, TVxKey> Signatures::keys_;

// A key signs with its own algorithm alone; TLS 1.3 drops PKCS #1 and binds ECDSA to its curve.
TEST_F(Signatures, EachKeyFitsTheSchemesOfItsOwnAlgorithm) {
  struct Case {
    const char* key;
    TVxSSLProtocol protocol;
    Schemes fitting;
  };
  const Schemes rsa_pss = {ssRSA_PSS_RSAE_SHA256, ssRSA_PSS_RSAE_SHA384, ssRSA_PSS_RSAE_SHA512};
  const Schemes pss_pss = {ssRSA_PSS_PSS_SHA256, ssRSA_PSS_PSS_SHA384, ssRSA_PSS_PSS_SHA512};
  const Schemes ecdsa = {ssECDSA_SECP256r1_SHA256, ssECDSA_SECP384r1_SHA384,
                         ssECDSA_SECP521r1_SHA512, ssECDSA_SHA1};
  // In TLS 1.2 a plain RSA key fits seven schemes: three of PKCS #1, the three PSS ones that are
  // also its whole TLS 1.3 list, and PKCS #1 with SHA-1. SHA-1 fits here although the signer
  // passes over it, as a later test shows.
  Schemes rsa12 = {ssRSA_PKCS1_SHA256, ssRSA_PKCS1_SHA384, ssRSA_PKCS1_SHA512};
  rsa12.insert(rsa12.end(), rsa_pss.begin(), rsa_pss.end());
  rsa12.push_back(ssRSA_PKCS1_SHA1);
  const Case cases[] = {
      {"RSA", spTls12, rsa12},           {"RSA", spTls13, rsa_pss},
      {"RSA-PSS", spTls12, pss_pss},     {"RSA-PSS", spTls13, pss_pss},
      {"P-256", spTls12, ecdsa},         {"P-256", spTls13, {ssECDSA_SECP256r1_SHA256}},
      {"P-384", spTls12, ecdsa},         {"P-384", spTls13, {ssECDSA_SECP384r1_SHA384}},
      {"ED25519", spTls12, {ssEd25519}}, {"ED25519", spTls13, {ssEd25519}},
  };
  // Each row is tried against every scheme, not only the fitting ones, so a scheme wrongly allowed
  // fails as surely as one wrongly refused. For P-256 in TLS 1.3 that means one true answer and
  // false for all the others.
  for (const Case& c : cases) {
    for (const TVxSSLSignatureScheme scheme : kAllSchemes) {
      const bool expected = std::ranges::count(c.fitting, scheme) > 0;
      EXPECT_EQ(KeyFitsScheme(keys_.at(c.key), scheme, c.protocol), expected)
          << c.key << " " << static_cast<int>(c.protocol) << " " << static_cast<int>(scheme);
    }
  }
}

// The leaf's key must serve the suite that the server chose.
TEST_F(Signatures, EachKeyServesTheSuitesOfItsKind) {
  using enum TVxSSLCipherAlgorithm;
  // One suite for each way that the key can matter: RSA key exchange, DHE and ECDHE signed by RSA,
  // ECDHE signed by ECDSA, and a TLS 1.3 suite, which names no kind of key and is therefore
  // expected in every row.
  constexpr TVxSSLCipherAlgorithm kSuites[] = {
      caRSA_AES_128_CBC_SHA, caDHE_RSA_AES_128_CBC_SHA, caECDHE_RSA_AES_128_GCM_SHA256,
      caECDHE_ECDSA_AES_128_GCM_SHA256, caAES_128_GCM_SHA256};
  struct Case {
    const char* key;
    TVxSSLProtocol protocol;
    std::vector<TVxSSLCipherAlgorithm> served;
  };
  // An RSA-PSS key can sign but not decrypt, so it never serves the suite with RSA key exchange.
  // Below TLS 1.2 no scheme can announce PSS or Ed25519, which leaves those two kinds the TLS 1.3
  // suite alone, while RSA and P-256 serve the same suites in both versions.
  const Case cases[] = {
      {"RSA",
       spTls12,
       {caRSA_AES_128_CBC_SHA, caDHE_RSA_AES_128_CBC_SHA, caECDHE_RSA_AES_128_GCM_SHA256,
        caAES_128_GCM_SHA256}},
      {"RSA",
       spTls11,
       {caRSA_AES_128_CBC_SHA, caDHE_RSA_AES_128_CBC_SHA, caECDHE_RSA_AES_128_GCM_SHA256,
        caAES_128_GCM_SHA256}},
      {"RSA-PSS",
       spTls12,
       {caDHE_RSA_AES_128_CBC_SHA, caECDHE_RSA_AES_128_GCM_SHA256, caAES_128_GCM_SHA256}},
      {"RSA-PSS", spTls11, {caAES_128_GCM_SHA256}},
      {"P-256", spTls12, {caECDHE_ECDSA_AES_128_GCM_SHA256, caAES_128_GCM_SHA256}},
      {"P-256", spTls11, {caECDHE_ECDSA_AES_128_GCM_SHA256, caAES_128_GCM_SHA256}},
      {"ED25519", spTls12, {caECDHE_ECDSA_AES_128_GCM_SHA256, caAES_128_GCM_SHA256}},
      {"ED25519", spTls11, {caAES_128_GCM_SHA256}},
  };
  for (const Case& c : cases) {
    for (const TVxSSLCipherAlgorithm suite : kSuites) {
      EXPECT_EQ(KeyFitsSuite(keys_.at(c.key), suite, c.protocol),
                std::ranges::count(c.served, suite) > 0)
          << c.key << " " << static_cast<int>(c.protocol) << " " << static_cast<int>(suite);
    }
  }
}

// What `key` signs as, for a peer that takes `acceptable`.
std::optional<uint16_t> SchemeCodeOf(const TVxKey& key, TVxSSLProtocol protocol,
                                     TVxSSLConnectionEnd signer, const Schemes& acceptable) {
  // The content holds a pointer to the caller's list. A braced list in the calls below lives until
  // the end of the full expression, which is long enough for both Sign and Verify.
  const TSignedContent content{protocol, signer, &acceptable, TBytes(40, 5)};
  THandshakeMessage message(TVxHandshakeType::htCertificateVerify);
  try {
    // When no acceptable scheme fits, Sign throws, and the handler checks the alert and the error
    // code before it turns this into nullopt. An exception of another type passes through and
    // fails the test.
    content.Sign(key, message);
  } catch (const EVxAlertError& error) {
    EXPECT_EQ(error.Alert(), TVxAlertDescription::adHandshakeFailure);
    EXPECT_EQ(error.ErrorCode(),
              TVxErrorCode::seCertificateNotCorrespondToRequiredSignatureAlgorithms);
    return std::nullopt;
  }
  TMessageReader body(message.Body());
  const uint16_t code = body.ReadInt16();
  // Verify reads the scheme code itself, so it needs a reader that starts at the front again;
  // `body` already stands behind the code. Every successful signature is thus also checked by the
  // verifying side.
  TMessageReader again(message.Body());
  content.Verify(key, again);
  return code;
}

// Each expected number is the scheme's code on the wire. With P-256 in TLS 1.3 the signer skips
// Ed25519 and the P-384 scheme and takes the third entry, 0x0403.
TEST_F(Signatures, TheSignerTakesThePeersFirstFittingSchemeAndShunsSha1) {
  using enum TVxSSLConnectionEnd;
  EXPECT_EQ(SchemeCodeOf(keys_.at("P-256"), spTls13, ceServer,
                         {ssEd25519, ssECDSA_SECP384r1_SHA384, ssECDSA_SECP256r1_SHA256}),
            0x0403);
  EXPECT_EQ(SchemeCodeOf(keys_.at("RSA"), spTls13, ceClient,
                         {ssRSA_PKCS1_SHA256, ssRSA_PSS_PSS_SHA256, ssRSA_PSS_RSAE_SHA384}),
            0x0805);
  EXPECT_EQ(SchemeCodeOf(keys_.at("RSA-PSS"), spTls13, ceServer,
                         {ssRSA_PSS_RSAE_SHA256, ssRSA_PSS_PSS_SHA256}),
            0x0809);
  EXPECT_EQ(
      SchemeCodeOf(keys_.at("ED25519"), spTls12, ceServer, {ssECDSA_SECP256r1_SHA256, ssEd25519}),
      0x0807);
  // SHA-1 comes first in the peer's list and fits the key, yet the signer goes on to the next
  // entry and writes 0x0401. With SHA-1 alone on offer, as in the last case, it finds nothing and
  // raises the alert.
  EXPECT_EQ(
      SchemeCodeOf(keys_.at("RSA"), spTls12, ceServer, {ssRSA_PKCS1_SHA1, ssRSA_PKCS1_SHA256}),
      0x0401);
  EXPECT_EQ(SchemeCodeOf(keys_.at("P-256"), spTls13, ceServer, {ssECDSA_SECP384r1_SHA384}),
            std::nullopt);
  EXPECT_EQ(SchemeCodeOf(keys_.at("RSA"), spTls13, ceServer, {ssRSA_PKCS1_SHA256}), std::nullopt);
  EXPECT_EQ(SchemeCodeOf(keys_.at("RSA"), spTls12, ceServer, {ssRSA_PKCS1_SHA1}), std::nullopt);
}

// Before TLS 1.2 the content is the MD5 and SHA-1 digests; ECDSA signs the SHA-1 one alone.
TEST_F(Signatures, BeforeSchemesEcdsaSignsTheSha1DigestAlone) {
  TBytes digests(36);
  // The values run from 0 to 245 without a repeat, so a signature over the wrong 20 bytes cannot
  // pass by chance as one over the right ones.
  for (size_t i = 0; i < digests.size(); ++i) digests[i] = static_cast<uint8_t>(i * 7);
  for (const char* kind : {"P-256", "RSA"}) {
    const TVxKey& key = keys_.at(kind);
    // There is no list of schemes before TLS 1.2, hence the null pointer. The message then starts
    // directly with the length of the signature, and no scheme code is read below.
    const TSignedContent content{spTls11, TVxSSLConnectionEnd::ceServer, nullptr, digests};
    THandshakeMessage message(TVxHandshakeType::htServerKeyExchange);
    content.Sign(key, message);
    TMessageReader body(message.Body());
    const ByteView signature = body.ReadBuf16();
    // Of the 36 bytes the first 16 are the MD5 digest and the last 20 the SHA-1 one. RSA signs all
    // 36.
    const ByteView signed_part =
        key.GetKind() == TVxKeyKind::kEcdsa ? ByteView(digests).last(20) : ByteView(digests);
    // The key checks the signature directly, without TSignedContent. A mistake that Sign and
    // Verify shared would cancel out in the round trip below, but not here.
    EXPECT_TRUE(key.VerifyHashSign(signed_part, signature, TVxHashAlgorithm::haNone,
                                   TVxPaddingMode::pmPKCS1))
        << kind;
    TMessageReader again(message.Body());
    content.Verify(key, again);
  }
  // Ed25519 has no form of signature in these versions, so Sign must refuse the key.
  const TSignedContent content{spTls11, TVxSSLConnectionEnd::ceServer, nullptr, digests};
  THandshakeMessage message(TVxHandshakeType::htServerKeyExchange);
  EXPECT_THROW(content.Sign(keys_.at("ED25519"), message), EVxAlertError);
}

// A TLS 1.3 CertificateVerify whose scheme does not fit the key, or was not offered.
TEST_F(Signatures, AnUnfitSchemeIsADecryptError) {
  const TVxKey& key = keys_.at("P-256");
  const Schemes offered = {ssECDSA_SECP256r1_SHA256, ssEd25519};
  const TSignedContent content{spTls13, TVxSSLConnectionEnd::ceServer, &offered, TBytes(40, 5)};
  THandshakeMessage good(TVxHandshakeType::htCertificateVerify);
  content.Sign(key, good);
  // This drops the two bytes of the scheme code but keeps the length in front of the signature,
  // which is why the loop writes it with WriteBuf; WriteBuf16 would add a second length. The view
  // points into `good`, which must outlive it.
  const ByteView signature = good.Body().subspan(2);

  // The first code, Ed25519, was offered but does not fit a P-256 key; the other three were
  // neither offered nor fit. The signature behind them is good each time, so only the code can be
  // the reason for the refusal.
  for (const uint16_t code : {0x0807, 0x0503, 0x0804, 0x0401}) {
    THandshakeMessage forged(TVxHandshakeType::htCertificateVerify);
    forged.WriteInt16(code);
    forged.WriteBuf(signature);
    TMessageReader body(forged.Body());
    try {
      content.Verify(key, body);
      ADD_FAILURE() << code;
    } catch (const EVxAlertError& error) {
      EXPECT_EQ(error.Alert(), TVxAlertDescription::adDecryptError) << code;
    }
  }
}

// A good ECDSA signature in any form but DER's is as bad as a forged one, in every version.
TEST_F(Signatures, AnEcdsaSignatureOutsideDerIsADecryptError) {
  const TVxKey& key = keys_.at("P-256");
  const Schemes offered = {ssECDSA_SECP256r1_SHA256};
  for (const TVxSSLProtocol protocol : {spTls11, spTls12, spTls13}) {
    const TSignedContent content{protocol, TVxSSLConnectionEnd::ceServer, &offered, TBytes(36, 5)};
    // Builds the message in the layout that Sign uses: a scheme code from TLS 1.2 on, then the
    // signature behind its 16-bit length.
    const auto message = [&](ByteView signature) {
      THandshakeMessage written(TVxHandshakeType::htCertificateVerify);
      if (protocol >= spTls12) written.WriteInt16(0x0403);
      written.WriteBuf16(signature);
      return written;
    };

    // Signed again until DER puts a zero in front of r.
    TBytes signature;
    // A DER integer is signed, so an r whose top bit is set gets a zero byte in front, which
    // happens about half the time. The loop ends only because signing the same content again gives
    // another r. `signature` is declared outside, as the condition cannot see the locals of the
    // body.
    do {
      THandshakeMessage good(TVxHandshakeType::htCertificateVerify);
      content.Sign(key, good);
      TMessageReader body(good.Body());
      if (protocol >= spTls12) body.ReadInt16();
      signature = ToBytes(body.ReadBuf16());
    } while (TDerReader::OfSequence(signature).Read(DerTag::kInteger).content[0] != 0);
    TDerReader numbers = TDerReader::OfSequence(signature);
    // r is taken as bare content to be altered, s with its tag and length to be put back
    // untouched. Both are views into `signature`.
    const ByteView r = numbers.Read(DerTag::kInteger).content;
    const ByteView s = numbers.Read(DerTag::kInteger).encoded;
    TBytes two_zeros_in_front = {0, 0};
    // If r is 00 9A and so on, this gives 00 00 9A, one zero more than DER allows; the other
    // forgery, r.subspan(1), starts at 9A and so reads as negative.
    Append(two_zeros_in_front, r.subspan(1));

    // The unaltered signature in the same rebuilt message must pass, which shows that the refusals
    // below come from r and not from the way the message is put together.
    const THandshakeMessage good = message(signature);
    TMessageReader good_body(good.Body());
    EXPECT_NO_THROW(content.Verify(key, good_body)) << static_cast<int>(protocol);
    // One that the curve refuses to read, and one that it reads as a negative r.
    for (const ByteView r_content : {ByteView(two_zeros_in_front), r.subspan(1)}) {
      const THandshakeMessage forged =
          message(DerSequence({DerEncode(DerTag::kInteger, r_content), s}));
      TMessageReader body(forged.Body());
      try {
        content.Verify(key, body);
        ADD_FAILURE() << static_cast<int>(protocol) << ' ' << r_content.size();
      } catch (const EVxAlertError& error) {
        EXPECT_EQ(error.Alert(), TVxAlertDescription::adDecryptError) << static_cast<int>(protocol);
      }
    }
  }
}

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// The built-in ticket: 192 bytes that only the ring that sealed them opens, and only unchanged.
TEST(SessionTickets, ATicketOpensUnchangedAndInTimeAlone) {
  TVxSSLSessionInfo session;
  session.Protocol = spTls12;
  session.CipherAlgorithm = TVxSSLCipherAlgorithm::caECDHE_RSA_AES_128_GCM_SHA256;
  session.SessionID = TBytes(32, 6);
  session.MasterSecret = TSecureBytes(48, 7);
  TVxSecurityOptions options;
  options.NewSessionTicketLifetime = 600;
  TTicketKeyRing ring;
  // The time is an argument of both calls, so the test can move past the lifetime without waiting.
  constexpr uint32_t kNow = 1'700'000'000;
  // As a server receives it below TLS 1.3: the ticket alone, with no age beside it.
  const TVxNewSessionTicket ticket{.Ticket =
                                       CreateSessionTicket(session, options, ring, kNow).Ticket};
  ASSERT_EQ(ticket.Ticket.size(), 192u);

  const auto opened = DecodeSessionTicket(ticket, options, ring, kNow + 10);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Protocol, spTls12);
  EXPECT_EQ(opened->CipherAlgorithm, session.CipherAlgorithm);
  EXPECT_EQ(opened->SessionID, session.SessionID);
  EXPECT_TRUE(opened->MasterSecret == session.MasterSecret);

  // One bit is flipped in each of the 192 bytes in turn, always in a fresh copy, so no part of the
  // ticket may go unprotected.
  for (size_t i = 0; i < ticket.Ticket.size(); ++i) {
    TVxNewSessionTicket damaged = ticket;
    damaged.Ticket[i] ^= 0x20;
    EXPECT_FALSE(DecodeSessionTicket(damaged, options, ring, kNow)) << i;
  }
  TVxNewSessionTicket short_ticket = ticket;
  short_ticket.Ticket.pop_back();
  EXPECT_FALSE(DecodeSessionTicket(short_ticket, options, ring, kNow));
  EXPECT_FALSE(DecodeSessionTicket(ticket, options, TTicketKeyRing(), kNow));
  // The lifetime is 600 seconds, so this is one second past it.
  EXPECT_FALSE(DecodeSessionTicket(ticket, options, ring, kNow + 601));
}

}  // namespace
}  // namespace tazmir::test
