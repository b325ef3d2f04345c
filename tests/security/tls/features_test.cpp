// Client certificates, resumption, renegotiation and what the hellos negotiate, against OpenSSL
// and Python.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "runtime/format.h"
#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/peers.h"
#include "security/tls/wire/extensions.h"
#include "support/files.h"
#include "support/tcp_peer.h"

namespace tazmir::test {
namespace {

using enum TVxSSLProtocol;

// The text of an error without further details, in the form in which the outcomes of an EchoServer
// are compared with it.
std::string ErrorText(TVxErrorCode code) { return EVxError(code).what(); }

size_t Count(const std::string& text, std::string_view word) {
  size_t count = 0;
  // The search goes on one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// A server of OpenSSL's for `count` clients of one version, which prints what arrives.
Command OpenSslServer(int port, const Identity& leaf, TVxSSLProtocol protocol, int count = 1,
                      const Command& more = {}) {
  // With -quiet the server prints only the data it gets, so a test can compare its lines directly.
  // It also turns off the one-letter commands, which is why tests that send "r" or "c" build their
  // own command.
  Command command = {"openssl",        "s_server",
                     "-accept",        Format("127.0.0.1:%d", port),
                     "-naccept",       std::to_string(count),
                     "-quiet",         "-cert",
                     leaf.certificate, "-key",
                     leaf.key,         OpenSslVersion(protocol)};
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

// Connects our client and makes its connection secure in that version.
void ConnectSecurely(Client& client, TVxSSLProtocol protocol) {
  // The version is set before the connection is made secure, because the handshake offers what is
  // set by then.
  client->SetProtocols({protocol});
  client->Connect();
  client->SetIsSecure(true);
}

// Runs each test once for TLS 1.2 and once for TLS 1.3. Servers and clients get their certificates
// from two separate roots, so a side that is given the wrong root cannot validate its peer by
// accident.
class Features : public testing::TestWithParam<TVxSSLProtocol> {
 protected:
  // Runs before each test, so no test sees the keys or certificates of another. Each root must
  // exist before the leaf that it signs.
  void SetUp() override {
    root_ = pki_.Root("Root");
    server_leaf_ = pki_.Leaf(root_, "localhost");
    client_root_ = pki_.Root("Client Root", {.key = "RSA"});
    client_leaf_ = pki_.Leaf(client_root_, "client",
                             {.key = "RSA", .extensions = {"extendedKeyUsage=clientAuth"}});
  }

  // A client of OpenSSL's, which sends the payload and prints what it gets.
  Command OpenSslClient(int port, Command more = {}) const {
    // With -verify_return_error the client breaks off the handshake when the server's certificate
    // fails, where s_client would otherwise go on. One test looks up "-CAfile" and replaces the
    // word behind it, so the two must stay next to each other.
    Command command = {"openssl",
                       "s_client",
                       "-connect",
                       Format("127.0.0.1:%d", port),
                       "-servername",
                       "localhost",
                       "-CAfile",
                       root_.certificate,
                       "-verify_return_error",
                       OpenSslVersion(GetParam())};
    command.insert(command.end(), more.begin(), more.end());
    return command;
  }

  // A server of OpenSSL's for `count` clients, which prints what arrives.
  Command OpenSslServer(int port, int count, const Command& more = {}) const {
    // The qualified name is needed: inside the class, the plain one finds this member and hides
    // the free function.
    return tazmir::test::OpenSslServer(port, server_leaf_, GetParam(), count, more);
  }

  Pki pki_;
  Identity root_;
  Identity server_leaf_;
  Identity client_root_;
  Identity client_leaf_;
};

TEST_P(Features, OurServerTakesAClientCertificateThatItsRootIssued) {
  EchoServer server(server_leaf_, {client_root_});
  // The options are set before Start, so the first client already meets them.
  server.Options().Protocols = {GetParam()};
  server.Options().IsClientCertificateRequired = true;
  const int port = server.Start();
  const std::string output = RunPeerClient(
      OpenSslClient(port, {"-quiet", "-cert", client_leaf_.certificate, "-key", client_leaf_.key}));
  // Compares inside EXPECT_TRUE so that a failure prints the size of the output and not the whole
  // payload.
  EXPECT_TRUE(output == Payload()) << output.size();
  // An empty string is the outcome of a session that ended without an error.
  ASSERT_EQ(server.Outcomes(), std::vector<std::string>{""});
  ASSERT_TRUE(server.Sessions().at(0).PeerCertificate);
  EXPECT_EQ(server.Sessions().at(0).PeerCertificate->GetSubject(), "client");
}

TEST_P(Features, OurServerRefusesAMissingOrUnfitClientCertificate) {
  const Identity server_purpose = pki_.Leaf(
      client_root_, "client", {.key = "RSA", .extensions = {"extendedKeyUsage=serverAuth"}});
  const Identity stranger =
      pki_.Leaf(pki_.Root("Stranger"), "client", {.extensions = {"extendedKeyUsage=clientAuth"}});
  // Three ways to fail: no certificate at all, one from the right root for the wrong purpose, and
  // one for the right purpose from a root that the server does not know.
  for (const Identity* certificate :
       std::vector<const Identity*>{nullptr, &server_purpose, &stranger}) {
    EchoServer server(server_leaf_, {client_root_});
    server.Options().Protocols = {GetParam()};
    server.Options().IsClientCertificateRequired = true;
    const int port = server.Start();
    Command more = {"-quiet"};
    if (certificate)
      more.insert(more.end(), {"-cert", certificate->certificate, "-key", certificate->key});
    EXPECT_EQ(RunPeerClient(OpenSslClient(port, more)), "");
    server->SetActive(false);
    ASSERT_EQ(server.Outcomes().size(), 1u);
    // A missing certificate has an error of its own, which is checked exactly. For the unfit ones
    // it is enough that the session failed.
    if (certificate) {
      EXPECT_NE(server.Outcomes()[0], "");
    } else {
      EXPECT_EQ(server.Outcomes()[0], ErrorText(TVxErrorCode::sePeerCertificateNotReceived));
    }
  }
}

// A ticket names no client, so a server that wants to know its clients takes none.
TEST_P(Features, OurServerResumesNoSessionWhenItDemandsACertificate) {
  EchoServer server(server_leaf_, {client_root_});
  server.Options().Protocols = {GetParam()};
  server.Options().IsClientCertificateRequired = true;
  const int port = server.Start();
  const TempDir folder;
  const std::string session = folder / "session";
  for (int i = 0; i < 2; ++i) {
    // The session report holds the "Reused, " line, and -quiet would suppress it. So -ign_eof is
    // used instead, which keeps the client reading after its input has ended.
    Command more = {"-ign_eof", "-sess_out",     session, "-cert", client_leaf_.certificate,
                    "-key",     client_leaf_.key};
    // The first round has no session file yet; the second offers what the first one saved.
    if (i > 0) more.insert(more.end(), {"-sess_in", session});
    const std::string output = RunPeerClient(OpenSslClient(port, more));
    EXPECT_EQ(Count(output, "Reused, "), 0u) << i;
    EXPECT_NE(output.find(Payload()), std::string::npos) << i;
  }
  // Both sessions must end without an error: an offered ticket that is not taken leads to a full
  // handshake, not to a failure.
  EXPECT_EQ(server.Outcomes(2), std::vector<std::string>(2));
}

// OpenSSL refuses a certificate with an alert that it sends before it has keys.
TEST_P(Features, OurServerHearsTheAlertOfAClientThatDistrustsIt) {
  EchoServer server(server_leaf_);
  server.Options().Protocols = {GetParam()};
  const int port = server.Start();
  Command command = OpenSslClient(port, {"-quiet"});
  // Replaces the word after "-CAfile", so the client looks for the server's issuer in a root that
  // did not sign it.
  command[std::ranges::find(command, "-CAfile") - command.begin() + 1] = client_root_.certificate;
  EXPECT_EQ(RunPeerClient(command), "");
  const TVxErrorCode failure = TVxErrorCode::seFailureAlert;
  // 48 is the number in the client's alert, which becomes part of the error's text. The whole text
  // is compared, so another alert would fail the test.
  EXPECT_EQ(server.Outcomes(),
            std::vector{std::string(EVxError::CreateFmtCode(failure, 48).what())});
}

TEST_P(Features, OurClientSendsItsCertificateWhenAsked) {
  const int port = FreePort();
  // The capital -Verify makes the certificate mandatory, where -verify would only ask for it.
  PeerServer server(
      OpenSslServer(port, 1,
                    {"-Verify", "1", "-CAfile", client_root_.certificate, "-verify_return_error"}),
      port);
  Client client(port, {root_}, &client_leaf_);
  client->SetProtocols({GetParam()});
  client->Connect();
  client->SetIsSecure(true);
  client->WriteBuffer(AsBytes("hello\n"));
  // In TLS 1.3 the client finishes its handshake before the server has judged the certificate.
  // Only the line coming out of the server proves that it was accepted.
  EXPECT_EQ(server->ReadLine(), "hello");
  client->Disconnect();
}

// Each connection shows the payload after a handshake; a full one validates the certificate.
TEST_P(Features, OurClientResumesThreeTimesInARow) {
  for (const bool with_retry : {false, true}) {
    const int port = FreePort();
    Command more;
    // In TLS 1.3 the server must then answer the first hello with a HelloRetryRequest, so
    // resumption is also tried across a second hello. TLS 1.2 has no key shares, and there the
    // option only narrows the choice of curve.
    if (with_retry) more = {"-groups", "P-256"};  // Our first key share is for x25519.
    // The 4 must match the number of connections in the loop, since the server stops accepting
    // after that many.
    PeerServer server(OpenSslServer(port, 4, more), port);

    std::atomic<int> validations = 0;
    std::optional<TVxSSLSessionInfo> session;
    for (int i = 0; i < 4; ++i) {
      Client client(port, {root_});
      client->SetProtocols({GetParam()});
      client->SecurityOptions().SetUseSecureSessionResumption(true);
      // Counts the calls and leaves the status set as it is. It has to be in place before the
      // handshake that calls it.
      client->OnServerCertificateValidation = [&](void*, const TVxCertificatePtr&,
                                                  const TVxCertificateArray&,
                                                  TVxCertificateStatusSet&) { ++validations; };
      // Empty in the first round, which therefore makes a full handshake.
      if (session) client->SetSessionInfo(*session);
      client->Connect();
      client->SetIsSecure(true);
      client->WriteBuffer(AsBytes(Format("connection %d\n", i)));
      EXPECT_EQ(server->ReadLine(), Format("connection %d", i));
      server->Write("answer\n");
      char answer[7];
      // OpenSSL sends its TLS 1.3 tickets after the handshake but ahead of this answer. Reading
      // the answer takes the client past them, so the session info fetched next can be resumed.
      EXPECT_EQ(client->ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(answer), 7)), 7u);
      // Each round replaces the session with the latest one, so the fourth connection resumes what
      // the third left and not what the first did.
      session = client->GetSessionInfo();
      ASSERT_TRUE(session && session->IsResumable) << i;
      client->Disconnect();
    }
    // Four connections with one validation mean one full handshake and three resumed ones.
    EXPECT_EQ(validations, 1) << with_retry;
  }
}

TEST_P(Features, OurServerResumesWhatItIssued) {
  EchoServer server(server_leaf_);
  server.Options().Protocols = {GetParam()};
  const int port = server.Start();
  const TempDir folder;
  const std::string session = folder / "session";
  for (int i = 0; i < 4; ++i) {
    Command more = {"-ign_eof", "-sess_out", session};
    // Input and output are the same file: a round loads the session that the round before it
    // saved, then saves its own. Three resumptions follow from one full handshake.
    if (i > 0) more.insert(more.end(), {"-sess_in", session});
    const std::string output = RunPeerClient(OpenSslClient(port, more));
    EXPECT_EQ(Count(output, "Reused, "), i > 0 ? 1u : 0u) << i;
    EXPECT_NE(output.find(Payload()), std::string::npos) << i;
  }
  EXPECT_EQ(server.Outcomes(4), std::vector<std::string>(4));
}

TEST_P(Features, PythonsDefaultClientConnects) {
  // The 5 is the length of "hello", all that the script sends.
  EchoServer server(server_leaf_, {}, 5);
  server.Options().Protocols = {GetParam()};
  const int port = server.Start();
  // The default context checks both the chain and the host name, so cafile must name our root and
  // server_hostname must match the name in the leaf.
  const std::string script = Format(R"(
import socket, ssl
context = ssl.create_default_context(cafile='%s')
with context.wrap_socket(socket.create_connection(("127.0.0.1", %d)), server_hostname="localhost") as tls:
    tls.sendall(b"hello")
    print(tls.version(), tls.recv(5).decode())
)",
                                    root_.certificate, port);
  EXPECT_EQ(RunPython(script), Format("%s hello\n", GetParam() == spTls13 ? "TLSv1.3" : "TLSv1.2"));
}

TEST_P(Features, OurClientTalksToPythonsServer) {
  const int port = FreePort();
  // The server reads six bytes and sends them back behind the name of its version, both in one
  // write.
  Process server({kSystemPython, "-c",
                  Format(R"(
import socket, ssl
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain('%s', '%s')
listener = socket.create_server(("127.0.0.1", %d))
connection, _ = listener.accept()
with context.wrap_socket(connection, server_side=True) as tls:
    tls.sendall(tls.version().encode() + tls.recv(6))
)",
                         server_leaf_.chain, server_leaf_.key, port)});
  // The process starts without waiting for Python, so connecting at once could come before the
  // socket listens.
  WaitForListener(port);
  Client client(port, {root_});
  client->SetProtocols({GetParam()});
  client->Connect();
  client->SetIsSecure(true);
  client->WriteBuffer(AsBytes(" hello"));
  // Room for 13 characters: 7 for a name such as "TLSv1.3" and 6 for " hello". The resize then
  // cuts the string to what was really read.
  std::string answer(13, '\0');
  answer.resize(client->ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(answer.data()), 13)));
  EXPECT_EQ(answer.substr(0, 7), GetParam() == spTls13 ? "TLSv1.3" : "TLSv1.2");
  client->Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Versions, Features, testing::Values(spTls12, spTls13),
                         [](const auto& info) {
                           // Googletest builds the test names from this, and allows only letters,
                           // digits and underscores in them.
                           return info.param == spTls13 ? "Tls13" : "Tls12";
                         });

// Only TLS 1.2 renegotiates; TLS 1.3 updates its keys instead.
TEST(Renegotiation, OurClientRenegotiatesAndUpdatesKeys) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  for (const TVxSSLProtocol protocol : {spTls12, spTls13}) {
    const int port = FreePort();
    PeerServer server(OpenSslServer(port, leaf, protocol), port);
    Client client(port, {root});
    ConnectSecurely(client, protocol);
    for (int i = 0; i < 3; ++i) {
      // The line before and the line after show that the server can read us on both sides of the
      // change. The answer shows the other direction under the new keys.
      client->WriteBuffer(AsBytes(Format("before %d\n", i)));
      EXPECT_EQ(server->ReadLine(), Format("before %d", i));
      client->Renegotiate();
      client->WriteBuffer(AsBytes(Format("after %d\n", i)));
      EXPECT_EQ(server->ReadLine(), Format("after %d", i));
      server->Write("answer\n");
      char answer[7];
      EXPECT_EQ(client->ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(answer), 7)), 7u);
    }
    client->Disconnect();
  }
}

// What `peer` prints up to and with the first line that starts with `line`, or to its end.
std::string ReadThrough(Process& peer, std::string_view line) {
  std::string text;
  // ReadLine gives no value at the end of the output, which ends the loop when the line never
  // comes. The line break that it strips is put back, so callers can search for whole lines.
  while (const std::optional<std::string> next = peer.ReadLine()) {
    text += *next + '\n';
    if (next->starts_with(line)) break;
  }
  return text;
}

// OpenSSL's server sends a HelloRequest when told "r", and our client answers it.
TEST(Renegotiation, OurClientRenegotiatesWhenTheServerAsks) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  const int port = FreePort();
  // Runs without -quiet, as "r" would otherwise go to the client as data. The extra lines that the
  // server now prints are skipped by ReadThrough.
  PeerServer server({"openssl", "s_server", "-accept", Format("127.0.0.1:%d", port), "-naccept",
                     "1", "-cert", leaf.certificate, "-key", leaf.key, "-tls1_2"},
                    port);
  Client client(port, {root});
  int handshakes = 0;
  // A full handshake validates the server's certificate once, so counting validations counts
  // handshakes.
  client->OnServerCertificateValidation = [&](void*, const TVxCertificatePtr&,
                                              const TVxCertificateArray&,
                                              TVxCertificateStatusSet&) { ++handshakes; };
  client->SetProtocols({spTls12});
  client->Connect();
  client->SetIsSecure(true);
  for (int i = 1; i <= 2; ++i) {
    client->WriteBuffer(AsBytes(Format("before %d\n", i)));
    ReadThrough(*server, Format("before %d", i));
    server->Write("r\n");
    // The server prints this line once it has sent its request, so the answer written next comes
    // after the request in the stream.
    ReadThrough(*server, "SSL_do_handshake");
    server->Write("answer\n");
    char answer[7];
    // The request lies ahead of these 7 bytes, so the client has to deal with it on its way to
    // them.
    ASSERT_EQ(client->ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(answer), 7)), 7u);
    EXPECT_EQ(std::string_view(answer, 7), "answer\n");
    // One for the first handshake and one for each round so far: 2 after the first round, 3 after
    // the second.
    EXPECT_EQ(handshakes, 1 + i);
  }
  client->WriteBuffer(AsBytes("after\n"));
  // ReadThrough also returns when the server ends early, so the text must be checked for the line
  // itself.
  EXPECT_EQ(ReadThrough(*server, "after").ends_with("after\n"), true);
  client->Disconnect();
}

// OpenSSL's client starts a renegotiation when told "R". Our server refuses it with a warning and
// keeps the session as it was, unless told to allow it; OpenSSL's client then gives up with a
// handshake_failure alert.
TEST(Renegotiation, OurServerTakesAClientsRenegotiationOnlyWhenAllowed) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "refused");
    // The two lines have 7 and 6 bytes, so the server expects 13 in all.
    EchoServer server(leaf, {}, std::string_view("before\nafter\n").size());
    server.Options().Protocols = {spTls12};
    server.Options().ClientInitiatedRenegotiationIsAllowed = allowed;
    const int port = server.Start();
    // Without -quiet or -ign_eof the client still obeys "R", and -msg lists each handshake message
    // and alert. Standard error joins the output, so one trace holds everything that is counted.
    Process client(
        {"openssl", "s_client", "-connect", Format("127.0.0.1:%d", port), "-tls1_2", "-servername",
         "localhost", "-CAfile", root.certificate, "-verify_return_error", "-msg"},
        Process::Stderr::kIntoOutput);
    client.Write("before\n");
    // Waits for the echo, so the first handshake is complete and its Finished already consumed
    // when "R" goes out.
    std::string trace = ReadThrough(client, "before");
    client.Write("R\n");
    // Waits for the server's reaction before sending more. The Finished has length 0x10, which is
    // 4 bytes of header and 12 of content; the one found here belongs to the second handshake.
    trace += ReadThrough(
        client, allowed ? "<<< TLS 1.2, Handshake [length 0010], Finished" : "<<< TLS 1.2, Alert");
    client.Write("after\n");
    trace += client.ReadToEnd();
    // A full handshake has three messages from the client: ClientHello, ClientKeyExchange and
    // Finished. Two handshakes make 6; a refused second one adds only its ClientHello, which makes
    // 4.
    EXPECT_EQ(Count(trace, ">>> TLS 1.2, Handshake"), allowed ? 6u : 4u) << trace;
    // The line break in the pattern keeps ServerHelloDone out of the count.
    EXPECT_EQ(Count(trace, "], ServerHello\n"), allowed ? 2u : 1u) << trace;
    EXPECT_EQ(Count(trace, "warning no_renegotiation"), allowed ? 0u : 1u) << trace;
    EXPECT_EQ(Count(trace, "\nafter\n"), allowed ? 1u : 0u) << trace;
    const std::vector<std::string> outcomes = server.Outcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], allowed ? "" : "The other side has sent a failure alert: [40]");
  }
}

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// A client with every version enabled lists each in its hello, and so reaches a server that
// speaks only an old one.
TEST(Negotiation, OurClientWithEveryVersionReachesAServerOfTls1OrTls11) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost", {.key = "RSA"});
  for (const TVxSSLProtocol protocol : {spTls1, spTls11}) {
    const int port = FreePort();
    // OpenSSL's default security level rules out these old versions, so the server is set to level
    // 0.
    PeerServer server(OpenSslServer(port, leaf, protocol, 1, {"-cipher", "DEFAULT@SECLEVEL=0"}),
                      port);
    Client client(port, {root});
    client->SetProtocols({spTls1, spTls11, spTls12, spTls13});
    client->Connect();
    client->SetIsSecure(true);
    client->WriteBuffer(AsBytes("hello\n"));
    EXPECT_EQ(server->ReadLine(), "hello") << int(protocol);
    EXPECT_EQ(client->GetSessionInfo()->Protocol, protocol);
    client->Disconnect();
  }
}

// OpenSSL lists secp256k1 first for TLS 1.2 and shares x25519, which our server does not take
// here: it asks for P-256, since TLS 1.3 has no secp256k1.
TEST(Negotiation, OurServerAsksOnlyForAGroupOfTls13) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  EchoServer server(leaf, {}, 6);
  server.Options().Protocols = {spTls13};
  server.Options().SupportedKExNamedGroups.Exclude(TVxKExNamedGroupType::kex_x25519);
  const int port = server.Start();
  const std::string output =
      RunPeerClient({"openssl", "s_client", "-connect", Format("127.0.0.1:%d", port), "-servername",
                     "localhost", "-CAfile", root.certificate, "-verify_return_error", "-groups",
                     "secp256k1:X25519:P-256", "-quiet"},
                    "hello\n");
  // With -quiet the output is the echo alone, so it can be compared as a whole.
  EXPECT_EQ(output, "hello\n");
  ASSERT_EQ(server.Outcomes(), std::vector<std::string>{""});
  EXPECT_EQ(server.Sessions().at(0).Protocol, spTls13);
}

// A client that lists point formats hears which one the server's points are in, for suites of
// elliptic curves alone.
TEST(Negotiation, OurServerAnswersPointFormatsForSuitesOfCurves) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  // The key must fit the suite: ECDHE_RSA and plain RSA need an RSA key, ECDHE_ECDSA one on a
  // curve. Only the last suite exchanges keys without a curve, and so gets no answer.
  const struct {
    TVxSSLCipherAlgorithm suite;
    std::string key;
    bool answered;
  } cases[] = {
      {TVxSSLCipherAlgorithm::caECDHE_RSA_AES_128_GCM_SHA256, "RSA", true},
      {TVxSSLCipherAlgorithm::caECDHE_ECDSA_AES_128_GCM_SHA256, "P-256", true},
      {TVxSSLCipherAlgorithm::caRSA_AES_128_GCM_SHA256, "RSA", false},
  };
  for (const auto& test : cases) {
    const Identity leaf = pki.Leaf(root, "localhost", {.key = test.key});
    EchoServer server(leaf, {}, 6);
    server.Options().Protocols = {spTls12};
    // With a single suite on offer the server has no other choice, so the case tests the suite
    // that it names.
    server.Options().CipherSuites = {test.suite};
    const int port = server.Start();
    const std::string output =
        RunPeerClient({"openssl", "s_client", "-connect", Format("127.0.0.1:%d", port), "-tls1_2",
                       "-servername", "localhost", "-CAfile", root.certificate,
                       "-verify_return_error", "-tlsextdebug", "-ign_eof"},
                      "hello\n");
    EXPECT_NE(output.find("\nhello\n"), std::string::npos) << output;
    EXPECT_EQ(server.Outcomes(), std::vector<std::string>{""});
    // The dump from -tlsextdebug shows the two bytes of the body: a list length of 1, then format
    // 0, the uncompressed one.
    EXPECT_EQ(
        output.find("TLS server extension \"EC point formats\" (id=11), len=2\n0000 - 01 00") !=
            std::string::npos,
        test.answered)
        << TCipherSuites::CipherSuiteName(test.suite) << "\n"
        << output;
  }
}

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// Our own two ends, for what only many threads show.
TEST(Concurrency, SixteenClientsAtOnce) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  EchoServer server(leaf);
  server.Options().Protocols = {spTls12, spTls13};
  const int port = server.Start();

  std::vector<std::thread> clients;
  std::atomic<int> echoed = 0;
  for (int i = 0; i < 16; ++i) {
    // The index is captured by value because it changes while the threads run. The rest is
    // captured by reference, which holds as the threads are joined before those variables go away.
    clients.emplace_back([&, i] {
      Client client(port, {root});
      // Odd clients use TLS 1.2 and even ones TLS 1.3, so eight of each run side by side.
      client->SetProtocols({i % 2 ? spTls12 : spTls13});
      // An exception that left the thread's function would end the whole program, so it is turned
      // into a test failure here.
      try {
        client.Echo();
        ++echoed;
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(echoed, 16);
  EXPECT_EQ(server.Outcomes(16), std::vector<std::string>(16));
}

// One thread writes 8 MB while the other reads the echo, so both directions are full at once.
TEST(Concurrency, ALargeTwoWayEcho) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  constexpr size_t kSize = 8 << 20;
  EchoServer server(leaf, {}, kSize);
  const int port = server.Start();

  Client client(port, {root});
  client->SetProtocols({spTls13});
  client->Connect();
  client->SetIsSecure(true);
  TBytes sent(kSize);
  // The values run 0, 0, 1, 2, 3 and so on, so a lost or doubled byte shifts what follows and
  // shows up in the comparison.
  for (size_t i = 0; i < kSize; ++i) sent[i] = static_cast<uint8_t>(i * 31 >> 5);
  // Writing needs its own thread: if nobody read the echo meanwhile, the buffers of both
  // directions would fill up and each end would wait for the other.
  std::thread writer([&] { client->WriteBuffer(sent); });
  TBytes received(kSize);
  const size_t count = client->ReadBuffer(received);
  writer.join();
  EXPECT_EQ(count, kSize);
  EXPECT_TRUE(received == sent);
  client->Disconnect();
  EXPECT_EQ(server.Outcomes(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// Passes each byte on by itself, so that the reads of the other end get one at a time.
void PassBytewise(TcpStream& from, TcpStream& to) {
  // An empty string from ReadSome marks the end of the stream, which is then passed on so that the
  // far end sees it too.
  for (std::string data = from.ReadSome(); !data.empty(); data = from.ReadSome())
    to.WriteBytewise(data);
  to.EndWriting();
}

// Cuts each handshake record into records of one byte, until a change_cipher_spec says that what
// follows may be encrypted.
void PassOneBytePerRecord(TcpStream& from, TcpStream& to) {
  constexpr size_t kHeader = 5;
  // A read can end in the middle of a record, so the unfinished part waits here for the next one.
  std::string pending;
  bool is_plain = true;
  for (std::string data = from.ReadSome(); !data.empty(); data = from.ReadSome()) {
    pending += data;
    std::string output;
    while (pending.size() >= kHeader) {
      // The length stands in bytes 3 and 4 of the header. The casts keep a byte such as 0xFF from
      // turning negative where char is signed. Length bytes 01 00 give 5 + 256 = 261 for the whole
      // record.
      const size_t size =
          kHeader + (static_cast<uint8_t>(pending[3]) << 8 | static_cast<uint8_t>(pending[4]));
      if (pending.size() < size) break;
      const std::string record = pending.substr(0, size);
      pending.erase(0, size);
      if (record[0] == 20) is_plain = false;
      // The change_cipher_spec itself and all later records pass whole. An encrypted record is
      // authenticated as one piece, so cutting it up would make it unreadable.
      if (record[0] != 22 || !is_plain) {
        output += record;
        continue;
      }
      // Each byte of the content gets the type and version of its record and a length of 1. A
      // content of 100 bytes grows to 600.
      for (size_t i = kHeader; i < size; ++i)
        output += record.substr(0, 3) + std::string{'\0', '\1', record[i]};
    }
    to.Write(output);
  }
  // Passes on what is left when the stream ends inside a record, so that no byte is swallowed.
  to.Write(pending);
  to.EndWriting();
}

// Both directions go through a relay that changes how the bytes arrive, but not what they are.
TEST(Fragmentation, AHandshakeSurvivesOneBytePerReadAndOneBytePerRecord) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost", {.key = "RSA"});
  for (const auto pass : {PassBytewise, PassOneBytePerRecord}) {
    for (const TVxSSLProtocol protocol : {spTls12, spTls13}) {
      SCOPED_TRACE(Format("%s, TLS %d", pass == PassBytewise ? "per read" : "per record",
                          static_cast<int>(protocol)));
      const int port = FreePort();
      PeerServer server(
          {"openssl", "s_server", "-accept", Format("127.0.0.1:%d", port), "-naccept", "1",
           "-quiet", "-cert", leaf.certificate, "-key", leaf.key, OpenSslVersion(protocol)},
          port);
      TcpListener relay;
      // One thread for each direction, since either side may speak at any time. The inner thread
      // borrows both streams, so it is joined before they go out of scope.
      std::thread relaying([&] {
        TcpStream client = relay.Accept();
        TcpStream upstream = TcpStream::ConnectTo(port);
        std::thread back([&] { pass(upstream, client); });
        pass(client, upstream);
        back.join();
      });

      // Connects to the relay and not to the server, whose own port only the relay uses.
      Client client(relay.Port(), {root});
      client->SetProtocols({protocol});
      client->Connect();
      client->SetIsSecure(true);
      client->WriteBuffer(AsBytes("hello\n"));
      EXPECT_EQ(server->ReadLine(), "hello");
      server->Write("answer\n");
      char answer[7];
      EXPECT_EQ(client->ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(answer), 7)), 7u);
      client->Disconnect();
      // Ends the server's side of the relay, so that the read waiting there returns and the join
      // below can finish.
      server->Kill();
      relaying.join();
    }
  }
}

// Without a receive thread, a wait for data reads the socket itself, and the records that carry
// none, such as the tickets of TLS 1.3, do not end it.
TEST(BlockingReads, WaitForDataReadsTheSocketUntilAByteArrives) {
  using namespace std::chrono_literals;
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  for (const TVxSSLProtocol protocol : {spTls12, spTls13}) {
    const int port = FreePort();
    PeerServer server(OpenSslServer(port, leaf, protocol), port);
    Client client(port, {root});
    ConnectSecurely(client, protocol);
    client->WriteBuffer(AsBytes("hello\n"));
    ASSERT_EQ(server->ReadLine(), "hello");

    // In TLS 1.3 the tickets may already have arrived; they are taken in, but the wait still runs
    // out with false.
    EXPECT_FALSE(client->WaitForData(300ms));
    server->Write("back\n");
    // The 10 seconds are an upper limit, and the wait ends as soon as data is there.
    EXPECT_TRUE(client->WaitForData(10s));
    std::array<uint8_t, 5> answer{};
    EXPECT_EQ(client->ReadBuffer(answer), answer.size());
    EXPECT_EQ(AsText(answer), "back\n");
  }
}

// OpenSSL's server asks for the client's certificate twice after a TLS 1.3 handshake; each request
// is answered from the transcript as the handshake left it, and the connection goes on.
TEST(PostHandshakeAuthentication, OurClientAnswersEachLaterRequest) {
  using namespace std::chrono_literals;
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  const Identity client_root = pki.Root("Client Root", {.key = "RSA"});
  const Identity client_leaf = pki.Leaf(
      client_root, "client", {.key = "RSA", .extensions = {"extendedKeyUsage=clientAuth"}});
  const int port = FreePort();
  PeerServer server({"openssl", "s_server", "-accept", Format("127.0.0.1:%d", port), "-naccept",
                     "1", "-tls1_3", "-cert", leaf.certificate, "-key", leaf.key, "-verify", "1",
                     "-CAfile", client_root.certificate, "-verify_return_error"},
                    port);
  Client client(port, {root}, &client_leaf);
  client->SetProtocols({spTls13});
  // A TLS 1.3 server may ask for a certificate after the handshake only if the client's hello
  // offered this, so it is added before connecting.
  client->ClientHelloExtensions().FindOrAdd<TTLSPostHandshakeAuthExtension>();
  client->Connect();
  client->SetIsSecure(true);
  // The server runs without -quiet and prints its session report between the lines of data. The
  // search passes over that, but gives up after 200 lines.
  const auto read_until = [&](const std::string& wanted) {
    for (int i = 0; i < 200; ++i) {
      if (server->ReadLine() == wanted) return true;
    }
    return false;
  };
  client->WriteBuffer(AsBytes("hello\n"));
  ASSERT_TRUE(read_until("hello"));
  for (int i = 0; i < 2; ++i) {
    server->Write("c\n");
    // The wait reads the request from the socket, which gives the client its chance to answer. A
    // request carries no data for the caller, so the result is false.
    EXPECT_FALSE(client->WaitForData(500ms)) << i;
  }
  client->WriteBuffer(AsBytes("again\n"));
  // A rejected certificate would have ended the connection because of -verify_return_error, so
  // this line shows that both answers were accepted.
  EXPECT_TRUE(read_until("again"));
}

}  // namespace
}  // namespace tazmir::test
