// Keys, certificates and CRLs made by `openssl`, as PEM files in a temporary folder.
//
//   const Pki pki;
//   const Identity root = pki.Root("Root");
//   const Identity server = pki.Leaf(root, "localhost", {.key = "RSA"});
//   const std::string crl = pki.Crl(root, {.revoked = {server}});
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "support/files.h"

namespace tazmir::test {

// The paths of a certificate and of what goes with it.
struct Identity {
  std::string certificate;
  std::string key;
  std::string chain;  // What a peer sends: the certificate, then its issuers without the root.
  bool is_root = false;
  int serial = 0;
};

// Times are in days from now.
struct CertificateOptions {
  // "RSA", "RSA-PSS", "RSA:<bits>", "RSA-PSS:<bits>", "ED25519", a curve's name, or the path of a
  // key to use again.
  std::string key = "P-256";

  // Lines of openssl's configuration, such as "extendedKeyUsage=clientAuth". Each replaces the
  // default of its name.
  std::vector<std::string> extensions;

  bool default_extensions = true;  // With no extensions at all, the version is 1.
  std::string digest = "sha256";
  bool pss = false;  // The issuer signs with RSASSA-PSS.
  int not_before = -1;
  int not_after = 30;
  int serial = 0;  // Zero for the next of a sequence.
};

struct CrlOptions {
  std::vector<Identity> revoked;
  std::vector<std::string> extensions;
  std::string digest = "sha256";
  int this_update = -1;
  int next_update = 7;
};

// A name is a common name, or a whole subject such as "/O=Example/CN=Root". Thread-safe.
class Pki {
 public:
  // By default these two may sign certificates and CRLs.
  [[nodiscard]] Identity Root(const std::string& name, CertificateOptions options = {}) const;
  [[nodiscard]] Identity Authority(const Identity& issuer, const std::string& name,
                                   CertificateOptions options = {}) const;

  // By default these two have `host`, a DNS name or an IP address, as their alternative name.
  [[nodiscard]] Identity Leaf(const Identity& issuer, const std::string& host,
                              CertificateOptions options = {}) const;
  [[nodiscard]] Identity SelfSigned(const std::string& host, CertificateOptions options = {}) const;

  // These return a path. `kind` is as CertificateOptions::key.
  [[nodiscard]] std::string Key(const std::string& kind) const;
  [[nodiscard]] std::string Crl(const Identity& issuer, const CrlOptions& options = {}) const;

 private:
  Identity Issue(const Identity* issuer, const std::string& name, std::string default_extensions,
                 const CertificateOptions& options) const;
  std::string NewFile(std::string_view content = {}) const;
  std::string Configuration(std::string_view database, int serial,
                            const std::string& extensions) const;

  TempDir folder_;
  mutable std::atomic<int> last_number_ = 0x1000;
};

}  // namespace tazmir::test
