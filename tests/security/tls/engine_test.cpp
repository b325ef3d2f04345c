// What our client's protocol engine makes of hand-built server records: which messages it takes
// in which order, how messages may be cut into records, and that a failure ends the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "security/base/environment.h"
#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/component/client_options.h"
#include "security/tls/connection/protocol_engine.h"
#include "security/tls/handshake/client_offer.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using enum TVxSSLCipherAlgorithm;
using enum TVxSSLProtocol;
using enum TVxErrorCode;
using enum TVxKExNamedGroupType;

constexpr uint16_t kEcdheRsaGcm = 0xC02F;  // ECDHE_RSA_WITH_AES_128_GCM_SHA256
constexpr uint16_t kRsaCbc = 0x002F;       // RSA_WITH_AES_128_CBC_SHA

constexpr uint8_t kChangeCipherSpecType = 20;
constexpr uint8_t kAlertType = 21;
constexpr uint8_t kHandshakeType = 22;

TBytes Record(uint8_t type, ByteView fragment) {
  TBytes record = {type, 3, 3, static_cast<uint8_t>(fragment.size() >> 8),
                   static_cast<uint8_t>(fragment.size())};
  Append(record, fragment);
  return record;
}

TBytes Message(uint8_t type, ByteView body) {
  TBytes message = {type, 0, static_cast<uint8_t>(body.size() >> 8),
                    static_cast<uint8_t>(body.size())};
  Append(message, body);
  return message;
}

// An answer with no session id and no extensions, by default of TLS 1.2.
TBytes ServerHello(uint16_t suite, uint8_t minor_version = 3) {
  TBytes body = {3, minor_version};
  body.resize(body.size() + 32, 0x11);
  Append(body, TBytes{0, static_cast<uint8_t>(suite >> 8), static_cast<uint8_t>(suite), 0});
  return Message(2, body);
}

TBytes Concat(ByteView a, ByteView b) {
  TBytes both = ToBytes(a);
  Append(both, b);
  return both;
}

TVxSecurityOptions OfferOptions(std::string host);

class ClientEngine : public testing::Test {
 protected:
  ClientEngine() : engine_(Options()) {
    engine_.StartHandshake();
    engine_.TakeOutput(output_);
    EXPECT_FALSE(output_.empty());
    output_.clear();
  }

  static TVxSecurityOptions Options() {
    TVxSecurityOptions options;
    options.Protocols = {spTls12};
    options.CipherSuites = {caECDHE_RSA_AES_128_GCM_SHA256, caRSA_AES_128_CBC_SHA};
    options.CertificateHostName = "localhost";
    return options;
  }

  void Feed(ByteView record) {
    input_.Append(record);
    while (!input_.Unread().empty()) {
      if (engine_.ProcessRecord(input_).status == TVxSSLStatus::ssMessageIncomplete) return;
    }
  }

  // The error that feeding `record` raises, with the alert that went out for it.
  std::optional<TVxErrorCode> FailureOf(ByteView record) {
    try {
      Feed(record);
      return std::nullopt;
    } catch (const EVxError& error) {
      engine_.TakeOutput(output_);
      return error.ErrorCode();
    }
  }

  // The connection is over: the alert went out, nothing more is taken, nothing is to resume.
  void ExpectEnded(uint8_t alert) {
    EXPECT_EQ(output_, Record(kAlertType, TBytes{2, alert}));
    EXPECT_EQ(FailureOf(Record(kHandshakeType, Message(14, {}))), seConnectionClosed);
    EXPECT_FALSE(engine_.Handshake().Session().IsResumable);
  }

  TProtocolEngine engine_;
  TRecordMessage input_;
  TBytes output_;
};

struct OutOfOrder {
  const char* what;
  uint16_t suite;
  uint8_t type;
};

class ClientEngineOrder : public ClientEngine, public testing::WithParamInterface<OutOfOrder> {};

// Each follows a good ServerHello in the same record.
TEST_P(ClientEngineOrder, AnUnexpectedMessageEndsTheConnection) {
  const OutOfOrder& c = GetParam();
  EXPECT_EQ(FailureOf(Record(kHandshakeType, Concat(ServerHello(c.suite), Message(c.type, {})))),
            seUnexpectedPacketType);
  ExpectEnded(10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientEngineOrder,
    testing::Values(OutOfOrder{"HelloDoneWithoutCertificate", kEcdheRsaGcm, 14},
                    OutOfOrder{"RequestWithoutCertificate", kEcdheRsaGcm, 13},
                    OutOfOrder{"KeyExchangeWithoutCertificate", kEcdheRsaGcm, 12},
                    OutOfOrder{"RsaHelloDoneWithoutCertificate", kRsaCbc, 14},
                    OutOfOrder{"SecondServerHello", kRsaCbc, 2},
                    OutOfOrder{"Finished", kRsaCbc, 20}, OutOfOrder{"Type201", kRsaCbc, 201},
                    OutOfOrder{"Type204", kRsaCbc, 204}, OutOfOrder{"Type99", kRsaCbc, 99},
                    OutOfOrder{"MessageHash", kRsaCbc, 254}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ClientEngine, AnUnknownTypeInPlaceOfTheHelloIsUnexpected) {
  EXPECT_EQ(FailureOf(Record(kHandshakeType, Message(201, {}))), seUnexpectedPacketType);
  ExpectEnded(10);
}

// A hello may come a byte at a time, and a HelloRequest in the middle of the handshake is let be.
TEST_F(ClientEngine, AHelloMaySpanRecords) {
  const TBytes hello = Concat(Message(0, {}), ServerHello(kRsaCbc));
  for (const uint8_t byte : hello)
    ASSERT_EQ(FailureOf(Record(kHandshakeType, {&byte, 1})), std::nullopt);
  EXPECT_TRUE(engine_.Handshake().IsHandshaking());
  EXPECT_EQ(engine_.Handshake().Session().CipherAlgorithm, caRSA_AES_128_CBC_SHA);
  engine_.TakeOutput(output_);
  EXPECT_TRUE(output_.empty());
}

TEST_F(ClientEngine, AChangeCipherSpecInsideAMessageIsUnexpected) {
  const TBytes first = Concat(ServerHello(kRsaCbc), TBytes{11, 0, 1});  // A Certificate begins.
  ASSERT_EQ(FailureOf(Record(kHandshakeType, first)), std::nullopt);
  EXPECT_EQ(FailureOf(Record(kChangeCipherSpecType, TBytes{1})), seUnexpectedPacketType);
  ExpectEnded(10);
}

TEST_F(ClientEngine, AFatalAlertEndsTheConnection) {
  ASSERT_EQ(FailureOf(Record(kHandshakeType, ServerHello(kRsaCbc))), std::nullopt);
  EXPECT_EQ(FailureOf(Record(kAlertType, TBytes{2, 40})), seFailureAlert);
  EXPECT_EQ(FailureOf(Record(kHandshakeType, Message(14, {}))), seConnectionClosed);
  EXPECT_FALSE(engine_.Handshake().Session().IsResumable);
}

// The CBC suites with SHA-2 MACs exist from TLS 1.2 on, and are neither offered nor taken below.
TEST(ClientEngineSuites, ShaTwoCbcSuitesBelongToTls12Alone) {
  constexpr uint16_t kRsaCbcSha256 = 0x003C;
  for (const uint8_t minor_version : {2, 3}) {
    TVxSecurityOptions options;
    options.Protocols = {spTls11, spTls12};
    options.CipherSuites = {caRSA_AES_128_CBC_SHA256, caRSA_AES_128_CBC_SHA};
    TProtocolEngine engine(options);
    engine.StartHandshake();
    TRecordMessage input;
    input.Append(Record(kHandshakeType, ServerHello(kRsaCbcSha256, minor_version)));
    std::optional<TVxErrorCode> error;
    try {
      (void)engine.ProcessRecord(input);
    } catch (const EVxError& raised) {
      error = raised.ErrorCode();
    }
    EXPECT_EQ(error, minor_version == 2 ? std::optional(seInvalidCipherAlgorithm) : std::nullopt);
  }

  TVxSecurityOptions options = OfferOptions("localhost");
  options.Protocols = {spTls1, spTls11};
  options.CipherSuites = {caRSA_AES_128_CBC_SHA256, caRSA_AES_256_CBC_SHA256,
                          caRSA_AES_128_CBC_SHA};
  EXPECT_EQ(TClientOffer(options).Hello().suites,
            TVxSSLCipherAlgorithmArray{caRSA_AES_128_CBC_SHA});
}

// A version above TLS 1.2 in the old fields means TLS 1.2; the random starts with the time.
TEST(HelloVersion, TheOldFieldsStopAtTls12) {
  EXPECT_EQ(TVxSSLVersionHelper::ProtocolFromVersion(0x0304), spTls12);
  EXPECT_EQ(TVxSSLVersionHelper::ProtocolFromVersion(0x0303), spTls12);
  EXPECT_EQ(TVxSSLVersionHelper::ProtocolFromVersion(0x0301), spTls1);
  EXPECT_EQ(TVxSSLVersionHelper::VersionFromProtocol(spTls13), 0x0303);
  const THelloRandom random = NewHelloRandom();
  const auto seconds = static_cast<int64_t>(LoadBigEndian<uint32_t>(random.data()));
  EXPECT_LE(std::abs(seconds - static_cast<int64_t>(GetLocalUnixTime())), 2);
}

// Before the hello is answered an engine of TLS 1.3 alone speaks TLS 1.3, where the level of an
// alert counts for nothing: all but two end the connection.
TEST(ClientEngine13, EveryAlertButTwoIsFatalWhateverItsLevel) {
  struct Case {
    uint8_t level;
    uint8_t description;
    std::optional<TVxErrorCode> error;
  };
  for (const Case& c :
       {Case{1, 40, seFailureAlert}, Case{1, 42, seFailureAlert}, Case{1, 100, seFailureAlert},
        Case{1, 90, std::nullopt}, Case{2, 90, std::nullopt}, Case{2, 40, seFailureAlert}}) {
    TVxSecurityOptions options;
    options.Protocols = {spTls13};
    options.CipherSuites = {caAES_128_GCM_SHA256};
    TProtocolEngine engine(options);
    engine.StartHandshake();
    TRecordMessage input;
    input.Append(Record(kAlertType, TBytes{c.level, c.description}));
    std::optional<TVxErrorCode> error;
    try {
      (void)engine.ProcessRecord(input);
    } catch (const EVxError& raised) {
      error = raised.ErrorCode();
    }
    EXPECT_EQ(error, c.error) << int{c.level} << " " << int{c.description};
  }
}

}  // namespace
}  // namespace tazmir

namespace tazmir {
namespace {

TVxSecurityOptions OfferOptions(std::string host) {
  TVxSecurityOptions options;
  options.Protocols = {spTls12, spTls13};
  options.CipherSuites = {caAES_128_GCM_SHA256, caECDHE_RSA_AES_128_GCM_SHA256};
  options.CertificateHostName = std::move(host);
  return options;
}

const TTLSKeyShareExtension::Entry& OnlyShare(const TClientOffer& offer) {
  const auto* share = offer.Hello().extensions.Find<TTLSKeyShareExtension>();
  EXPECT_TRUE(share && share->Entries.size() == 1);
  return share->Entries.at(0);
}

// What an application configured may hold what an earlier handshake left there; each hello takes
// the choices from it and makes its own state.
TEST(ClientOffer, EachHelloStartsAnewFromWhatWasConfigured) {
  TVxSecurityOptions options = OfferOptions("new.example");
  TTLSHelloExtensions& configured = options.ClientHelloExtensions;
  configured.FindOrAdd<TTLSKeyShareExtension>().Add(kex_secp256r1, TBytes(65, 4));
  configured.FindOrAdd<TTLSServerNameExtension>().ServerNames = {"old.example"};
  configured.FindOrAdd<TTLSRenegotiationIndicationExtension>().ClientVerifyData = TBytes(12, 1);
  configured.FindOrAdd<TTLSSessionTicketExtension>().Ticket = TBytes(100, 2);
  configured.FindOrAdd<TTLSPreSharedKeyExtension>().Identities.emplace_back().Ticket = {3};

  const TClientOffer first(options);
  const TClientOffer second(options);
  for (const TClientOffer* offer : {&first, &second}) {
    const TTLSHelloExtensions& sent = offer->Hello().extensions;
    EXPECT_EQ(OnlyShare(*offer).Group, kex_secp256r1);
    EXPECT_NE(OnlyShare(*offer).KeyExchange, TBytes(65, 4));
    EXPECT_EQ(sent.Find<TTLSServerNameExtension>()->ServerNames,
              std::vector<std::string>{"new.example"});
    EXPECT_TRUE(sent.Find<TTLSRenegotiationIndicationExtension>()->ClientVerifyData.empty());
    EXPECT_TRUE(sent.Find<TTLSSessionTicketExtension>()->Ticket.empty());
    EXPECT_FALSE(sent.Find<TTLSPreSharedKeyExtension>());
    EXPECT_EQ(sent.Find<TTLSPskKeyExchangeModesExtension>()->Modes,
              TEnumSet<TVxPskKeyExchangeMode>{TVxPskKeyExchangeMode::kemPskWithECDHE});
  }
  EXPECT_NE(OnlyShare(first).KeyExchange, OnlyShare(second).KeyExchange);

  configured.FindOrAdd<TTLSCookieExtension>().Cookie = {1, 2, 3};
  EXPECT_VX_ERROR(TClientOffer(options), seCookiesInInitialClientHello);
}

// A session is offered only where it can be resumed: with its secret, version, suite and host.
TEST(ClientOffer, ASessionIsOfferedOnlyWhereItCanBeResumed) {
  TVxSSLSessionInfo good;
  good.IsResumable = true;
  good.Protocol = spTls12;
  good.CipherAlgorithm = caECDHE_RSA_AES_128_GCM_SHA256;
  good.SessionID = TBytes(32, 9);
  good.MasterSecret = TSecureBytes(48, 1);
  good.HostName = "localhost";
  const auto changed = [&](const std::function<void(TVxSSLSessionInfo&)>& change) {
    TVxSSLSessionInfo session = good;
    change(session);
    return session;
  };
  struct Case {
    const char* what;
    TVxSSLSessionInfo session;
    bool offered;
  };
  const Case cases[] = {
      {"good", good, true},
      {"host in other case", changed([](auto& s) { s.HostName = "LocalHost"; }), true},
      {"no secret", changed([](auto& s) { s.MasterSecret = {}; }), false},
      {"not resumable", changed([](auto& s) { s.IsResumable = false; }), false},
      {"other host", changed([](auto& s) { s.HostName = "other.example"; }), false},
      {"other version", changed([](auto& s) { s.Protocol = spTls11; }), false},
      {"suite not enabled", changed([](auto& s) { s.CipherAlgorithm = caRSA_AES_128_CBC_SHA; }),
       false},
  };
  for (const Case& c : cases) {
    TVxSecurityOptions options = OfferOptions("localhost");
    options.Protocols = {spTls12};
    options.SessionInfo = c.session;
    const TClientOffer offer(options);
    EXPECT_EQ(offer.Session() != nullptr, c.offered) << c.what;
    EXPECT_EQ(offer.Hello().session_id == good.SessionID, c.offered) << c.what;
  }
}

// Our hello lists TLS 1.3 under its final and its last draft code and then every other enabled
// version from the highest down in supported_versions, and grows to 512 bytes, which some servers
// need.
TEST(ClientOffer, AHelloIsPaddedAndListsEveryEnabledVersion) {
  const struct {
    TVxSSLProtocols protocols;
    TBytes versions;
  } cases[] = {
      {{spTls1, spTls11, spTls12, spTls13},
       {0x00, 0x2B, 0x00, 0x0B, 0x0A, 0x03, 0x04, 0x7F, 0x1C, 0x03, 0x03, 0x03, 0x02, 0x03, 0x01}},
      {{spSsl3, spTls1, spTls13},
       {0x00, 0x2B, 0x00, 0x07, 0x06, 0x03, 0x04, 0x7F, 0x1C, 0x03, 0x01}},
  };
  for (const auto& test : cases) {
    TVxSecurityOptions options = OfferOptions("localhost");
    options.Protocols = test.protocols;
    options.CipherSuites.push_back(caRSA_AES_128_CBC_SHA);
    THandshakeMessage hello = TClientOffer(options).Hello().Write();
    const TBytes bytes = ToBytes(hello.Complete());
    EXPECT_EQ(bytes.size(), 512U);
    EXPECT_NE(std::ranges::search(bytes, test.versions).begin(), bytes.end())
        << test.protocols.Bits();
  }
}

// A client starts at TLS 1.1 and 1.2 with 33 suites, 3DES among them; the weaker ones are built
// but must be asked for.
TEST(ClientDefaults, Tls11And12WithThirtyThreeSuites) {
  const TVxSSLClientOptions options;
  EXPECT_EQ(options.Protocols, (TVxSSLProtocols{spTls11, spTls12}));
  const TVxSSLCipherAlgorithmArray suites = options.CipherSuites.GetCipherAlgorithms();
  EXPECT_EQ(suites.size(), 33U);
  EXPECT_NE(std::ranges::find(suites, caRSA_3DES_168_CBC_SHA), suites.end());
  for (const TVxSSLCipherAlgorithm suite : suites) {
    const std::string_view name = TCipherSuites::CipherSuiteName(suite);
    for (const std::string_view weak : {"RC4", "_DES_", "ANON", "NULL"})
      EXPECT_EQ(name.find(weak), name.npos) << name;
  }
}

// With TLS 1.3 on there is always a share; and an address is no server name.
TEST(ClientOffer, AShareForTheFirstGroupWhenX25519IsNotListed) {
  TVxSecurityOptions options = OfferOptions("127.0.0.1");
  auto& groups = options.ClientHelloExtensions.FindOrAdd<TTLSSupportedGroupsExtension>();
  groups.Add(kex_secp384r1);
  groups.Add(kex_secp256r1);
  const TClientOffer offer(options);
  EXPECT_EQ(OnlyShare(offer).Group, kex_secp384r1);
  EXPECT_FALSE(offer.Hello().extensions.Find<TTLSServerNameExtension>());

  options.ClientHelloExtensions = {};
  EXPECT_EQ(OnlyShare(TClientOffer(options)).Group, kex_x25519);
}

// secp256k1 and the binary curves are listed for TLS 1.2 alone: no share is made for them, even
// when asked for, and a server may not ask for one.
TEST(ClientOffer, SharesAreOnlyForTheGroupsOfTls13) {
  const struct {
    std::vector<TVxKExNamedGroupType> listed;
    std::vector<TVxKExNamedGroupType> wanted;
    std::vector<TVxKExNamedGroupType> shared;
  } cases[] = {
      {{kex_secp256k1, kex_secp256r1}, {}, {kex_secp256r1}},
      {{kex_sect571r1, kex_secp256k1, kex_secp384r1, kex_ffDHE2048},
       {kex_secp256k1, kex_sect571r1, kex_ffDHE2048},
       {kex_ffDHE2048}},
      {{kex_secp256k1, kex_sect283k1}, {}, {}},
  };
  for (const auto& test : cases) {
    TVxSecurityOptions options = OfferOptions("localhost");
    options.Protocols = {spTls13};
    options.CipherSuites = {caAES_128_GCM_SHA256};
    auto& groups = options.ClientHelloExtensions.FindOrAdd<TTLSSupportedGroupsExtension>();
    for (const auto group : test.listed) groups.Add(group);
    for (const auto group : test.wanted)
      options.ClientHelloExtensions.FindOrAdd<TTLSKeyShareExtension>().Add(group);
    const TClientOffer offer(options);
    std::vector<TVxKExNamedGroupType> shared;
    for (const auto& entry : offer.Hello().extensions.Find<TTLSKeyShareExtension>()->Entries)
      shared.push_back(entry.Group);
    EXPECT_EQ(shared, test.shared) << test.listed.size();
  }

  TVxSecurityOptions options = OfferOptions("localhost");
  options.Protocols = {spTls13};
  options.CipherSuites = {caAES_128_GCM_SHA256};
  TClientOffer offer(options);
  ASSERT_TRUE(offer.OffersGroup(kex_secp256k1));
  TServerHello request{.version = 0x0303,
                       .random = HelloRetryRequestRandom,
                       .session_id = {},
                       .suite = caAES_128_GCM_SHA256};
  auto& share = request.extensions.FindOrAdd<TTLSKeyShareExtension>();
  share.Add(kex_secp256k1);
  share.GroupsOnly = true;
  EXPECT_VX_ERROR(offer.Retry(request), seVerifyKeyExAlgFailed);
}

}  // namespace
}  // namespace tazmir
