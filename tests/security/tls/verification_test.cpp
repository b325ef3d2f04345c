// What our client makes of the certificates that OpenSSL's server shows it.
#include <gtest/gtest.h>

#include <string>

#include "runtime/format.h"
#include "security/keys/crl.h"
#include "security/tls/peers.h"
#include "security/tls/verify/certificate_chain.h"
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
    PeerServer server(command, port);
    Client client(port, {root});
    client->SetHostName(host);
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
  EXPECT_TRUE(Accepts(root_, pki_.Leaf(root_, "127.0.0.1"), {}, {}, "127.0.0.1"));
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(root_, "localhost"), {}, {}, "127.0.0.1"));
  EXPECT_FALSE(Accepts(root_, pki_.Leaf(root_, "*.0.0.1"), {}, {}, "127.0.0.1"));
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

}  // namespace
}  // namespace tazmir::test
