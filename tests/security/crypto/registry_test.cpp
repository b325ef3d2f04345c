/*
 * Checks the lookup tables that tie algorithms to SSH names, object identifiers, TLS codes, sizes
 * and classes. Most tests walk a whole range of an enum, turn each value into its outside form and
 * back, and build the object to compare it with the table. OpenSSL, Python's ssl module and GnuTLS
 * act as independent references, so an entry that is wrong in both directions still shows. Lookups
 * that must fail are checked with their exact messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "runtime/text.h"
#include "security/base/error.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/crypto/registry/cipher_suites.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

using enum TVxAsymmetricAlgorithm;
using enum TVxECName;
using enum TVxHashAlgorithm;
using enum TVxSignatureAlgorithm;
using enum TVxSSLCipherAlgorithm;
using enum TVxSymmetricAlgorithm;
using Factory = CipherFactory;

// Both ends are included, and the values between them must be consecutive. An enumerator added
// inside a range is tested without further work, but one added after the last needs a new end at
// the call.
template <class Enum>
std::vector<Enum> Values(Enum first, Enum last) {
  std::vector<Enum> values;
  for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i)
    values.push_back(static_cast<Enum>(i));
  return values;
}

// OpenSSL's names for object identifiers, in upper case.
std::vector<std::string> NamesOfOids(const std::vector<std::string_view>& oids) {
  std::string input;
  // One identifier per line, answered by one name per line, so the names keep the order of the
  // identifiers.
  for (std::string_view oid : oids) input.append(oid).push_back('\n');
  return Split(
      UpperCase(RunPython("import ssl, sys\n"
                          "for oid in sys.stdin: print(ssl._ASN1Object(oid.strip()).shortname)",
                          input)));
}

TEST(CipherFactory, CiphersAreWhatTheirNamesSay) {
  for (TVxSymmetricAlgorithm algorithm : Values(saAES256_ctr, saTripleDES_cbc)) {
    // The name is put in upper case so that the lookup below also shows that case does not matter.
    const std::string name = UpperCase(Factory::CipherToSSHName(algorithm));
    SCOPED_TRACE(name);
    EXPECT_EQ(Factory::SSHNameToCipher(name), algorithm);
    // Key and IV take the sizes that the factory itself states, which ties those tables to the
    // ciphers it creates.
    const auto cipher = Factory::CreateCipher(algorithm, TBytes(Factory::KeySize(algorithm)),
                                              TBytes(Factory::IVSize(algorithm)));
    EXPECT_EQ(cipher->BlockSize(), Factory::BlockSize(algorithm));
    EXPECT_EQ(cipher->GetMode() == TCipherMode::cmCBC, name.ends_with("-CBC"));
    // The GCM names carry OpenSSH's suffix, so the end differs from that of the CBC names.
    EXPECT_EQ(cipher->GetMode() == TCipherMode::cmGCM, name.ends_with("-GCM@OPENSSH.COM"));
    if (name.starts_with("AES")) {
      // In "AES256-CTR" the three characters from index 3 are "256", which must equal 8 * 32.
      EXPECT_EQ(std::to_string(8 * cipher->KeySize()), name.substr(3, 3));
    }
  }
  // RC4 is a stream cipher, so it takes input byte by byte and has no chaining.
  const auto rc4 = Factory::CreateCipherEx(TVxSymmetricAlgorithmEx::sa_RC4, TCipherMode::cmECB);
  EXPECT_EQ(rc4->GetInputBlockSize(), 1u);
  EXPECT_EQ(rc4->GetMode(), TCipherMode::cmECB);
}

TEST(CipherFactory, HashesAreWhatTheirNamesAndOidsSay) {
  for (TVxHashAlgorithm algorithm : Values(haSHA1, haMD2)) {
    const std::string name(Factory::HashAlgorithmToText(algorithm));
    const std::string oid(Factory::HashAlgorithmToOid(algorithm));
    EXPECT_EQ(Factory::TextToHashAlgorithm(LowerCase(name)), algorithm);
    EXPECT_EQ(Factory::OidToHashAlgorithm(oid), algorithm);
    // With no data given this is the digest of the empty message, which is also what openssl
    // hashes below.
    const TDigest digest = Factory::CreateHash(algorithm)->ComputeHash();
    EXPECT_EQ(digest.size(), Factory::HashSize(algorithm));
    if (algorithm == haMD2) continue;  // OpenSSL is built without it.
    // openssl accepts a digest's name or its identifier as an option, so both columns of the table
    // are put to it.
    for (const std::string& option : {name, oid}) {
      // Naming one provider stops OpenSSL from loading the default one by itself, so both are
      // listed: the legacy one for the old hashes and the default one for the rest.
      EXPECT_EQ(AsText(digest), RunProgram({"openssl", "dgst", "-provider", "legacy", "-provider",
                                            "default", "-" + option, "-binary"}))
          << option;
    }
  }
  for (auto algorithm : Values(TVxHMACAlgorithm::hmacSHA2_256, TVxHMACAlgorithm::hmacMD5)) {
    EXPECT_EQ(Factory::SSHNameToHMAC(Factory::HMACToSSHName(algorithm)), algorithm);
    // The size of a MAC does not depend on its key, so an empty one will do.
    EXPECT_EQ(Factory::CreateHMAC(algorithm, {})->HashSize(), Factory::HMACSize(algorithm));
  }
}

TEST(CipherFactory, SignaturesHaveTheHashThatTheirOidStates) {
  // The ECDSA identifiers are written out because SignatureAlgorithmToOid does not answer for
  // those algorithms, as with saEC_SHA256 further down. The other direction knows them.
  std::vector<std::string_view> oids = {"1.2.840.10045.4.1", "1.2.840.10045.4.3.1",
                                        "1.2.840.10045.4.3.2", "1.2.840.10045.4.3.3",
                                        "1.2.840.10045.4.3.4"};
  for (TVxSignatureAlgorithm algorithm : Values(saRSA_Encryption, saDSA_SHA224)) {
    oids.push_back(Factory::SignatureAlgorithmToOid(algorithm));
  }
  const std::vector<std::string> names = NamesOfOids(oids);
  for (size_t i = 0; i < oids.size(); ++i) {
    // Stays haNone for a name without a hash, such as that of plain RSA encryption.
    TVxHashAlgorithm stated = haNone;
    for (TVxHashAlgorithm hash : Values(haSHA1, haMD2)) {
      // OpenSSL's short names end with the hash: "ECDSA-WITH-SHA256" ends with "SHA256".
      if (names.at(i).ends_with(Factory::HashAlgorithmToText(hash))) stated = hash;
    }
    EXPECT_EQ(Factory::SignatureHashAlgorithm(Factory::OidToSignatureAlgorithm(oids[i])), stated)
        << names[i];
  }
}

TEST(CipherFactory, SshNamesOfKeysAndExchanges) {
  const auto curve25519 = TVxKeyExchangeAlgorithm::keCurve25519Sha256;
  // This exchange has two names in SSH, given as one list with a comma, and each of them must lead
  // back to it.
  const std::vector<std::string> names = Split(Factory::KeyExchangeToSSHName(curve25519), ',');
  EXPECT_EQ(names.size(), 2u);
  for (const std::string& name : names) EXPECT_EQ(Factory::SSHNameToKeyExchange(name), curve25519);

  // Key types are recognised by how the name begins, in either case, so the rest may be anything.
  EXPECT_EQ(Factory::SSHNameToKeyType("ECDSA-anything"), aaEC);
  EXPECT_EQ(Factory::SSHNameToKeyType("ssh-ed25519"), aaEC);
  EXPECT_EQ(Factory::SSHNameToKeyType("rsa-sha2-512"), aaRSA);
  // Curves outside the three NIST ones that SSH names directly are written with their object
  // identifier.
  EXPECT_EQ(Factory::HostKeyAlgorithmName(aaEC, secp256k1), "ecdsa-sha2-1.3.132.0.10");
  // For EC keys this curve selects Ed25519. For RSA the curve is ignored, as the next check shows.
  EXPECT_EQ(Factory::HostKeyAlgorithmName(aaEC, x25519), "ssh-ed25519");
  EXPECT_EQ(Factory::HostKeyAlgorithmName(aaRSA, x25519), "ssh-rsa");
  for (TVxECName curve : {x25519, secp256r1, secp384r1, secp521r1}) {
    // Two separate paths must agree on the hash: straight from the curve, and by way of the host
    // key name.
    EXPECT_EQ(Factory::DefaultSignatureHash(aaEC, curve),
              Factory::SSHNameToSignatureHash(Factory::HostKeyAlgorithmName(aaEC, curve)));
  }
  // SSH goes by the size of the curve: 283 bits lie above 256 and not above 384, hence SHA-384.
  EXPECT_EQ(Factory::DefaultSignatureHash(aaEC, sect283k1), haSHA2_384);
}

TEST(CipherFactory, WhatHasNoAnswerIsRefused) {
  // An empty identifier means that nothing was stated and gives a neutral value, while an unknown
  // one such as "1.2" raises. Content encryption has no neutral value, so there even the empty one
  // raises.
  EXPECT_EQ(Factory::OidToHashAlgorithm(""), haNone);
  EXPECT_EQ(Factory::OidToSignatureAlgorithm(""), saUnknown);
  EXPECT_EQ(Factory::OidToContentEncryption(Factory::ContentEncryptionToOid(saAES192_cbc)),
            saAES192_cbc);

  // The cast makes a value that no cipher has, to reach the error past the end of the table.
  EXPECT_RAISES(Factory::KeySize(static_cast<TVxSymmetricAlgorithm>(14)), EVxError,
                "Invalid cipher algorithm");
  EXPECT_RAISES(Factory::CreateHash(haNone), EVxError, "Invalid hash algorithm");
  EXPECT_RAISES(Factory::HashAlgorithmToOid(haNone), EVxError, "Unknown hash algorithm");
  EXPECT_RAISES(Factory::OidToHashAlgorithm("1.2"), EVxError, "Unknown hash algorithm");
  EXPECT_RAISES(Factory::SignatureAlgorithmToOid(saEC_SHA256), EVxError,
                "Unknown signature algorithm");
  EXPECT_RAISES(Factory::OidToContentEncryption(""), EVxError,
                "This cipher algorithm is not supported");
  EXPECT_RAISES(Factory::ContentEncryptionToOid(saAES128_ctr), EVxError,
                "This cipher algorithm is not supported");
  EXPECT_RAISES(Factory::SSHNameToCompression("gzip"), EVxError, "Invalid compression algorithm");
  EXPECT_RAISES(Factory::SSHNameToKeyExchange(""), EVxError, "Invalid key exchange algorithm");
  // The prefix alone is not enough to name a key type.
  EXPECT_RAISES(Factory::SSHNameToKeyType("ssh-"), EVxError, "Invalid public key algorithm");
}

std::string GnuTlsName(std::string_view suite) {
  // Applied from top to bottom, and the order counts. "RC4_128_CBC" first loses its mode and then
  // becomes "ARCFOUR_128"; with "RC4" replaced first, the longer spelling would no longer match.
  // The last entry begins with "SA_" to catch RSA and ECDSA suites only, since the TLS 1.3 suite
  // keeps its hash in the name.
  const std::pair<std::string_view, std::string_view> spellings[] = {
      {"ANON", "DH_ANON"},
      {"RC4_128_CBC", "RC4_128"},
      {"RC4", "ARCFOUR"},
      {"3DES_168", "3DES_EDE"},
      {"SA_CHACHA20_POLY1305_SHA256", "SA_CHACHA20_POLY1305"}};
  // GnuTLS writes SHA-1 with its digit: "SHA" at the end becomes "SHA1", while "SHA256" does not
  // end that way and stays.
  std::string name = "TLS_" + std::string(suite) + (suite.ends_with("SHA") ? "1" : "");
  for (const auto& [ours, theirs] : spellings) name = ReplaceAll(name, ours, theirs);
  return name;
}

TEST(CipherSuites, CodesAndFirstVersionsAgreeWithGnuTls) {
  std::map<std::string, std::pair<int, std::string>> listed;
  for (const std::string& line : Split(RunProgram({"gnutls-cli", "--list"}))) {
    std::string name, version;
    int high = 0, low = 0;
    char comma = 0;
    // A line such as "TLS_AES_128_GCM_SHA256 0x13, 0x01 TLS1.3" gives the code 0x1301 and the
    // version. Lines of another shape leave entries that no suite asks for.
    std::istringstream(line) >> name >> std::hex >> high >> comma >> low >> version;
    listed[name] = {high << 8 | low, version};
  }
  for (TVxSSLCipherAlgorithm suite : Values(caAnon_RC4_128_MD5, caCHACHA20_POLY1305_SHA256)) {
    const TCipherSuiteInfo& info = TCipherSuites::Info(suite);
    SCOPED_TRACE(info.name);
    EXPECT_EQ(TCipherSuites::CipherSuiteByCode(info.code), suite);
    EXPECT_EQ(TCipherSuites::ParseCipherSuiteName(info.name), suite);
    const auto cipher = info.cipher_class();
    cipher->SetMode(info.mode);
    // The table holds key sizes in bytes, and the cipher is asked in bits.
    EXPECT_TRUE(cipher->IsLegalKeySize(8 * info.key_size));
    // GnuTLS has no suites with single DES, so for these two only the checks above apply.
    if (suite == caRSA_DES_56_CBC_SHA || suite == caDHE_RSA_DES_56_CBC_SHA) continue;

    // Asked from the oldest version up, because a suite may belong to several and GnuTLS prints
    // the first.
    const char* first_version = info.protocols.Contains(TVxSSLProtocol::spTls1)    ? "TLS1.0"
                                : info.protocols.Contains(TVxSSLProtocol::spTls12) ? "TLS1.2"
                                                                                   : "TLS1.3";
    // A name that GnuTLS did not list yields an empty entry, which then fails the comparison and
    // is shown.
    EXPECT_EQ(listed[GnuTlsName(info.name)],
              (std::pair<int, std::string>(info.code, first_version)));
  }
}

TEST(CipherSuites, NamesAndCodesFromOutside) {
  // Dashes, lower case, the "tls" prefix and the word "with" are all accepted.
  EXPECT_EQ(TCipherSuites::ParseCipherSuiteName("tls-ecdhe-rsa-with-aes-128-gcm-sha256"),
            caECDHE_RSA_AES_128_GCM_SHA256);
  // The table spells this cipher with 168, as GnuTlsName shows, and the spelling with EDE is not
  // translated.
  EXPECT_RAISES(TCipherSuites::ParseCipherSuiteName("TLS_RSA_WITH_3DES_EDE_CBC_SHA"), EVxError,
                "Invalid cipher algorithm");
  // Unknown suite and signature codes give an empty answer without raising, unlike the unknown
  // group below.
  EXPECT_EQ(TCipherSuites::CipherSuiteByCode(0x00FF), caNone);
  EXPECT_EQ(TCipherSuites::SignatureSchemeByCode(0x0807), TVxSSLSignatureScheme::ssEd25519);
  EXPECT_EQ(TCipherSuites::SignatureSchemeByCode(0x0808), std::nullopt);
  EXPECT_EQ(TCipherSuites::NamedGroupCode(TVxKExNamedGroupType::kex_sect571k1), 0x000D);
  EXPECT_EQ(TCipherSuites::NamedGroupCode(TVxKExNamedGroupType::kex_ffDHE8192), 0x0104);
  EXPECT_RAISES(TCipherSuites::NamedGroupByCode(0x0100), EVxError, "Invalid Elliptic Curve name");
  EXPECT_RAISES(TCipherSuites::ECNameByOid("1.3.101.112"), EVxError,
                "Unknown Elliptic Curve identifier");

  TBytes buffer(3);
  // The code takes two bytes, so offset 1 just fills the buffer of three. The refused call after
  // it must leave those bytes as they are.
  TCipherSuites::WriteCipherSuiteCode(caAES_256_GCM_SHA384, buffer, 1);
  EXPECT_RAISES(TCipherSuites::WriteCipherSuiteCode(caNone, buffer, 2), EVxError,
                "Invalid input arguments");
  EXPECT_EQ(ToHex(buffer), "001302");
}

TEST(CipherSuites, EveryCurveIsFoundByEachOfItsIdentifiers) {
  for (TVxECName name : Values(x25519, sect571k1)) {
    // Three ways back to the curve: its TLS group code, its object identifier, and its SSH name in
    // the other case.
    EXPECT_EQ(TCipherSuites::NamedGroupByCode(NamedCurve(name).group_code), name);
    EXPECT_EQ(TCipherSuites::ECNameByOid(TCipherSuites::CurveOid(name)), name);
    EXPECT_EQ(TCipherSuites::ECNameBySSHName(UpperCase(TCipherSuites::CurveSSHName(name))), name);
  }
}

}  // namespace
}  // namespace tazmir::test
