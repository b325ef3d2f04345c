// The handshakes without a transport: our client and server trade bytes in memory, while one of
// them misbehaves on purpose or the bytes are changed on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "security/tls/component/client_options.h"
#include "security/tls/connection/protocol_engine.h"
#include "security/tls/handshake/client_handshake.h"
#include "security/tls/handshake/server_handshake.h"
#include "security/tls/keys/key_exchange.h"
#include "support/files.h"
#include "support/pki.h"

namespace tazmir::test {
namespace {

using enum TVxErrorCode;
using enum TVxHandshakeType;
using enum TVxSSLCipherAlgorithm;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;

using TTamper = std::function<void(TBytes& records)>;

// The private key goes to the first certificate of the bundle, so the identity's own certificate
// has to stand first in its file, with any issuers after it. An empty bundle is not handled:
// front() needs at least one entry.
TVxCertificateArray ChainOf(const Identity& identity) {
  TVxCertificateArray chain = TVxCertificate::FromBundle(ToBytes(ReadFile(identity.certificate)));
  TVxKey key;
  key.Load(ToBytes(ReadFile(identity.key)));
  chain.front()->GetKey().Assign(key);
  return chain;
}

// Reads the same bundle as ChainOf but leaves the private key out, which is enough for a
// certificate that an end is merely to trust.
TVxCertificatePtr CertificateOf(const Identity& identity) {
  return TVxCertificate::FromBundle(ToBytes(ReadFile(identity.certificate))).front();
}

// One side of a connection: the engine together with what has reached it and what came out of it.
// Carry fills in everything but the engine, so a test reads a failure here as a value and needs no
// try block of its own.
struct End {
  // Pair passes null for an honest client and a factory for an end whose handshake layer overrides
  // Send.
  explicit End(TVxSecurityOptions options, const THandshakeLayerClass& layer = nullptr)
      : engine(std::move(options), layer) {}

  TProtocolEngine engine;
  // It outlives a single delivery, so bytes that ProcessRecord does not consume wait here for the
  // next ones.
  TRecordMessage input;
  // Once this is set, Carry feeds the engine no more records, so it keeps the first error and no
  // later one replaces it.
  std::optional<TVxErrorCode> error;
  std::optional<TVxAlertDescription> alert;  // The one that this end sent with its error.
  // Application data of all records so far, joined. Echo empties it before it sends.
  std::string received;
};

// A client that changes or leaves out what it sends, before it enters the transcript.
class HostileClient : public TClientHandshakeLayer {
 public:
  using TClientHandshakeLayer::TClientHandshakeLayer;
  // Static because the engine makes the layer itself from a factory, which leaves no way to hand a
  // hook to one instance. Returning true sends the message, with whatever the hook changed in it;
  // returning false drops it.
  static inline std::function<bool(HostileClient&, THandshakeMessage&)> change;

  // Sends `message` now, on top of what the handshake sends.
  void SendToo(THandshakeMessage message) { TClientHandshakeLayer::Send(std::move(message)); }

  // Sends `message` whatever the handshake expects.
  static void Force(const End& end, THandshakeMessage message) {
    // The engine gives out its handshake layer as const, hence the cast. The static_cast checks
    // nothing, so `end` must be the client of a Pair made with `hostile` set.
    auto& layer =
        const_cast<HostileClient&>(static_cast<const HostileClient&>(end.engine.Handshake()));
    // The qualified name bypasses the override below, so `change` neither sees nor drops this
    // message.
    layer.TClientHandshakeLayer::Send(std::move(message));
  }

 protected:
  // The hook runs before the message goes on. Whatever it sends through SendToo therefore goes
  // ahead of this message, and since SendToo calls the base class directly, the hook is not
  // entered again.
  void Send(THandshakeMessage message) override {
    if (!change || change(*this, message)) TClientHandshakeLayer::Send(std::move(message));
  }
};

// A server that notes the type of each message that it sends.
class WatchedServer : public TServerHandshakeLayer {
 public:
  using TServerHandshakeLayer::TServerHandshakeLayer;
  // Shared by all servers of this class and emptied by the constructor of Pair. Once a second pair
  // is made, the notes of the first are gone, and a count describes the newest pair.
  static inline std::vector<TVxHandshakeType> sent;

 protected:
  void Send(THandshakeMessage message) override {
    // The type has to be noted before the next line moves the message away.
    sent.push_back(message.HandshakeType());
    TServerHandshakeLayer::Send(std::move(message));
  }
};

// Our client and server, connected by memory.
class Pair {
 public:
  // The options are taken by value, so a test can go on using its own copies for another pair. The
  // server is watched in every pair, while the client is hostile on request.
  Pair(TVxSecurityOptions client, TVxSecurityOptions server, bool hostile = false)
      : client_(std::move(client), hostile ? NewHandshakeLayer<HostileClient> : nullptr),
        server_(std::move(server), NewHandshakeLayer<WatchedServer>) {
    // Makes a count cover this pair alone, which the resumption tests need after they have made a
    // first pair to get a session.
    WatchedServer::sent.clear();
  }

  End& Client() { return client_; }
  End& Server() { return server_; }

  // Runs until neither end has anything more to say.
  void Run() {
    // A pass in which neither end had output ends the loop. An end that failed may still have an
    // alert to deliver, so the loop looks at output and not at errors.
    for (bool moved = true; moved;) {
      // The single | runs both directions in each pass. With || the server's output would wait
      // until the client had none left.
      moved = Carry(client_, server_, to_server) | Carry(server_, client_, to_client);
    }
  }

  // Protocol errors do not come out of this call: Carry stores them in the ends, and the test has
  // to look there or at IsEstablished.
  void Handshake() {
    client_.engine.StartHandshake();
    server_.engine.StartHandshake();
    Run();
  }

  // The errors of both ends, for a failure's message.
  [[nodiscard]] std::string Errors() const {
    const auto text = [](const End& end) {
      return end.error ? std::string(EVxError(*end.error).what()) : std::string("none");
    };
    return "client: " + text(client_) + ", server: " + text(server_);
  }

  // Both sides are asked, and their errors as well, because one side can be done while the other
  // fails. In TLS 1.3 a client has finished before the server reads its last messages, so a server
  // that refuses them leaves a client that looks established.
  [[nodiscard]] bool IsEstablished() {
    return !client_.error && !server_.error && client_.engine.Handshake().IsEstablished() &&
           server_.engine.Handshake().IsEstablished();
  }

  // Sends a line each way and tells whether both arrived.
  bool Echo() {
    // Emptied first because the result below is an exact comparison, and text from an earlier echo
    // would spoil it.
    client_.received.clear();
    server_.received.clear();
    // An engine that cannot send throws here, outside Carry. That counts as a failed echo and
    // leaves `error` as it was.
    try {
      client_.engine.Send(ToBytes("ping"));
      server_.engine.Send(ToBytes("pong"));
    } catch (const EVxError&) {
      return false;
    }
    Run();
    return server_.received == "ping" && client_.received == "pong";
  }

  // Called with all the bytes of one delivery, which may hold several records, before the receiver
  // sees them. It may change, grow or shrink them, and the same function object serves the whole
  // life of the pair, so it can count across deliveries.
  TTamper to_server;
  TTamper to_client;

 private:
  // Moves all pending output of one end to the other and lets that end work through it. The result
  // tells whether there was output to move, not whether the receiver accepted it.
  static bool Carry(End& from, End& to, const TTamper& tamper) {
    if (!from.engine.HasOutput()) return false;
    TBytes bytes;
    from.engine.TakeOutput(bytes);
    if (tamper) tamper(bytes);
    to.input.Append(bytes);
    // An end that has failed still gets bytes appended but processes none. An error set inside the
    // loop also ends it, since neither handler rethrows.
    while (!to.error) {
      try {
        const TProtocolEngine::TResult result = to.engine.ProcessRecord(to.input);
        // Any status but ssOK means that no further record comes out of the input for now; what
        // remains stays in `input`.
        if (result.status != TVxSSLStatus::ssOK) break;
        to.received.append(AsText(result.data));
      } catch (const EVxAlertError& error) {
        to.error = error.ErrorCode();
        to.alert = error.Alert();
      } catch (const EVxError& error) {
        // An error of this kind carries no alert, so `alert` stays empty and a test can tell the
        // two apart.
        to.error = error.ErrorCode();
      }
    }
    return true;
  }

  End client_;
  End server_;
};

// Makes the keys and certificates once for the whole suite, as generating them for each test would
// be slow. The tests share them and only read them, and get options from the helpers below that
// they may change freely.
class Handshakes : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The order matters: a root has to exist before it can sign a leaf.
    pki_ = new Pki;
    root_ = new Identity(pki_->Root("Root"));
    rsa_root_ = new Identity(pki_->Root("RSA Root", {.key = "RSA"}));
    // Two names in one certificate let a test change the host and still pass the name check, so
    // that a refused resumption can fall back to a full handshake that succeeds.
    server_ = new Identity(pki_->Leaf(
        *root_, "localhost", {.extensions = {"subjectAltName=DNS:localhost,DNS:other.test"}}));
    rsa_server_ = new Identity(pki_->Leaf(*rsa_root_, "localhost", {.key = "RSA"}));
    client_ =
        new Identity(pki_->Leaf(*root_, "client", {.extensions = {"extendedKeyUsage=clientAuth"}}));
  }

  // `root` is the one authority that this client trusts, so it has to be the root that signed the
  // server's certificate: root_ for server_, rsa_root_ for rsa_server_.
  static TVxSecurityOptions ClientOptions(TVxSSLProtocol protocol, const Identity& root) {
    TVxSecurityOptions options;
    options.ConnectionEnd = ceClient;
    options.Protocols = {protocol};
    // One suite for TLS 1.3, one for TLS 1.2 with an EC key and one for TLS 1.2 with an RSA key,
    // so the same list fits both versions and both kinds of server.
    options.CipherSuites = {caAES_128_GCM_SHA256, caECDHE_ECDSA_AES_128_GCM_SHA256,
                            caRSA_AES_128_GCM_SHA256};
    options.CACertificate = CertificateOf(root);
    options.CertificateHostName = "localhost";
    // The policy object ends with this function; what lasts is what it sets in
    // options.ClientHelloExtensions.
    TVxSSLSecurityOptions policy(options.ClientHelloExtensions);  // Our client's usual hello.
    policy.SetUseSecureSessionResumption(true);
    return options;
  }

  static TVxSecurityOptions ServerOptions(TVxSSLProtocol protocol, const Identity& own) {
    TVxSecurityOptions options;
    options.ConnectionEnd = ceServer;
    options.Protocols = {protocol};
    options.CipherSuites = {caAES_128_GCM_SHA256, caECDHE_ECDSA_AES_128_GCM_SHA256,
                            caRSA_AES_128_GCM_SHA256};
    // The files are read once, here, and the lambda owns the chain. It ignores what the request
    // says, so each connection made from these options shows the same certificate.
    options.OnCertificateRequest = [chain = ChainOf(own)](const auto&) { return chain; };
    return options;
  }

  // A server that demands a certificate of `client_`, and a client that has one.
  static std::pair<TVxSecurityOptions, TVxSecurityOptions> WithClientCertificate(
      TVxSSLProtocol protocol) {
    TVxSecurityOptions client = ClientOptions(protocol, *root_);
    client.OnCertificateRequest = [chain = ChainOf(*client_)](const auto&) { return chain; };
    TVxSecurityOptions server = ServerOptions(protocol, *server_);
    // Both settings are needed: this one makes the server ask and insist, and the authority below
    // lets it verify the client's certificate, which root_ signed.
    server.IsClientCertificateRequired = true;
    server.CACertificate = CertificateOf(*root_);
    // The client comes first, as in the constructor of Pair and in the binding that unpacks this.
    return {client, server};
  }

  static inline Pki* pki_;
  static inline Identity* root_;
  static inline Identity* rsa_root_;
  static inline Identity* server_;
  static inline Identity* rsa_server_;
  static inline Identity* client_;

  // The hooks capture locals of their test by reference. One left in place would be called by the
  // next test's hostile client after those locals are gone.
  void TearDown() override { HostileClient::change = nullptr; }
};

// Puts `extension` at the end of the ServerHello in the plain handshake records of `records`,
// for the `which`th ServerHello seen.
TTamper AddToServerHello(ByteView extension, int which) {
  // The lambda owns a copy of the extension, since the caller's view may end sooner. `seen` lives
  // in the lambda and counts across deliveries, which is why it is mutable: the two hellos of a
  // retried handshake come in different calls.
  return [extension = ToBytes(extension), which, seen = 0](TBytes& records) mutable {
    // Walks from record to record. The condition makes sure that a whole header is there before
    // the length at its bytes 3 and 4 is read.
    for (size_t at = 0; at + kRecordHeaderSize <= records.size();) {
      const size_t length = LoadBigEndian<uint16_t>(&records[at + 3]);
      const size_t body = at + kRecordHeaderSize;
      // Content type 22 is a handshake record and message type 2 a ServerHello. The hello has to
      // be the first message in its record to be found. `seen` grows only for a match, because &&
      // stops before it otherwise.
      if (records[at] == 22 && records[body] == 2 && seen++ == which) {
        // Skips the message header, the two bytes of version and the 32 of random, which puts the
        // cursor on the length of the session id.
        size_t cursor = body + kHandshakeHeaderSize + 2 + 32;
        // Now the cursor is on the length of the extension block. With a session id of 32 bytes
        // and a header of 4 that is 4 + 34 + 1 + 32 + 2 + 1 = 74 bytes into the message.
        cursor += 1 + records[cursor] + 2 + 1;  // Session id, suite and compression.
        // Adds the extension's size to a big-endian number in place and carries between its bytes:
        // 0x00FE in two bytes, grown by 6, becomes 0x01 0x04. A sum too large for the width would
        // lose its top bits.
        const auto grow = [&](size_t offset, size_t width) {
          uint64_t value = 0;
          for (size_t i = 0; i < width; ++i) value = value << 8 | records[offset + i];
          value += extension.size();
          for (size_t i = width; i-- > 0; value >>= 8) records[offset + i] = uint8_t(value);
        };
        // Three lengths enclose the new bytes: those of the extension block, of the message after
        // its type byte, and of the record. If one of them kept its old value, the client would
        // fail on the framing and not on the extension.
        grow(cursor, 2);
        grow(body + 1, 3);
        grow(at + 3, 2);
        // `length` was read before the growing, so it still marks the old end of the record. That
        // is the end of the extensions too, provided that the hello is the last message in its
        // record. All three length fields lie before this point and do not move.
        records.insert(records.begin() + body + length, extension.begin(), extension.end());
        return;
      }
      at = body + length;
    }
  };
}

TEST_F(Handshakes, AnHonestPairCompletesInEachVersion) {
  // The baseline for the tests below: with the same options and no interference both versions
  // work, so a failure there comes from what the test changed.
  for (const auto protocol : {spTls12, spTls13}) {
    Pair pair(ClientOptions(protocol, *root_), ServerOptions(protocol, *server_));
    pair.Handshake();
    EXPECT_TRUE(pair.IsEstablished()) << pair.Errors();
    EXPECT_TRUE(pair.Echo());
  }
}

TEST_F(Handshakes, AClientCertificateWithoutItsVerifyIsRefused) {
  for (const auto protocol : {spTls12, spTls13}) {
    auto [client, server] = WithClientCertificate(protocol);
    // The message is dropped before it enters the client's transcript, so the client's Finished
    // still matches what the server has seen. Only the missing step can give it away, and the
    // server has to notice that by the order of messages.
    HostileClient::change = [](HostileClient&, THandshakeMessage& message) {
      return message.HandshakeType() != htCertificateVerify;
    };
    Pair pair(client, server, true);
    pair.Handshake();
    EXPECT_EQ(pair.Server().error, seUnexpectedPacketType) << int(protocol);
    EXPECT_EQ(pair.Server().received, "");
  }
}

TEST_F(Handshakes, AServerHelloMayClaimAPreSharedKeyOnlyIfOneWasOffered) {
  // The extension pre_shared_key as a ServerHello carries it: type 0x0029, a length of 2 and the
  // selected identity, number 0.
  const uint8_t pre_shared_key[] = {0x00, 0x29, 0x00, 0x02, 0x00, 0x00};
  for (const bool retried : {false, true}) {
    TVxSecurityOptions server = ServerOptions(spTls13, *server_);
    // With P-384 as its one group, the server finds no share that it can use in the first hello
    // and asks for another.
    if (retried) server.SupportedKExNamedGroups = {TVxKExNamedGroupType::kex_secp384r1};
    Pair pair(ClientOptions(spTls13, *root_), server);
    // A retry request is a ServerHello by type, so in the retried round number 0 is the request
    // and number 1 the real answer.
    pair.to_client = AddToServerHello(pre_shared_key, retried ? 1 : 0);
    pair.Handshake();
    // The added bytes also make the two transcripts differ, which would break the handshake a
    // little later anyway. The exact code shows that the extension itself was refused. The client
    // was given no session and so had no key to offer.
    EXPECT_EQ(pair.Client().error, seWrongExtensionData) << retried;
    EXPECT_FALSE(pair.Client().engine.Handshake().IsEstablished());
  }
}

TEST_F(Handshakes, ARetriedHelloStillCompletes) {
  TVxSecurityOptions server = ServerOptions(spTls13, *server_);
  server.SupportedKExNamedGroups = {TVxKExNamedGroupType::kex_secp384r1};
  Pair pair(ClientOptions(spTls13, *root_), server);
  pair.Handshake();
  EXPECT_TRUE(pair.IsEstablished());
  // The retry request and the hello after it both count as htServerHello. A count of 1 would mean
  // that no retry took place and the test proved nothing.
  EXPECT_EQ(std::count(WatchedServer::sent.begin(), WatchedServer::sent.end(), htServerHello), 2);
}

// Rewrites each hello of a HostileClient before it enters the transcript.
void ChangeHellos(std::function<void(TClientHello&)> change) {
  // The hook owns `change`, but whatever `change` captured by reference stays with the caller. It
  // sees each ClientHello, the one after a retry request or in a renegotiation included.
  HostileClient::change = [change = std::move(change)](HostileClient&, THandshakeMessage& message) {
    if (message.HandshakeType() != htClientHello) return true;
    // The hello is taken apart, changed and written anew, so the lengths come out right whatever
    // `change` did to it.
    TClientHello hello = TClientHello::Read(TMessageReader(message.Body()));
    change(hello);
    message = hello.Write();
    return true;
  };
}

// The server takes the first share of a group that it uses in TLS 1.3, and reads no other.
TEST_F(Handshakes, TheServerReadsOnlyTheKeyShareThatItTakes) {
  using enum TVxKExNamedGroupType;
  using TEntries = std::vector<TTLSKeyShareExtension::Entry>;
  // Far too short for ffdhe2048, whose public values take 256 bytes. A server that merely looks at
  // this share has to fail, which makes it a probe for reading too much.
  const TBytes short_value = {1, 2, 3};
  // Here the length is right and the value is not: 1 raised to any power is 1, so the secret would
  // not depend on the server's key.
  TBytes one(256);
  one.back() = 1;
  const struct {
    const char* name;
    TEntries before;  // The client's own share, of P-256, comes between.
    TEntries after;
    TVxKExNamedGroupTypes server_groups;
    std::optional<TVxErrorCode> error;
  } cases[] = {
      {"secp256k1, which is not for TLS 1.3",
       {{kex_secp256k1, TBytes(65, 4)}},
       {},
       kDefaultKExNamedGroups,
       std::nullopt},
      {"a short ffdhe2048 of a group that is not taken",
       {{kex_ffDHE2048, short_value}},
       {},
       {kex_secp256r1},
       std::nullopt},
      {"a short ffdhe2048 after the one taken",
       {},
       {{kex_ffDHE2048, short_value}},
       kDefaultKExNamedGroups,
       std::nullopt},
      {"a short ffdhe2048 that is taken",
       {{kex_ffDHE2048, short_value}},
       {},
       kDefaultKExNamedGroups,
       seWrongExtensionData},
      {"an ffdhe2048 of 1 that is taken",
       {{kex_ffDHE2048, one}},
       {},
       kDefaultKExNamedGroups,
       seWrongExtensionData},
  };
  // The order of the entries decides. An ffdhe2048 share ahead of P-256 is taken when the server
  // uses that group, and its bad value is fatal; when the server has P-256 alone, the same share
  // is passed over. Behind P-256 it does no harm even with the default groups, because the choice
  // has already been made.
  for (const auto& test : cases) {
    ChangeHellos([&](TClientHello& hello) {
      TEntries& entries = hello.extensions.FindOrAdd<TTLSKeyShareExtension>().Entries;
      // The client has written its own share already, so the extra ones can be put around it.
      // Inserting at both ends keeps it between them.
      entries.insert(entries.begin(), test.before.begin(), test.before.end());
      entries.insert(entries.end(), test.after.begin(), test.after.end());
    });
    TVxSecurityOptions client = ClientOptions(spTls13, *root_);
    // Fixes the client's own share to P-256, so the cases do not depend on which groups a client
    // would pick by itself.
    client.ClientHelloExtensions.FindOrAdd<TTLSKeyShareExtension>().Add(kex_secp256r1);
    TVxSecurityOptions server = ServerOptions(spTls13, *server_);
    server.SupportedKExNamedGroups = test.server_groups;
    Pair pair(client, server, true);
    pair.Handshake();
    // An empty expectation compares equal to an empty error, so this one line covers the accepted
    // and the refused shares.
    EXPECT_EQ(pair.Server().error, test.error) << test.name;
    if (!test.error) {
      EXPECT_TRUE(pair.IsEstablished()) << test.name << ": " << pair.Errors();
    }
  }
}

// A client of TLS 1.3 puts at least TLS 1.0 in the old version field.
TEST_F(Handshakes, ATls13HelloWithSsl3InItsOldVersionIsRefused) {
  // 0x0300 is SSL 3.0 and 0x0301 is TLS 1.0, the lowest value that passes, so the two rounds stand
  // on either side of the limit.
  for (const uint16_t version : {0x0300, 0x0301}) {
    // The rest of the hello stays as it was, supported versions included, so the old field alone
    // decides.
    ChangeHellos([&](TClientHello& hello) { hello.version = version; });
    Pair pair(ClientOptions(spTls13, *root_), ServerOptions(spTls13, *server_), true);
    pair.Handshake();
    if (version == 0x0300) {
      EXPECT_EQ(pair.Server().error, seNotAgreeOnProtocol);
      EXPECT_EQ(pair.Server().alert, TVxAlertDescription::adProtocolVersion);
    } else {
      EXPECT_TRUE(pair.IsEstablished()) << pair.Errors();
    }
  }
}

// A client of TLS 1.3 lists every version that it has, and lands on the best that the server
// has. A server that has better versions than the hello offers ends its random with a sentinel,
// and a client that had them refuses it: someone took them out of its hello.
TEST_F(Handshakes, AClientLandsOnAnOldVersionOnlyWhereTheServerHasNoBetter) {
  // `client` and `server` are what each end enables, and `left_in_hello` is what remains of the
  // client's list on the way out; empty means untouched. In the third row both have TLS 1.1 and
  // 1.3 but the hello offers 1.1 alone: the server agrees to 1.1, marks its random because it has
  // 1.3, and the client sees that it could have had better. In the last row nothing is removed,
  // yet the server's TLS 1.3 makes it mark the random, and a client of TLS 1.2 refuses that.
  const struct {
    TVxSSLProtocols client;
    TVxSSLProtocols server;
    TVxSSLProtocols left_in_hello;
    std::optional<TVxErrorCode> error;
  } cases[] = {
      {{spTls1, spTls11, spTls12, spTls13}, {spTls1, spTls11}, {}, std::nullopt},
      {{spTls11, spTls13}, {spTls11}, {}, std::nullopt},
      {{spTls11, spTls13}, {spTls11, spTls13}, {spTls11}, seIllegalRandomParameter},
      {{spTls11, spTls12, spTls13},
       {spTls11, spTls12, spTls13},
       {spTls11, spTls12},
       seIllegalRandomParameter},
      {{spTls12, spTls13}, {spTls12, spTls13}, {spTls12}, seIllegalRandomParameter},
      // Only a client of TLS 1.3 heeds the sentinel of TLS 1.2.
      {{spTls12}, {spTls12, spTls13}, {}, std::nullopt},
      {{spTls11, spTls12}, {spTls11, spTls13}, {}, seIllegalRandomParameter},
  };
  for (const auto& test : cases) {
    ChangeHellos([&](TClientHello& hello) {
      if (test.left_in_hello.IsEmpty()) return;
      // Replaces the list in the hello only. The client's own options still name the better
      // versions, which is what lets it recognise the mark.
      hello.extensions.FindOrAdd<TTLSSupportedVersionsExtension>().Versions = test.left_in_hello;
    });
    TVxSecurityOptions client = ClientOptions(spTls13, *root_);
    client.Protocols = test.client;
    // The other suites need TLS 1.2 or later. Without this one on both ends, the rows that land on
    // TLS 1.0 or 1.1 would fail for want of a common suite.
    client.CipherSuites.push_back(caECDHE_ECDSA_AES_128_CBC_SHA);
    TVxSecurityOptions server = ServerOptions(spTls13, *server_);
    server.Protocols = test.server;
    server.CipherSuites.push_back(caECDHE_ECDSA_AES_128_CBC_SHA);
    Pair pair(client, server, true);
    pair.Handshake();
    const std::string name = Format("client %d, server %d", test.client.Bits(), test.server.Bits());
    EXPECT_EQ(pair.Client().error, test.error) << name << ": " << pair.Errors();
    if (test.error) continue;
    EXPECT_TRUE(pair.IsEstablished()) << name << ": " << pair.Errors();
    // The best version that both ends enable: the first row has TLS 1.0 and 1.1 in common and must
    // end at 1.1.
    EXPECT_EQ(pair.Client().engine.Handshake().Session().Protocol,
              TVxSSLVersionHelper::HighestProtocol(test.client & test.server))
        << name;
  }
}

// The second hello is the first again, with another key share: a server may refuse any other
// change.
TEST_F(Handshakes, TheHelloAfterARetryRequestChangesOnlyTheKeyShare) {
  TVxSecurityOptions server = ServerOptions(spTls13, *server_);
  server.SupportedKExNamedGroups = {TVxKExNamedGroupType::kex_secp384r1};
  std::vector<TBytes> hellos;
  // This hook only watches. It copies the bytes because the message is moved on right after it
  // returns.
  HostileClient::change = [&](HostileClient&, THandshakeMessage& message) {
    if (message.HandshakeType() == htClientHello) hellos.push_back(ToBytes(message.Complete()));
    return true;
  };
  Pair pair(ClientOptions(spTls13, *root_), server, true);
  pair.Handshake();
  ASSERT_TRUE(pair.IsEstablished()) << pair.Errors();
  // Fewer than two would mean that no retry happened, and the comparison below would have nothing
  // to compare.
  ASSERT_EQ(hellos.size(), 2u);

  // Everything before the extensions, and each extension but the key share and the padding.
  const auto kept = [](const TBytes& hello) {
    // Starts behind the version and the random. The three steps after it skip the session id, the
    // suites and the compression methods, whose lengths take one, two and one bytes.
    size_t at = kHandshakeHeaderSize + 2 + 32;
    at += 1 + hello[at];
    at += 2 + LoadBigEndian<uint16_t>(&hello[at]);
    at += 1 + hello[at];
    // The first part runs from the version to the compression methods. The length of the extension
    // block is left out on purpose, since another key share may change it.
    std::vector<TBytes> parts = {TBytes(hello.begin() + kHandshakeHeaderSize, hello.begin() + at)};
    for (at += 2; at < hello.size();) {
      const uint16_t code = LoadBigEndian<uint16_t>(&hello[at]);
      // The 4 covers the type and the length of the extension, two bytes each.
      const size_t end = at + 4 + LoadBigEndian<uint16_t>(&hello[at + 2]);
      // 0x0033 is the key share and 0x0015 the padding, which has to follow the change in size.
      // The others are kept whole and in order, so a mere change of order fails the comparison
      // too.
      if (code != 0x0033 && code != 0x0015)
        parts.emplace_back(hello.begin() + at, hello.begin() + end);
      at = end;
    }
    return parts;
  };
  EXPECT_EQ(kept(hellos[1]), kept(hellos[0]));
  // The stored bytes include the message header, which Read does not expect.
  const auto second =
      TClientHello::Read(TMessageReader(ByteView(hellos[1]).subspan(kHandshakeHeaderSize)));
  const auto& share = *second.extensions.Find<TTLSKeyShareExtension>();
  // The share for the group that was asked for replaces the earlier one and is not added to it.
  ASSERT_EQ(share.Entries.size(), 1u);
  EXPECT_EQ(share.Entries.front().Group, TVxKExNamedGroupType::kex_secp384r1);
}

// The name that the client checks is the one it sends; an address is checked and never sent.
TEST_F(Handshakes, TheClientChecksTheNameItSendsAndRefusesWithoutOne) {
  // The certificate names localhost and other.test. The first two hosts pass; the third is sent
  // and then fails the check; the address and the empty name are not sent and are refused as well.
  const struct {
    std::string host;
    bool sends_name;
    std::optional<TVxErrorCode> error;
  } cases[] = {{"localhost", true, std::nullopt},
               {"other.test", true, std::nullopt},
               {"elsewhere.test", true, seInvalidSubjectName},
               {"127.0.0.1", false, seInvalidSubjectName},
               {"", false, seInvalidSubjectName}};
  for (const auto& test : cases) {
    TVxSecurityOptions client = ClientOptions(spTls13, *root_);
    client.CertificateHostName = test.host;
    Pair pair(client, ServerOptions(spTls13, *server_));
    pair.Handshake();
    EXPECT_EQ(pair.Client().error, test.error) << test.host << ": " << pair.Errors();
    // Read from the server's side, so this is what really arrived. It works for the refused hosts
    // too, since the client refuses only after the server has read its hello.
    const auto* sent =
        pair.Server().engine.Handshake().PeerExtensions().Find<TTLSServerNameExtension>();
    ASSERT_EQ(sent != nullptr, test.sends_name) << test.host;
    if (sent) {
      EXPECT_EQ(sent->ServerNames, std::vector<std::string>{test.host});
    }
  }
}

// The suite code that signals secure renegotiation may open a first hello only.
TEST_F(Handshakes, ARenegotiationThatSignalsLikeAFirstHelloIsDenied) {
  for (const bool signals : {false, true}) {
    TVxSecurityOptions server = ServerOptions(spTls12, *server_);
    // Allowed on purpose, so that the signal is the one thing left that can cause a refusal.
    server.ClientInitiatedRenegotiationIsAllowed = true;
    HostileClient::change = [signals](HostileClient& layer, THandshakeMessage& message) {
      // The layer is established only when it renegotiates, so the first hello goes out unchanged.
      if (signals && message.HandshakeType() == htClientHello && layer.IsEstablished()) {
        // A view into the message itself: writing to it changes what is sent, and no length
        // changes.
        const ByteSpan bytes = message.Complete();
        size_t at = kHandshakeHeaderSize + 2 + 32;
        // Behind the session id and the two bytes that give the length of the suite list, which is
        // where the first suite stands.
        at += 1 + bytes[at] + 2;
        // 0x00FF is the signalling suite. It overwrites the first suite, so the list keeps its
        // length.
        bytes[at] = 0x00;
        bytes[at + 1] = 0xFF;
      }
      return true;
    };
    Pair pair(ClientOptions(spTls12, *root_), server, true);
    pair.Handshake();
    ASSERT_TRUE(pair.IsEstablished());
    // This only queues the new hello; Run carries it over.
    pair.Client().engine.Renegotiate();
    pair.Run();
    if (signals) {
      EXPECT_EQ(pair.Server().error, seRenegotiationDenied);
    } else {
      EXPECT_TRUE(pair.IsEstablished());
      EXPECT_TRUE(pair.Echo());
    }
  }
}

// A refused renegotiation must leave no trace: the next one, which the server asks for, completes.
TEST_F(Handshakes, ARefusedRenegotiationLeavesTheConnectionAsItWas) {
  Pair pair(ClientOptions(spTls12, *root_), ServerOptions(spTls12, *server_));
  pair.Handshake();
  ASSERT_TRUE(pair.IsEstablished());
  // The server's options do not allow a client to renegotiate. It has to turn the request down
  // without an error on either side, and the old keys have to go on working.
  pair.Client().engine.Renegotiate();
  pair.Run();
  EXPECT_FALSE(pair.Client().error);
  EXPECT_FALSE(pair.Server().error);
  EXPECT_TRUE(pair.Echo());

  // Forgets the first handshake, so the count below covers the renegotiation alone.
  WatchedServer::sent.clear();
  pair.Server().engine.Renegotiate();
  pair.Run();
  EXPECT_TRUE(pair.IsEstablished());
  EXPECT_TRUE(pair.Echo());
  // The checks before it would also pass if the server's request had been ignored, since the old
  // connection still works. One Finished shows that a second handshake really ran to its end.
  EXPECT_EQ(std::count(WatchedServer::sent.begin(), WatchedServer::sent.end(), htFinished), 1);
}

// Nor may a refused hello open the door to the messages that would follow it.
TEST_F(Handshakes, ACertificateAfterARefusedRenegotiationIsUnexpected) {
  // Hostile without a hook: the client behaves honestly until Force is called.
  Pair pair(ClientOptions(spTls12, *root_), ServerOptions(spTls12, *server_), true);
  pair.Handshake();
  pair.Client().engine.Renegotiate();
  pair.Run();
  ASSERT_FALSE(pair.Server().error);
  // What an accepted renegotiation might bring next. Force is needed because the client's own
  // handshake would not send it at this point.
  HostileClient::Force(pair.Client(),
                       TCertificateMessage{.certificates = ChainOf(*client_)}.Write(spTls12));
  pair.Run();
  EXPECT_EQ(pair.Server().error, seUnexpectedPacketType);
  // The refusal has to come before the message is used, so no certificate may be left in the
  // session.
  EXPECT_FALSE(pair.Server().engine.Handshake().Session().PeerCertificate);
}

// A message that the server did not ask for is unexpected, even where it would be harmless.
TEST_F(Handshakes, AMessageThatWasNotAskedForIsUnexpected) {
  const struct {
    const char* name;
    TVxSSLProtocol protocol;
    bool resumes;
    TVxHandshakeType before;  // The client's message that the extra one goes ahead of.
    TVxHandshakeType extra;
  } cases[] = {
      {"an unrequested certificate", spTls12, false, htClientKeyExchange, htCertificate},
      {"an unrequested certificate", spTls13, false, htFinished, htCertificate},
      {"a key exchange when resuming", spTls12, true, htFinished, htClientKeyExchange},
      {"a second hello", spTls13, false, htFinished, htClientHello},
  };
  for (const auto& test : cases) {
    TVxSecurityOptions server = ServerOptions(test.protocol, *server_);
    // Gives the client a ticket, which the row that resumes needs in order to have a session to
    // offer.
    server.NewSessionTicketDistributedCount = 1;
    TVxSecurityOptions client = ClientOptions(test.protocol, *root_);
    if (test.resumes) {
      // This pair is honest, so the hook from an earlier row does not touch it. It exists to
      // produce the session and ends before the pair under test is made.
      Pair first(client, server);
      first.Handshake();
      ASSERT_TRUE(first.Echo());
      client.SessionInfo = first.Client().engine.Handshake().Session();
    }
    const TVxCertificateArray chain = ChainOf(*client_);
    // When the message named by `before` comes up, the extra one is sent first and the true at the
    // end lets the expected one follow. The server thus gets a complete handshake with one message
    // too many.
    HostileClient::change = [&](HostileClient& layer, THandshakeMessage& message) {
      if (message.HandshakeType() != test.before) return true;
      if (test.extra == htCertificate) {
        // The protocol is passed because a certificate message is laid out differently in TLS 1.3.
        layer.SendToo(TCertificateMessage{.certificates = chain}.Write(test.protocol));
      } else if (test.extra == htClientKeyExchange) {
        THandshakeMessage exchange(htClientKeyExchange);
        // As long as an uncompressed P-256 point and with its leading 4, so the message has a
        // plausible shape and the server has to object to its type.
        exchange.WriteBuf8(TBytes(65, 4));
        layer.SendToo(std::move(exchange));
      } else {
        layer.SendToo(TClientHello{
            .version = 0x0303, .suites = {caAES_128_GCM_SHA256}, .compression_methods = {0}}
                          .Write());
      }
      return true;
    };
    Pair pair(client, server, true);
    pair.Handshake();
    EXPECT_EQ(pair.Server().error, seUnexpectedPacketType)
        << test.name << " " << int(test.protocol) << ": " << pair.Errors();
    EXPECT_EQ(pair.Server().received, "");
    if (test.resumes) {
      // Without this, the row could pass on a full handshake, where a client key exchange is
      // nothing unusual.
      EXPECT_EQ(std::ranges::count(WatchedServer::sent, htCertificate), 0) << "not resumed";
    }
  }
}

// A damaged RSA key exchange must look like any other wrong secret: the server takes it, and only
// the client's Finished, protected with other keys, fails.
TEST_F(Handshakes, AnUndecryptablePreMasterSecretFailsOnlyAtFinished) {
  // The first damage flips the lowest bit of the encrypted secret. The second flips the highest
  // bit of its first byte, behind the header and a length of two bytes, which may push the number
  // past the modulus. Both have to end in the same error.
  const std::vector<std::function<void(THandshakeMessage&)>> damages = {
      [](THandshakeMessage& message) { message.Complete().back() ^= 1; },
      [](THandshakeMessage& message) { message.Complete()[kHandshakeHeaderSize + 2] ^= 0x80; },
  };
  for (const auto& damage : damages) {
    TVxSecurityOptions client = ClientOptions(spTls12, *rsa_root_);
    // With this suite the client encrypts the secret with the server's RSA key; an ECDHE suite
    // would leave nothing to decrypt.
    client.CipherSuites = {caRSA_AES_128_GCM_SHA256};
    HostileClient::change = [&](HostileClient&, THandshakeMessage& message) {
      // The damage is done before the transcript takes the message, so both ends agree on the
      // bytes exchanged and differ only in the secret.
      if (message.HandshakeType() == htClientKeyExchange) damage(message);
      return true;
    };
    Pair pair(client, ServerOptions(spTls12, *rsa_server_), true);
    pair.Handshake();
    // This is the error of a record that does not decrypt. An error about the key exchange itself
    // would mean that the server had reacted too early.
    EXPECT_EQ(pair.Server().error, seCorruptMessage) << pair.Errors();
  }
}

// A session belongs to the host it was made with; elsewhere the server must show its certificate.
TEST_F(Handshakes, ASessionIsResumedOnlyWithItsOwnHost) {
  for (const auto protocol : {spTls12, spTls13}) {
    TVxSecurityOptions server = ServerOptions(protocol, *server_);
    server.NewSessionTicketDistributedCount = 1;
    Pair first(ClientOptions(protocol, *root_), server);
    first.Handshake();
    ASSERT_TRUE(first.Echo());
    const TVxSSLSessionInfo session = first.Client().engine.Handshake().Session();

    // The certificate is valid for both names. The handshake therefore succeeds either way, and
    // the only difference is whether the session was used.
    for (const std::string host : {"localhost", "other.test"}) {
      TVxSecurityOptions client = ClientOptions(protocol, *root_);
      client.SessionInfo = session;
      client.CertificateHostName = host;
      Pair again(client, server);
      again.Handshake();
      ASSERT_TRUE(again.IsEstablished()) << host;
      // A resumed handshake sends no certificate, so one certificate means a full handshake.
      // Making `again` has emptied the notes of earlier pairs.
      const bool showed_certificate = std::ranges::count(WatchedServer::sent, htCertificate) == 1;
      EXPECT_EQ(showed_certificate, host != "localhost") << int(protocol) << host;
    }
  }
}

// Each resumption must leave a session that resumes again, also when the server asks for another
// key share first.
TEST_F(Handshakes, ASessionResumesThreeTimesInARow) {
  const struct {
    TVxSSLProtocol protocol;
    bool retries;
  } cases[] = {{spTls12, false}, {spTls13, false}, {spTls13, true}};
  for (const auto [protocol, retries] : cases) {
    TVxSecurityOptions server = ServerOptions(protocol, *server_);
    server.NewSessionTicketDistributedCount = 1;
    if (retries) server.SupportedKExNamedGroups = {TVxKExNamedGroupType::kex_secp384r1};
    std::optional<TVxSSLSessionInfo> session;
    // Round 0 has no session and does a full handshake. Rounds 1 to 3 each offer the session that
    // the round before left, so a session that resumes but leaves nothing usable behind fails one
    // round later.
    for (int round = 0; round < 4; ++round) {
      TVxSecurityOptions client = ClientOptions(protocol, *root_);
      client.SessionInfo = session;
      Pair pair(client, server);
      pair.Handshake();
      ASSERT_TRUE(pair.Echo()) << pair.Errors();
      const bool showed_certificate = std::ranges::count(WatchedServer::sent, htCertificate) > 0;
      EXPECT_EQ(showed_certificate, round == 0) << int(protocol) << retries << round;
      // The retry is expected in the resumed rounds too, which covers a ticket offered in a second
      // hello.
      EXPECT_EQ(std::ranges::count(WatchedServer::sent, htServerHello), retries ? 2 : 1);
      // Takes the new session and not the one that was offered; otherwise the rounds would merely
      // use the first session again.
      session = pair.Client().engine.Handshake().Session();
    }
  }
}

// A ticket whose suite the server no longer enables gives a full handshake, not a resumption.
// Under CBC a full handshake sends one empty data record after the client's Finished, which old
// peers take as a first record of their own; no other handshake sends one.
TEST_F(Handshakes, OnlyAFullCbcHandshakeSendsAnEmptyRecordAfterFinished) {
  struct Case {
    const char* name;
    TVxSSLCipherAlgorithm suite;
    bool disabled;
    bool resumes;
    size_t records;
  } cases[] = {
      {"CBC", caECDHE_ECDSA_AES_128_CBC_SHA, false, false, 1},
      {"CBC, turned off", caECDHE_ECDSA_AES_128_CBC_SHA, true, false, 0},
      {"CBC, resumed", caECDHE_ECDSA_AES_128_CBC_SHA, false, true, 0},
      {"GCM", caECDHE_ECDSA_AES_128_GCM_SHA256, false, false, 0},
  };
  for (const Case& test : cases) {
    TVxSecurityOptions server = ServerOptions(spTls12, *server_);
    server.CipherSuites = {test.suite};
    server.NewSessionTicketDistributedCount = 1;
    TVxSecurityOptions client = ClientOptions(spTls12, *root_);
    client.CipherSuites = {test.suite};
    client.DisableInsertEmptyFragment = test.disabled;
    if (test.resumes) {
      Pair first(client, server);
      first.Handshake();
      ASSERT_TRUE(first.Echo()) << first.Errors();
      client.SessionInfo = first.Client().engine.Handshake().Session();
    }
    Pair pair(client, server);
    std::vector<size_t> data_records;  // Their lengths.
    // Looks at the records without changing them. Content type 23 is application data; in TLS 1.2
    // an encrypted handshake record keeps type 22, so Finished is not counted. The hook must be
    // set before the handshake begins.
    pair.to_server = [&](TBytes& records) {
      for (size_t at = 0; at + 5 <= records.size();) {
        const size_t length = LoadBigEndian<uint16_t>(&records[at + 3]);
        if (records[at] == 23) data_records.push_back(length);
        at += 5 + length;
      }
    };
    pair.Handshake();
    ASSERT_TRUE(pair.IsEstablished()) << test.name << ": " << pair.Errors();
    // Has to come before Echo, whose ping adds further records of type 23 to the list.
    EXPECT_EQ(data_records.size(), test.records) << test.name;
    // An explicit IV, a 20-byte MAC and a block of padding: nothing of the application's.
    if (!data_records.empty()) {
      // With no data, the 20 bytes of MAC take 12 of padding to fill two AES blocks, 20 + 12 = 32,
      // and the IV adds 16.
      EXPECT_EQ(data_records.front(), 16U + 32U) << test.name;
    }
    // Confirms that the row named as resumed did resume, and that the others did not.
    EXPECT_EQ(std::ranges::count(WatchedServer::sent, htCertificate), test.resumes ? 0 : 1)
        << test.name;
    EXPECT_TRUE(pair.Echo()) << test.name;
    EXPECT_EQ(pair.Server().received, "ping");
  }
}

TEST_F(Handshakes, ATicketResumesOnlyWithASuiteThatTheServerEnables) {
  for (const auto protocol : {spTls12, spTls13}) {
    const TVxSSLCipherAlgorithm first =
        protocol == spTls13 ? caAES_128_GCM_SHA256 : caECDHE_ECDSA_AES_128_GCM_SHA256;
    const TVxSSLCipherAlgorithm later =
        protocol == spTls13 ? caAES_256_GCM_SHA384 : caECDHE_ECDSA_AES_256_GCM_SHA384;
    TVxSecurityOptions server = ServerOptions(protocol, *server_);
    server.NewSessionTicketDistributedCount = 1;
    server.CipherSuites = {first};
    TVxSecurityOptions client = ClientOptions(protocol, *root_);
    // The client offers both suites all along, so after the server's change a full handshake is
    // still possible and the refusal of the ticket need not end in an error.
    client.CipherSuites = {first, later};
    Pair issuing(client, server);
    issuing.Handshake();
    ASSERT_TRUE(issuing.Echo()) << issuing.Errors();
    client.SessionInfo = issuing.Client().engine.Handshake().Session();
    // Without a ticket the second handshake would be a full one anyway, and the test would pass
    // for the wrong reason.
    ASSERT_FALSE(client.SessionInfo->Tickets.empty());

    server.CipherSuites = {later};
    Pair again(client, server);
    again.Handshake();
    ASSERT_TRUE(again.IsEstablished()) << again.Errors();
    // The ticket belongs to the suite `first`, so `later` here and the one certificate below show
    // that the server started afresh.
    EXPECT_EQ(again.Client().engine.Handshake().Session().CipherAlgorithm, later);
    EXPECT_EQ(std::ranges::count(WatchedServer::sent, htCertificate), 1) << int(protocol);
  }
}

// Each connection takes the suites that its key and the common groups allow, and leaves the rest.
TEST_F(Handshakes, TheServerChoosesASuiteThatFitsItsKeyAndTheCommonGroups) {
  using enum TVxKExNamedGroupType;
  const struct {
    const char* name;
    bool ec_key;
    TVxSSLCipherAlgorithmArray offered;
    std::optional<TVxSSLCipherAlgorithm> chosen;  // None for a refusal.
  } cases[] = {
      {"EC key",
       true,
       {caRSA_AES_128_GCM_SHA256, caECDHE_ECDSA_AES_128_GCM_SHA256},
       caECDHE_ECDSA_AES_128_GCM_SHA256},
      {"EC key, RSA suites alone",
       true,
       {caRSA_AES_128_GCM_SHA256, caDHE_RSA_AES_128_GCM_SHA256, caECDHE_RSA_AES_128_GCM_SHA256},
       std::nullopt},
      {"RSA key, anonymous first",
       false,
       {caAnon_AES_128_CBC_SHA256, caRSA_AES_128_GCM_SHA256},
       caRSA_AES_128_GCM_SHA256},
      {"RSA key, no common curve",
       false,
       {caECDHE_RSA_AES_128_GCM_SHA256, caDHE_RSA_AES_128_GCM_SHA256, caRSA_AES_128_GCM_SHA256},
       caRSA_AES_128_GCM_SHA256},
  };
  for (const auto& test : cases) {
    TVxSecurityOptions client = ClientOptions(spTls12, test.ec_key ? *root_ : *rsa_root_);
    client.CipherSuites = test.offered;
    // The client offers x25519. The server gets P-256 for its RSA key and x25519 for its EC key
    // below, so the RSA rows have no group in common and the EC rows do.
    client.ClientHelloExtensions.FindOrAdd<TTLSSupportedGroupsExtension>().Add(kex_x25519);
    TVxSecurityOptions server = ServerOptions(spTls12, test.ec_key ? *server_ : *rsa_server_);
    // Everything is enabled here, the anonymous suite included, so the outcome depends on key and
    // groups. In the last row ECDHE and DHE both fall away for want of a common group, and plain
    // RSA, which needs none, is left.
    server.CipherSuites = {caECDHE_ECDSA_AES_128_GCM_SHA256, caECDHE_RSA_AES_128_GCM_SHA256,
                           caDHE_RSA_AES_128_GCM_SHA256, caAnon_AES_128_CBC_SHA256,
                           caRSA_AES_128_GCM_SHA256};
    server.SupportedKExNamedGroups = {kex_secp256r1};
    if (test.ec_key) server.SupportedKExNamedGroups = {kex_x25519};

    // The same options serve both rounds, so a choice may not change them.
    for (int round = 0; round < 2; ++round) {
      // A new pair from the same options. If the first round had struck unfit suites from shared
      // options, the second could come out differently.
      Pair pair(client, server);
      pair.Handshake();
      if (test.chosen) {
        ASSERT_TRUE(pair.IsEstablished()) << test.name << ": " << pair.Errors();
        EXPECT_EQ(pair.Client().engine.Handshake().Session().CipherAlgorithm, *test.chosen)
            << test.name;
      } else {
        // An EC key cannot serve any suite that needs RSA, and there is no other suite to fall
        // back on.
        EXPECT_EQ(pair.Server().error, seVerifyEncAlgFailed) << test.name;
      }
    }
  }
}

// Finite-field Diffie-Hellman in a 64-bit group, where a secret with a leading zero turns up often.
TEST(FiniteFieldExchange, SecretsLoseTheirLeadingZerosBelowTls13AndPeersAgree) {
  // The prime is 2^64 - 59, so a secret at full width takes 8 bytes.
  const TBigInteger prime = TBigInteger::CreateFromBytes(
      std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC5});
  const TBigInteger generator(5);
  int short_secrets = 0;
  // About one secret in 256 starts with a zero byte, so 3000 tries yield about 12 on average. The
  // loop stops at the third, and the limit keeps it finite if none turn up.
  for (int i = 0; i < 3000 && short_secrets < 3; ++i) {
    const TKeyExchange ours(prime, generator);
    const TKeyExchange theirs(prime, generator);
    const TSecureBytes secret = ours.SharedSecret(theirs.PublicValue(), spTls12);
    ASSERT_EQ(secret, theirs.SharedSecret(ours.PublicValue(), spTls12));
    // Below TLS 1.3 the leading zeros are removed, so the first byte cannot be zero and a short
    // secret has fewer than 8 bytes.
    ASSERT_NE(secret.front(), 0);
    // TLS 1.3 pads the secret to the size of the prime, so the same exchange gives 8 bytes however
    // small the number is.
    ASSERT_EQ(ours.SharedSecret(theirs.PublicValue(), spTls13).size(), 8u);
    if (secret.size() < 8) ++short_secrets;
  }
  EXPECT_EQ(short_secrets, 3);
}

TEST(FiniteFieldExchange, ValuesThatFixTheSecretAreIllegal) {
  const TBigInteger prime = TBigInteger::CreateFromBytes(
      std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC5});
  const TKeyExchange exchange(prime, TBigInteger(5));
  // Gives nothing when the step does not throw, so a value that is wrongly accepted fails the
  // comparison instead of passing unnoticed.
  const auto code_of = [](const auto& step) -> std::optional<TVxErrorCode> {
    try {
      step();
      return std::nullopt;
    } catch (const EVxError& error) {
      return error.ErrorCode();
    }
  };
  // In order: 0, 1, p - 1, p and a number above p. The first two give a secret of 0 or 1 whatever
  // the private key, p - 1 gives 1 or p - 1, and the last two are not below the prime.
  for (const uint64_t value :
       {0ULL, 1ULL, 0xFFFFFFFFFFFFFFC4ULL, 0xFFFFFFFFFFFFFFC5ULL, 0xFFFFFFFFFFFFFFF0ULL}) {
    // Written at the full width of the prime, so the value is what gets refused and not its
    // length.
    TBytes bytes(8);
    StoreBigEndian(bytes.data(), value);
    EXPECT_EQ(code_of([&] { (void)exchange.SharedSecret(bytes, spTls12); }),
              seIllegalKeyShareParameters)
        << value;
  }
  // A prime that is even, or a generator that is 1 or p - 1.
  EXPECT_EQ(code_of([&] { TKeyExchange(prime.Subtract(1), TBigInteger(5)); }),
            seIllegalKeyShareParameters);
  // Powers of 1 are all 1, so every public value would be the same.
  EXPECT_EQ(code_of([&] { TKeyExchange(prime, TBigInteger(1)); }), seIllegalKeyShareParameters);
  // p - 1 is -1 modulo p, so its powers are only 1 and p - 1.
  EXPECT_EQ(code_of([&] { TKeyExchange(prime, prime.Subtract(1)); }), seIllegalKeyShareParameters);
}

}  // namespace
}  // namespace tazmir::test
