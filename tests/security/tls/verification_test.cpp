// What our client makes of the certificates that OpenSSL's server shows it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/format.h"
#include "security/keys/crl.h"
#include "security/tls/peers.h"
#include "security/tls/verify/certificate_chain.h"
#include "security/tls/verify/host_name.h"
#include "support/files.h"

namespace tazmir::test {
namespace {

constexpr const char* kDistributionPoint = "crlDistributionPoints=URI:http://127.0.0.1:9/root.crl";

class Verification : public testing::Test {
 protected:
  // Whether our client, trusting `root` alone, completes a handshake with a server that shows
  // `leaf` and then `chain`, and that it knows as `host`.
  bool Accepts(const Identity& root, const Identity& leaf, const std::string& chain = {},
               const std::string& crl = {}, const std::string& host = "localhost") {
    const int port = FreePort();
    Command command = {"openssl",        "s_server", "-accept", Format("127.0.0.1:%d", port),
                       "-naccept",       "1",        "-quiet",  "-cert",
                       leaf.certificate, "-key",     leaf.key};
    if (!chain.empty()) command.insert(command.end(), {"-cert_chain", chain});
    if (protocol_) command.push_back(OpenSslVersion(*protocol_));
    PeerServer server(command, port);
    Client client(port, {root});
    if (protocol_) client->SetProtocols({*protocol_});
    client->SecurityOptions().ServerName = host;
    if (!crl.empty()) {
      client->SecurityOptions().DisableCRLValidation = false;
      client->OnObtainCRL = [&](void*, const TVxGeneralNames&, bool) -> TVxCRLPtr {
        return std::make_shared<TVxCRL>(ToBytes(ReadFile(crl)));
      };
    }
    try {
      client->Connect();
      client->SetIsSecure(true);
      client->WriteBuffer(AsBytes("hello\n"));
      return server->ReadLine() == "hello";
    } catch (const std::exception&) {
      return false;
    }
  }

  Pki pki_;
  Identity root_ = pki_.Root("Root");
  std::optional<TVxSSLProtocol> protocol_;  // When set, the only version of both ends.
};

TEST_F(Verification, RefusesWhatWasNotIssuedForThisServer) {
  EXPECT_TRUE(Accepts(root_, pki_.Leaf(root_, "localhost")));
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(root_, "other.example")));
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(root_, "localhost", {.not_before = -10, .not_after = -1})));
  EXPECT_FALSE(Accepts(
      root_, pki_.Leaf(root_, "localhost", {.extensions = {"extendedKeyUsage=clientAuth"}})));
  EXPECT_FALSE(Accepts(pki_.Root("Another Root"), pki_.Leaf(root_, "localhost")));
}

TEST_F(Verification, AnAddressMatchesItsOwnEntryAlone) {
  const auto leaf = [&](const std::string& alternative_name) {
    return pki_.Leaf(root_, "127.0.0.1", {.extensions = {"subjectAltName=" + alternative_name}});
  };
  EXPECT_TRUE(Accepts(root_, pki_.Leaf(root_, "127.0.0.1"), {}, {}, "127.0.0.1"));
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(root_, "localhost"), {}, {}, "127.0.0.1"));
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(root_, "*.0.0.1"), {}, {}, "127.0.0.1"));
  EXPECT_FALSE(Accepts(root_, leaf("DNS:127.0.0.1"), {}, {}, "127.0.0.1"));
  EXPECT_FALSE(Accepts(root_, leaf("IP:127.0.0.2"), {}, {}, "127.0.0.1"));

  // With no alternative name, the common name still counts.
  const Identity named_alone =
      pki_.Leaf(root_, "127.0.0.1",
                {.extensions = {"basicConstraints=CA:FALSE"}, .default_extensions = false});
  EXPECT_TRUE(Accepts(root_, named_alone, {}, {}, "127.0.0.1"));
}

TEST_F(Verification, AWildcardStandsForNoPartOfAnInternationalName) {
  EXPECT_TRUE(Accepts(root_, pki_.Leaf(root_, "x*.example.com"), {}, {}, "xy.example.com"));
  EXPECT_FALSE(
      Accepts(root_, pki_.Leaf(root_, "xn--*-abc.example.com"), {}, {}, "xn--x-abc.example.com"));
}

// A chain of some 100 KiB comes in many records, and is taken whole.
TEST_F(Verification, AcceptsALongChain) {
  // Each authority carries 24 KiB of an extension that nobody reads.
  const std::string bulk = "1.2.3.4=ASN1:FORMAT:HEX,OCTETSTRING:" + std::string(48 * 1024, 'A');
  Identity issuer = root_;
  for (int i = 0; i < 4; ++i)
    issuer = pki_.Authority(issuer, Format("Authority %d", i), {.extensions = {bulk}});
  const Identity leaf = pki_.Leaf(issuer, "localhost");
  size_t size = 0;
  for (const TVxCertificatePtr& certificate :
       TVxCertificate::FromBundle(ToBytes(ReadFile(leaf.chain))))
    size += certificate->GetRawData().size();
  ASSERT_GT(size, 96 * 1024);
  ASSERT_LT(size, 104 * 1024);

  for (const TVxSSLProtocol protocol : {TVxSSLProtocol::spTls12, TVxSSLProtocol::spTls13}) {
    protocol_ = protocol;
    EXPECT_TRUE(Accepts(root_, leaf, issuer.chain)) << static_cast<int>(protocol);
  }
}

// Whether OpenSSL's own verifier, at security `level`, takes `leaf` up to `root`.
bool OpenSslVerifies(const Identity& root, const Identity& leaf, int level) {
  Process verifier({"openssl", "verify", "-auth_level", std::to_string(level), "-CAfile",
                    root.certificate, "-untrusted", leaf.chain, leaf.certificate},
                   Process::Stderr::kDiscard);
  verifier.CloseInput();
  verifier.ReadToEnd();
  return verifier.Wait() == 0;
}

// A key that can be broken forges whatever it signed, so a trusted root's counts as much as any.
TEST_F(Verification, RefusesAWeakKeyAboveTheLeaf) {
  struct Case {
    const char* key;
    int openssl_level;  // The lowest at which OpenSSL refuses it too.
    bool is_weak;
  };
  for (const Case& c : {Case{"RSA:512", 1, true}, Case{"P-192", 2, true}, Case{"P-224", 2, false},
                        Case{"RSA:1024", 1, false}}) {
    const Identity root = pki_.Root("Root", {.key = c.key});
    const Identity leaf = pki_.Leaf(root, "localhost");
    EXPECT_EQ(Accepts(root, leaf), !c.is_weak) << c.key;
    EXPECT_EQ(OpenSslVerifies(root, leaf, c.openssl_level), !c.is_weak) << c.key;
  }
}

TEST_F(Verification, RefusesARevokedLeaf) {
  const Identity leaf = pki_.Leaf(root_, "localhost", {.extensions = {kDistributionPoint}});
  EXPECT_TRUE(Accepts(root_, leaf, {}, pki_.Crl(root_)));
  EXPECT_FALSE(Accepts(root_, leaf, {}, pki_.Crl(root_, {.revoked = {leaf}})));
}

TEST_F(Verification, RefusesALeafThatActsAsAnAuthority) {
  const Identity leaf = pki_.Leaf(root_, "intermediate.example");
  const Identity below = pki_.Leaf(leaf, "localhost");
  EXPECT_FALSE(Accepts(root_, below, leaf.certificate));
}

// A certificate that bears the root's name, or signs itself, is no root for that.
TEST_F(Verification, RefusesForgedIssuers) {
  const Identity impostor = pki_.Root("Root");
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(impostor, "localhost"), impostor.certificate));
  EXPECT_FALSE(Accepts(
      root_, pki_.SelfSigned("/CN=Root", {.extensions = {"subjectAltName=DNS:localhost"}})));
  EXPECT_FALSE(Accepts(root_, pki_.SelfSigned("localhost")));
}

// The server sends its root as the old root signed it; the client trusts the new root itself.
TEST_F(Verification, AcceptsARootThatAnotherCrossSigned) {
  const Identity old_root = pki_.Root("Old Root");
  const Identity leaf = pki_.Leaf(root_, "localhost");
  const Identity cross = pki_.Authority(old_root, "Root", {.key = root_.key});
  EXPECT_TRUE(Accepts(root_, leaf, cross.certificate));
}

}  // namespace
}  // namespace tazmir::test

namespace tazmir::test {
namespace {

// A leaf that names no host, or only in a form that matches nothing, is judged, not thrown at.
TEST(ChainStatus, ALeafWithoutAUsableNameIsAnInvalidSubjectName) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  TVxSecurityOptions options;
  options.CACertificate = TVxCertificate::FromBundle(ToBytes(ReadFile(root.certificate))).front();
  const Identity nameless =
      pki.Leaf(root, "/O=Nobody",
               {.extensions = {"basicConstraints=CA:FALSE"}, .default_extensions = false});
  const Identity empty_label = pki.Leaf(root, "a..example");
  struct Case {
    const Identity* leaf;
    std::optional<std::string> host;
  };
  for (const Case& c : {Case{&nameless, "localhost"}, Case{&empty_label, "a..example"},
                        Case{&empty_label, ""}, Case{&nameless, ""}}) {
    const TVxCertificateArray chain =
        TVxCertificate::FromBundle(ToBytes(ReadFile(c.leaf->certificate)));
    options.CertificateHostName = c.host;
    TVxCertificateStatusSet status;
    ASSERT_NO_THROW(status = TVxTLSCertificateChain::VerifyChain(chain, options)) << *c.host;
    EXPECT_EQ(TVxTLSCertificateChain::ErrorOf(status), TVxErrorCode::seInvalidSubjectName)
        << *c.host;
  }
}

// Which hosts a leaf serves, beside OpenSSL's reading of the same certificate.
TEST(HostNames, AnAlternativeNameOfEitherKindSilencesTheCommonName) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  struct Case {
    std::string common_name;
    std::string alternative_names;  // None if empty.
    std::string host;
    bool matches;
    bool as_openssl = true;
  };
  const Case cases[] = {
      {"127.0.0.1", "IP:127.0.0.1", "127.0.0.1", true},
      {"::1", "IP:::1", "0:0::1", true},
      {"127.0.0.1", "IP:127.0.0.2", "127.0.0.1", false},
      {"127.0.0.1", "DNS:127.0.0.1", "127.0.0.1", false},
      {"127.0.0.1", "DNS:*.0.0.1", "127.0.0.1", false},
      {"localhost", "DNS:127.0.0.1", "localhost", false},
      // OpenSSL reads the common name of a host unless there is a DNS name.
      {"localhost", "IP:127.0.0.1", "localhost", false, false},
      {"localhost", "", "localhost", true},
      // OpenSSL never compares an address with a common name.
      {"127.0.0.1", "", "127.0.0.1", true, false},
      {"::1", "", "0::1", true, false},
      {"127.0.0.1", "", "127.0.0.2", false},
      {"a", "DNS:xn--*-abc.example.com", "xn--x-abc.example.com", false},
      {"a", "DNS:x*.example.com", "xn--bcher-kva.example.com", false},
      {"a", "DNS:*n--bcher-kva.example.com", "xn--bcher-kva.example.com", false},
      {"a", "DNS:x*.example.com", "xa.example.com", true},
      {"a", "DNS:*.example.com", "xn--bcher-kva.example.com", true},
      {"a", "DNS:*.xn--bcher-kva.example", "www.xn--bcher-kva.example", true},
      {"xn--*.example.com", "", "xn--bcher-kva.example.com", false},
  };
  for (const Case& c : cases) {
    const std::string context = c.common_name + " " + c.alternative_names + " " + c.host;
    CertificateOptions options = {.extensions = {"basicConstraints=CA:FALSE"},
                                  .default_extensions = false};
    if (!c.alternative_names.empty())
      options.extensions.push_back("subjectAltName=" + c.alternative_names);
    const Identity leaf = pki.Leaf(root, c.common_name, options);

    const TVxCertificatePtr certificate =
        TVxCertificate::FromBundle(ToBytes(ReadFile(leaf.certificate))).front();
    EXPECT_EQ(IsIssuedFor(*certificate, c.host), c.matches) << context;

    const bool is_address = IsIPAddress(c.host);
    const std::string verdict = RunProgram({"openssl", "x509", "-noout", "-in", leaf.certificate,
                                            is_address ? "-checkip" : "-checkhost", c.host});
    const bool openssl_matches = verdict.find(" does match ") != std::string::npos;
    EXPECT_EQ(openssl_matches == c.matches, c.as_openssl) << context << ": " << verdict;
  }
}

}  // namespace
}  // namespace tazmir::test
