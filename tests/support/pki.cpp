#include "support/pki.h"

#include <ctime>
#include <stdexcept>

#include "runtime/format.h"
#include "support/process.h"

namespace tazmir::test {
namespace {

constexpr const char* kAuthorityExtensions =
    "basicConstraints=critical,CA:TRUE\n"
    "keyUsage=critical,keyCertSign,cRLSign\n";

std::string HostExtensions(const std::string& host) {
  const bool is_address =
      host.find(':') != host.npos || host.find_first_not_of("0123456789.") == host.npos;
  return Format("basicConstraints=CA:FALSE\nsubjectAltName=%s:%s\n", is_address ? "IP" : "DNS",
                host);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

std::string DaysFromNow(int days) {
  const std::time_t moment = std::time(nullptr) + std::time_t{days} * 86'400;
  std::tm fields;
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%SZ", gmtime_r(&moment, &fields));
  return text;
}

// In the even number of digits that openssl reads.
std::string SerialText(int serial) {
  const std::string digits = Format("%X", serial);
  return digits.size() % 2 == 0 ? digits : '0' + digits;
}

// It chatters when all is well, so its output is shown only when it fails.
void OpenSsl(Command arguments) {
  arguments.insert(arguments.begin(), "openssl");
  Process process(arguments, Process::Stderr::kIntoOutput);
  process.CloseInput();
  const std::string output = process.ReadToEnd();
  if (process.Wait() != 0) throw std::runtime_error("openssl " + arguments[1] + ": " + output);
}

}  // namespace

Identity Pki::Root(const std::string& name, CertificateOptions options) const {
  return Issue(nullptr, name, kAuthorityExtensions, options);
}

Identity Pki::Authority(const Identity& issuer, const std::string& name,
                        CertificateOptions options) const {
  return Issue(&issuer, name, kAuthorityExtensions, options);
}

Identity Pki::Leaf(const Identity& issuer, const std::string& host,
                   CertificateOptions options) const {
  return Issue(&issuer, host, HostExtensions(host), options);
}

Identity Pki::SelfSigned(const std::string& host, CertificateOptions options) const {
  return Issue(nullptr, host, HostExtensions(host), options);
}

std::string Pki::Key(const std::string& kind) const {
  if (kind.starts_with('/')) return kind;
  const std::string path = NewFile();
  const auto generate = [&](const std::string& algorithm, const std::string& option) {
    OpenSsl({"genpkey", "-out", path, "-algorithm", algorithm, "-pkeyopt", option});
  };
  if (kind == "RSA" || kind == "RSA-PSS") {
    generate(kind, "rsa_keygen_bits:2048");
  } else if (kind.starts_with("RSA")) {
    const size_t colon = kind.find(':');
    generate(kind.substr(0, colon), "rsa_keygen_bits:" + kind.substr(colon + 1));
  } else if (kind.ends_with("25519")) {
    OpenSsl({"genpkey", "-out", path, "-algorithm", kind});
  } else {
    generate("EC", "ec_paramgen_curve:" + kind);
  }
  return path;
}

std::string Pki::Crl(const Identity& issuer, const CrlOptions& options) const {
  std::string database;
  for (const Identity& revoked : options.revoked) {
    database += Format("R\t491231235959Z\t200101000000Z,keyCompromise\t%s\tunknown\t/CN=revoked\n",
                       SerialText(revoked.serial));
  }
  const std::string path = NewFile();
  OpenSsl({"ca", "-gencrl", "-config", Configuration(database, 0, Lines(options.extensions)),
           "-cert", issuer.certificate, "-keyfile", issuer.key, "-md", options.digest, "-crlexts",
           "extensions", "-crl_lastupdate", DaysFromNow(options.this_update), "-crl_nextupdate",
           DaysFromNow(options.next_update), "-out", path});
  return path;
}

Identity Pki::Issue(const Identity* issuer, const std::string& name, std::string default_extensions,
                    const CertificateOptions& options) const {
  Identity identity{.certificate = NewFile(),
                    .key = Key(options.key),
                    .is_root = issuer == nullptr,
                    .serial = options.serial != 0 ? options.serial : ++last_number_};
  if (!options.default_extensions) default_extensions.clear();
  const std::string extensions = default_extensions + Lines(options.extensions);

  const std::string request = NewFile();
  OpenSsl({"req", "-new", "-utf8", "-key", identity.key, "-out", request, "-subj",
           name.starts_with('/') ? name : "/CN=" + name});

  Command sign = {"ca", "-batch", "-notext", "-preserveDN"};
  const auto add = [&](const Command& more) { sign.insert(sign.end(), more.begin(), more.end()); };
  add({"-config", Configuration("", identity.serial, extensions), "-md", options.digest});
  add({"-in", request, "-out", identity.certificate});
  add({"-startdate", DaysFromNow(options.not_before), "-enddate", DaysFromNow(options.not_after)});
  add(issuer ? Command{"-cert", issuer->certificate, "-keyfile", issuer->key}
             : Command{"-selfsign", "-keyfile", identity.key});
  if (!extensions.empty()) add({"-extensions", "extensions"});
  if (options.pss) add({"-sigopt", "rsa_padding_mode:pss"});
  OpenSsl(sign);

  const std::string issuers = issuer && !issuer->is_root ? ReadFile(issuer->chain) : "";
  identity.chain = NewFile(ReadFile(identity.certificate) + issuers);
  return identity;
}

std::string Pki::NewFile(std::string_view content) const {
  return folder_.Write(Format("file-%d.pem", ++last_number_), content);
}

// Each run of `openssl ca` has a database of its own, so that none depends on another.
std::string Pki::Configuration(std::string_view database, int serial,
                               const std::string& extensions) const {
  return NewFile(
      Format("[ca]\ndefault_ca=authority\n"
             "[authority]\ndatabase=%s\nserial=%s\nnew_certs_dir=%s\n"
             "policy=policy\nunique_subject=no\n"
             "[policy]\ncommonName=optional\n"
             "[extensions]\n%s",
             NewFile(database), NewFile(SerialText(serial) + '\n'), folder_.Path(), extensions));
}

}  // namespace tazmir::test
