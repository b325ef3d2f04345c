// Our client and our server against OpenSSL, GnuTLS and Python, in every version and mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/format.h"
#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/peers.h"
#include "support/files.h"

namespace tazmir::test {
namespace {

using enum TVxSSLCipherAlgorithm;
using enum TVxSSLProtocol;

// One row of a table: a single version, suite and key, which our side is then limited to. Our side
// offers or accepts nothing else, so a handshake that succeeds has settled on this row.
struct Case {
  TVxSSLProtocol protocol;
  TVxSSLCipherAlgorithm suite;
  std::string key;  // As CertificateOptions::key.
};

// GoogleTest finds this by argument-dependent lookup when it reports a failing case; without it
// the parameter would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << TCipherSuites::CipherSuiteName(c.suite) << " " << c.key << " "
       << static_cast<int>(c.protocol);
}

// GoogleTest wants names that are unique and hold only letters, digits and underscores. The
// version is not part of the name, so the index keeps rows apart: RC4 with SHA and an RSA key is
// row 1 (SSL 3.0) and row 4 (TLS 1.0) of kNssCases. "P-256" becomes "P_256".
std::string Name(const testing::TestParamInfo<Case>& info) {
  std::string name = Format("%s_%s_%d", TCipherSuites::CipherSuiteName(info.param.suite),
                            info.param.key, info.index);
  // The cast matters because std::isalnum is undefined for a negative char.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Version, cipher mode and key exchange, and then each kind of key in TLS 1.2 and 1.3. This
// OpenSSL has no finite-field Diffie-Hellman and no 3DES; GnuTLS takes those.
const std::vector<Case> kOpenSslCases = {
    {spTls1, caRSA_AES_128_CBC_SHA, "RSA"},
    {spTls1, caECDHE_RSA_AES_256_CBC_SHA, "RSA"},
    {spTls11, caECDHE_ECDSA_AES_128_CBC_SHA, "P-256"},
    {spTls12, caRSA_AES_128_GCM_SHA256, "RSA"},
    {spTls12, caRSA_AES_256_CBC_SHA256, "RSA"},
    {spTls12, caECDHE_RSA_AES_256_GCM_SHA384, "RSA"},
    {spTls12, caECDHE_RSA_AES_128_CBC_SHA256, "RSA-PSS"},
    {spTls12, caECDHE_ECDSA_AES_128_GCM_SHA256, "P-256"},
    {spTls12, caECDHE_ECDSA_AES_256_CBC_SHA384, "P-384"},
    {spTls12, caECDHE_ECDSA_CHACHA20_POLY1305_SHA256, "ED25519"},
    {spTls13, caAES_128_GCM_SHA256, "RSA"},
    {spTls13, caAES_256_GCM_SHA384, "RSA-PSS"},
    {spTls13, caCHACHA20_POLY1305_SHA256, "P-256"},
    {spTls13, caAES_256_GCM_SHA384, "P-384"},
    {spTls13, caAES_128_GCM_SHA256, "ED25519"},
};

// Gives each case a new root and a "localhost" leaf with the row's kind of key. The GnuTLS and NSS
// fixtures derive from it, and so share this setup and GetParam().
class WithOpenSsl : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The root comes first because the leaf is issued from it. "localhost" is the name that Client
    // checks and that the OpenSSL and GnuTLS clients are told to ask for.
    root_ = pki_.Root("Root");
    leaf_ = pki_.Leaf(root_, "localhost", {.key = GetParam().key});
  }

  // What makes OpenSSL speak only the case's version, and allow its suite.
  [[nodiscard]] Command Restriction() const {
    // Security level 0 is needed for the old versions and SHA-1, which OpenSSL's higher levels
    // refuse. Up to TLS 1.2 the list stays wide, and the suite is settled by our side, which has
    // just the one.
    Command words = {OpenSslVersion(GetParam().protocol), "-cipher", "ALL:@SECLEVEL=0"};
    // -cipher has no effect on TLS 1.3, whose suites have an option of their own and are spelled
    // with the prefix, as in TLS_AES_128_GCM_SHA256.
    if (GetParam().protocol == spTls13) {
      words.push_back("-ciphersuites");
      words.push_back("TLS_" + std::string(TCipherSuites::CipherSuiteName(GetParam().suite)));
    }
    return words;
  }

  Pki pki_;
  Identity root_;
  Identity leaf_;
};

// s_server does not echo here: it prints what it decrypts and encrypts its standard input. The
// test therefore plays the echo itself, reading the line from the process and writing the payload
// back through it, which checks each direction separately.
TEST_P(WithOpenSsl, OurClientEchoes) {
  const int port = FreePort();
  // -quiet keeps the session and certificate details out of the output, where ReadLine would take
  // them for the payload.
  Command command = {"openssl",         "s_server", "-accept", Format("127.0.0.1:%d", port),
                     "-naccept",        "1",        "-quiet",  "-cert",
                     leaf_.certificate, "-key",     leaf_.key};
  for (const std::string& word : Restriction()) command.push_back(word);
  PeerServer server(command, port);

  Client client(port, {root_});
  // Version and suite are set before SetIsSecure, so that the handshake offers this case alone.
  client->SetProtocols({GetParam().protocol});
  client->SetCipherSuites({GetParam().suite});
  client->Connect();
  client->SetIsSecure(true);
  const std::string& payload = Payload();
  client->WriteBuffer(AsBytes(payload));
  // ReadLine leaves out the line feed, so it is put back before comparing. If the output ends
  // without a line, value_or gives an empty string and the check fails instead of throwing.
  // EXPECT_TRUE rather than EXPECT_EQ keeps 100 001 bytes out of the failure message.
  EXPECT_TRUE(server->ReadLine().value_or("") + '\n' == payload);

  server->Write(payload);
  std::string echo(payload.size(), '\0');
  // The string shrinks to the count that was read, so a short read fails the comparison and
  // reports its length.
  echo.resize(client->ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(echo.data()), echo.size())));
  EXPECT_TRUE(echo == payload) << echo.size() << " bytes came back";
  const TVxSSLSessionInfo session = *client->GetSessionInfo();
  EXPECT_EQ(session.Protocol, GetParam().protocol);
  EXPECT_EQ(session.CipherAlgorithm, GetParam().suite);
  client->Disconnect();
}

// The options have to be changed before Start, which hands them to the server. The client's exit
// depends on EchoServer closing the session once it has echoed the whole payload, since
// RunPeerClient leaves the input open here.
TEST_P(WithOpenSsl, OurServerEchoes) {
  EchoServer server(leaf_);
  server.Options().Protocols = {GetParam().protocol};
  server.Options().CipherSuites = {GetParam().suite};
  const int port = server.Start();

  // s_client normally carries on after a certificate error; -verify_return_error makes it give up,
  // so that the test also proves our chain against the root. -quiet leaves only the echoed bytes
  // on its output.
  Command command = {"openssl",         "s_client",
                     "-connect",        Format("127.0.0.1:%d", port),
                     "-quiet",          "-servername",
                     "localhost",       "-CAfile",
                     root_.certificate, "-verify_return_error"};
  for (const std::string& word : Restriction()) command.push_back(word);
  EXPECT_TRUE(RunPeerClient(command) == Payload());
  // Outcomes waits for the session to end, and an ended session has stored its information by
  // then. This is an ASSERT because a failed handshake adds an outcome but no session, and at(0)
  // below would throw.
  ASSERT_EQ(server.Outcomes(), std::vector<std::string>{""});
  EXPECT_EQ(server.Sessions().at(0).Protocol, GetParam().protocol);
  EXPECT_EQ(server.Sessions().at(0).CipherAlgorithm, GetParam().suite);
}

INSTANTIATE_TEST_SUITE_P(Table, WithOpenSsl, testing::ValuesIn(kOpenSslCases), Name);

// GnuTLS decides by its priority string, which here allows the case's version and suite.
std::string GnuTlsPriority(const Case& c) {
  // Indexed by the enum's value, so the strings must keep the order of TVxSSLProtocol. No row of
  // kGnuTlsCases uses SSL 3.0, but its entry keeps the others in place.
  static constexpr const char* kVersions[] = {"SSL3.0", "TLS1.0", "TLS1.1", "TLS1.2", "TLS1.3"};
  // The order counts: every version is removed before the one is added, so spTls11 leaves just
  // "+VERS-TLS1.1". The ciphers, MACs and key exchanges are only added to NORMAL, and our side's
  // single suite makes the choice among them.
  return Format(
      "NORMAL:-VERS-ALL:+VERS-%s:+3DES-CBC:+AES-256-CBC:+AES-128-CBC:+SHA1:+SHA256:"
      "+SHA384:+DHE-RSA:+RSA",
      kVersions[static_cast<int>(c.protocol)]);
}

// This machine's settings switch finite-field Diffie-Hellman off for GnuTLS.
constexpr const char* kWithDhe = "GNUTLS_SYSTEM_PRIORITY_FILE=/dev/null";

// The first seven rows use 3DES or finite-field Diffie-Hellman. The last four take ECDSA and TLS
// 1.3 through GnuTLS, each with a different kind of key.
const std::vector<Case> kGnuTlsCases = {
    {spTls1, caRSA_3DES_168_CBC_SHA, "RSA"},
    {spTls1, caECDHE_RSA_3DES_168_CBC_SHA, "RSA"},
    {spTls11, caDHE_RSA_AES_256_CBC_SHA, "RSA"},
    {spTls12, caDHE_RSA_3DES_168_CBC_SHA, "RSA"},
    {spTls12, caDHE_RSA_AES_128_GCM_SHA256, "RSA"},
    {spTls12, caDHE_RSA_AES_256_CBC_SHA256, "RSA-PSS"},
    {spTls12, caDHE_RSA_CHACHA20_POLY1305_SHA256, "RSA"},
    {spTls12, caECDHE_ECDSA_AES_256_GCM_SHA384, "P-384"},
    {spTls13, caAES_128_GCM_SHA256, "ED25519"},
    {spTls13, caCHACHA20_POLY1305_SHA256, "RSA-PSS"},
    {spTls13, caAES_256_GCM_SHA384, "P-256"},
};

// A type of its own, so that the tests can reuse their names and run over the GnuTLS table instead
// of the OpenSSL one.
class WithGnuTls : public WithOpenSsl {};

TEST_P(WithGnuTls, OurClientEchoes) {
  // When this is false the test ends before it starts a peer. gnutls-serv is given a port but no
  // address to listen on, unlike s_server above, which is bound to 127.0.0.1.
  if (!InOwnNetwork()) return;
  // Declared before the server that is given dh.pem, and so destroyed after it.
  const TempDir folder;
  // --get-dh-params prints a group that GnuTLS carries instead of generating one, which would be
  // slow. The DHE rows use it.
  const std::string parameters = folder.Write(
      "dh.pem",
      RunProgram({"certtool", "--get-dh-params", "--bits", "2048"}, {}, Process::Stderr::kDiscard));
  const int port = FreePort();
  // env sets the variable for this child alone. With --echo the server sends the data back itself,
  // so Client::Echo can do the whole exchange; it throws if the echo differs, which fails the
  // test.
  PeerServer server({"env", kWithDhe, "gnutls-serv", "--echo", "-p", std::to_string(port),
                     "--x509certfile", leaf_.chain, "--x509keyfile", leaf_.key, "--dhparams",
                     parameters, "--priority", GnuTlsPriority(GetParam())},
                    port);
  Client client(port, {root_});
  client->SetProtocols({GetParam().protocol});
  client->SetCipherSuites({GetParam().suite});
  const TVxSSLSessionInfo session = client.Echo();
  EXPECT_EQ(session.Protocol, GetParam().protocol);
  EXPECT_EQ(session.CipherAlgorithm, GetParam().suite);
}

TEST_P(WithGnuTls, OurServerEchoes) {
  EchoServer server(leaf_);
  server.Options().Protocols = {GetParam().protocol};
  server.Options().CipherSuites = {GetParam().suite};
  const int port = server.Start();
  // The client connects to an address, while the certificate is for "localhost", so that name is
  // given both for SNI and for verification. --logfile moves the client's own messages away from
  // the output, which must equal the payload exactly.
  const std::string output = RunPeerClient(
      {"env", kWithDhe, "gnutls-cli", "-p", std::to_string(port), "--x509cafile", root_.certificate,
       "--sni-hostname", "localhost", "--verify-hostname", "localhost", "--logfile", "/dev/null",
       "--priority", GnuTlsPriority(GetParam()), "127.0.0.1"});
  EXPECT_TRUE(output == Payload()) << output.substr(0, 2000);
  ASSERT_EQ(server.Outcomes(), std::vector<std::string>{""});
  EXPECT_EQ(server.Sessions().at(0).Protocol, GetParam().protocol);
  EXPECT_EQ(server.Sessions().at(0).CipherAlgorithm, GetParam().suite);
}

INSTANTIATE_TEST_SUITE_P(Table, WithGnuTls, testing::ValuesIn(kGnuTlsCases), Name);

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// SSL 3.0, RC4 and 3DES, which OpenSSL and GnuTLS no longer speak, against NSS in both roles.
const std::vector<Case> kNssCases = {
    {spSsl3, caRSA_RC4_128_MD5, "RSA"},      {spSsl3, caRSA_RC4_128_SHA, "RSA"},
    {spSsl3, caRSA_3DES_168_CBC_SHA, "RSA"}, {spSsl3, caRSA_AES_128_CBC_SHA, "RSA"},
    {spTls1, caRSA_RC4_128_SHA, "RSA"},      {spTls12, caRSA_3DES_168_CBC_SHA, "RSA"},
};

// The NSS tools take a range of versions, lowest and highest. Giving the same one twice allows
// just that version: spTls12 becomes "tls1.2:tls1.2".
std::string NssVersion(TVxSSLProtocol protocol) {
  static constexpr const char* kVersions[] = {"ssl3", "tls1.0", "tls1.1", "tls1.2", "tls1.3"};
  const char* version = kVersions[static_cast<int>(protocol)];
  return Format("%s:%s", version, version);
}

// The NSS tools accept a suite as a colon and the four hexadecimal digits of its code. The shifts
// 12, 8, 4 and 0 take the digits from the highest down, leading zeros included: 0x002F gives
// ":002F".
std::string NssSuite(TVxSSLCipherAlgorithm suite) {
  const uint16_t code = TCipherSuites::Info(suite).code;
  std::string text = ":";
  for (int shift = 12; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[code >> shift & 15];
  return text;
}

// A database in `folder` that holds `leaf` and its key as "server".
std::string NssDatabase(const TempDir& folder, const Identity& leaf) {
  // pk12util imports PKCS #12 files, so the PEM certificate and key are packed into one first. The
  // name given here is the one that selfserv later looks up with -n.
  const std::string p12 = folder / "server.p12";
  RunProgram({"openssl", "pkcs12", "-export", "-in", leaf.certificate, "-inkey", leaf.key, "-out",
              p12, "-passout", "pass:", "-name", "server"});
  // This creates the database that pk12util fills, so it has to come before the import.
  RunProgram({"certutil", "-N", "-d", folder.Path(), "--empty-password"});
  RunProgram({"pk12util", "-i", p12, "-d", folder.Path(), "-W", ""}, {}, Process::Stderr::kDiscard);
  return folder.Path();
}

class WithNss : public WithOpenSsl {
 protected:
  // Called by the one test that runs an NSS server, rather than from SetUp, so the other test does
  // not pay for building a database.
  std::string Database() { return NssDatabase(folder_, leaf_); }

  // Belongs to the fixture, so it outlives the selfserv process, which is a local of the test
  // body.
  TempDir folder_;
};

// selfserv is a small web server and does not echo, so the exchange is a request and a page. The
// page repeats the request it received, which shows that our data arrived intact as well as that
// the answer did.
TEST_P(WithNss, OurClientGetsAPage) {
  if (!InOwnNetwork()) return;
  const int port = FreePort();
  PeerServer server({"selfserv", "-d", Database(), "-n", "server", "-p", std::to_string(port), "-V",
                     NssVersion(GetParam().protocol), "-c", NssSuite(GetParam().suite)},
                    port);
  Client client(port, {root_});
  client->SetProtocols({GetParam().protocol});
  client->SetCipherSuites({GetParam().suite});
  client->Connect();
  client->SetIsSecure(true);
  client->WriteBuffer(AsBytes("GET / HTTP/1.0\r\n\r\n"));
  // The whole of what has arrived is searched each time, since the end mark may be split between
  // two reads. Only the first `size` bytes count; the rest of the buffer is still filler.
  std::string page(4096, '\0');
  size_t size = 0;
  // The server ends its page with "EOF", and leaves the connection open.
  while (std::string_view(page).substr(0, size).find("\nEOF") == std::string_view::npos) {
    const size_t count = client->ReadNoWait(
        ByteSpan(reinterpret_cast<uint8_t*>(page.data()) + size, page.size() - size));
    // Nothing more will come, so the loop stops and the checks below judge what there is.
    if (count == 0) break;
    size += count;
  }
  page.resize(size);
  EXPECT_TRUE(page.starts_with("HTTP/1.0 200 OK")) << page;
  EXPECT_NE(page.find("GET / HTTP/1.0"), std::string::npos) << page;
  EXPECT_EQ(client->GetSessionInfo()->CipherAlgorithm, GetParam().suite);
}

TEST_P(WithNss, OurServerEchoes) {
  EchoServer server(leaf_);
  server.Options().Protocols = {GetParam().protocol};
  server.Options().CipherSuites = {GetParam().suite};
  const int port = server.Start();
  // tstclnt runs without a certificate database (-D) and so has no root to check against; -o makes
  // it accept the certificate all the same. This test is thus about the version, the suite and the
  // data, not the chain. The last argument closes the input, which this client needs in order to
  // exit.
  const std::string output =
      RunPeerClient({"tstclnt", "-D", "-o", "-4", "-h", "127.0.0.1", "-p", std::to_string(port),
                     "-V", NssVersion(GetParam().protocol), "-c", NssSuite(GetParam().suite)},
                    Payload(), true);
  EXPECT_TRUE(output == Payload()) << output.size() << " bytes came back";
  ASSERT_EQ(server.Outcomes(), std::vector<std::string>{""});
  EXPECT_EQ(server.Sessions().at(0).Protocol, GetParam().protocol);
  EXPECT_EQ(server.Sessions().at(0).CipherAlgorithm, GetParam().suite);
}

INSTANTIATE_TEST_SUITE_P(Table, WithNss, testing::ValuesIn(kNssCases), Name);

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// A hand-made ClientHello, and the records that carry it.
struct HandMadeHello {
  // FirstAnswerTo only tells TLS 1.3 from the rest: any other value sends a TLS 1.2 hello.
  TVxSSLProtocol protocol = spTls12;
  int record_size_limit = -1;  // None when negative.
  // A padding extension first fills the extensions to 0xFFFF bytes, then two-byte suite codes make
  // up the rest. If the rest is odd, the padding gives up one byte and one more code goes in: for
  // 7 bytes, 4 codes add 8 and the padding loses 1. The size must therefore be at least that of a
  // hello with full extensions; the script asserts that it was met.
  int body_size = 0;           // When set, cipher suites of no meaning and padding fill it up.
  // Written into the header's three-byte length, so at most 0xFFFFFF. The body that is sent keeps
  // its true size.
  int announced = -1;          // What the header says of the body, when not its true size.
  // The message header has four bytes, a type and a three-byte length, so 2 leaves half of it for
  // the second record.
  int first_record = 0;        // When set, how much of the message goes in the first record.
  // The default is the most plaintext that a TLS record may carry.
  int record_size = 16384;
};

// What the server answers to `hello`: "handshake" and the message's type, "alert", its level and
// its description, or "nothing" when it is still silent after 10 s.
std::string FirstAnswerTo(int port, const HandMadeHello& hello) {
  // Works on a bare socket, so that it can send what no TLS library would. Only the first seven
  // bytes of the answer are read: the record's header and two more. Record type 22 is a handshake
  // message, whose first byte is its type; otherwise the two bytes are taken as an alert's level
  // and description. The text goes through Format, so a literal percent sign in the script must be
  // doubled, and the arguments must follow the order of its %d marks, with the port last. print
  // ends the answer with a line feed, which the expected strings include.
  return RunPython(Format(R"(
import os, socket, struct
def vector(body): return struct.pack(">H", len(body)) + body
def extension(kind, body): return struct.pack(">H", kind) + vector(body)
tls13, limit, body_size, announced, first_record, record_size = %d, %d, %d, %d, %d, %d
extensions = (extension(0x000A, vector(struct.pack(">HH", 0x001D, 0x0017)))
              + extension(0x000B, b"\x01\x00")
              + extension(0x000D, vector(struct.pack(">HHH", 0x0804, 0x0401, 0x0403))))
if limit >= 0:
    extensions += extension(0x001C, struct.pack(">H", limit))
if tls13:
    extensions += extension(0x002B, b"\x02\x03\x04")
    extensions += extension(0x0033, vector(struct.pack(">HH", 0x001D, 32) + os.urandom(32)))
suites = [0x1301] if tls13 else [0xC02B, 0xC02F, 0x009C]
def hello_body(fillers, padding):
    padded = extensions + (extension(0x0015, bytes(padding)) if padding >= 0 else b"")
    return (b"\x03\x03" + os.urandom(32) + b"\x20" + os.urandom(32)
            + vector(b"".join(struct.pack(">H", suite) for suite in suites + fillers)) + b"\x01\x00"
            + vector(padded))
body = hello_body([], -1)
if body_size:
    # The extensions as full as they can be, and codes that name no suite (nor the fallback
    # signal) for the rest.
    padding = 0xFFFF - 4 - len(extensions)
    rest = body_size - len(hello_body([], padding))
    padding -= rest %% 2
    codes = [code for code in range(0x2000, 0xC000) if code >> 8 != 0x56]
    body = hello_body(codes[:(rest + 1) // 2], padding)
    assert len(body) == body_size
size = announced if announced >= 0 else len(body)
message = b"\x01" + struct.pack(">I", size)[1:] + body
cut = first_record or record_size
pieces = [message[:cut]]
pieces += [message[i:i + record_size] for i in range(cut, len(message), record_size)]
with socket.create_connection(("127.0.0.1", %d)) as connection:
    try:
        for piece in pieces:
            connection.sendall(b"\x16\x03\x01" + vector(piece))
    except OSError:
        pass  # The server has answered before the end.
    connection.settimeout(10)
    try:
        header = connection.recv(5, socket.MSG_WAITALL)
        start = connection.recv(2, socket.MSG_WAITALL)
    except TimeoutError:
        header = start = None
    if header is None:
        print("nothing")
    elif header[0] == 22:
        print("handshake", start[0])
    else:
        print("alert", *start)
)",
                          hello.protocol == spTls13, hello.record_size_limit, hello.body_size,
                          hello.announced, hello.first_record, hello.record_size, port));
}

// RFC 8449: a limit above what the version's records hold only says that any record is welcome.
TEST(RecordSizeLimit, OurServerTakesAnyLimitFromSixtyFourOnAsGnuTlsDoes) {
  if (!InOwnNetwork()) return;
  Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost", {.key = "RSA"});
  for (const TVxSSLProtocol protocol : {spTls12, spTls13}) {
    EchoServer ours(leaf);
    ours.Options().Protocols = {protocol};
    const int our_port = ours.Start();
    const int port = FreePort();
    // No priority string is given, so one server takes either version and the hello decides. No
    // --echo either, as only the first answer is read.
    PeerServer gnutls({"gnutls-serv", "-p", std::to_string(port), "--x509certfile", leaf.chain,
                       "--x509keyfile", leaf.key},
                      port);
    // 64 is the least that the RFC allows. 16384 is the most a TLS 1.2 record holds, 16385 the
    // most for TLS 1.3, which counts the content type byte too, and 16386 is beyond both. 65535
    // fills the two-byte field. 63 and 0 are too small.
    for (const int limit : {64, 16384, 16385, 16386, 65535, 63, 0}) {
      // Handshake type 2 is a ServerHello; alert 2 47 is a fatal illegal_parameter.
      const std::string expected = limit < 64 ? "alert 2 47\n" : "handshake 2\n";
      const HandMadeHello hello = {.protocol = protocol, .record_size_limit = limit};
      EXPECT_EQ(FirstAnswerTo(port, hello), expected) << static_cast<int>(protocol) << " " << limit;
      EXPECT_EQ(FirstAnswerTo(our_port, hello), expected)
          << static_cast<int>(protocol) << " " << limit;
    }
  }
}

// However a ClientHello comes, one that announces more than the longest that we take is refused as
// soon as its header is in, and the longest passes, even in many records. NSS, whose bound it is,
// answers the same.
TEST(HandshakeMessageBound, OurServerRefusesATooLongClientHelloByItsHeaderAsNssDoes) {
  if (!InOwnNetwork()) return;
  // Taken from the library's own constant, so the cases move with the bound if it changes.
  constexpr int kLongest = static_cast<int>(kMaxReceivedHandshakeBodySize);
  // The first three cases announce a long body but send a short one. A server that waited for the
  // announced body would stay silent and give "nothing", so the alert proves that the header alone
  // was enough. The last case really sends its full body, and a ServerHello shows that it was put
  // together from all its records.
  const struct {
    const char* name;
    HandMadeHello hello;
    const char* answer;
  } cases[] = {
      {"one byte too long", {.announced = kLongest + 1}, "alert 2 47\n"},
      {"one byte too long, its header in two records",
       {.announced = kLongest + 1, .first_record = 2},
       "alert 2 47\n"},
      {"16 MiB", {.announced = 0xFFFFFF}, "alert 2 47\n"},
      {"the longest, in records of 1000 bytes",
       {.body_size = kLongest, .record_size = 1000},
       "handshake 2\n"},
  };
  Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost", {.key = "RSA"});
  const TempDir folder;
  const int port = FreePort();
  // One NSS server covers both versions, so it is started outside the loop, while ours is limited
  // to one version at a time.
  PeerServer nss({"selfserv", "-d", NssDatabase(folder, leaf), "-n", "server", "-p",
                  std::to_string(port), "-V", "tls1.2:tls1.3"},
                 port);
  for (const TVxSSLProtocol protocol : {spTls12, spTls13}) {
    EchoServer ours(leaf);
    ours.Options().Protocols = {protocol};
    const int our_port = ours.Start();
    for (const auto& c : cases) {
      const std::string name = Format("%s, TLS 1.%d", c.name, protocol == spTls13 ? 3 : 2);
      // Copied because the table is const and each row runs once per version.
      HandMadeHello hello = c.hello;
      hello.protocol = protocol;
      EXPECT_EQ(FirstAnswerTo(port, hello), c.answer) << "NSS, " << name;
      EXPECT_EQ(FirstAnswerTo(our_port, hello), c.answer) << name;
    }
  }
}

}  // namespace
}  // namespace tazmir::test
