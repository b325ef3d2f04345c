#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "security/crypto/cipher/symmetric_algorithm.h"
#include "security/crypto/hash/hash_algorithm.h"
#include "security/crypto/registry/named_curves.h"
#include "security/crypto/registry/tls_identifiers.h"

namespace tazmir {

struct TCipherSuiteInfo {
  TVxSSLCipherAlgorithm value;
  std::string_view name;
  uint16_t code;
  TSymmetricAlgorithmClass cipher_class;  // Null for caNone.
  TCipherMode mode;                       // cmECB for RC4, cmGCM for every AEAD.
  size_t key_size;
  size_t iv_size;  // In cmGCM, the implicit part of the nonce.
  // Of the record MAC, or in cmGCM of the key derivation. The PRF of TLS 1.2 takes SHA-256 where
  // this is MD5 or SHA-1.
  TVxHashAlgorithm hash;
  TVxSSLProtocols protocols;  // The versions that may negotiate the suite.
};

// The keyed objects that a handshake hands to the record layer. An AEAD suite has nonces and no
// MACs; any other has MACs and no nonces.
struct TCipherSuite {
  struct Direction {
    std::unique_ptr<TSymmetricAlgorithm> cipher;
    std::unique_ptr<THashAlgorithm> mac;
    TSecureBytes nonce;
  };

  Direction write;
  Direction read;
};

// The wire codes and names of cipher suites, signature schemes and groups. Failures are EVxErrors.
class TCipherSuites {
 public:
  static constexpr size_t kSuiteCount = 47;  // With caNone.

  TCipherSuites() = delete;

  static const TCipherSuiteInfo& Info(TVxSSLCipherAlgorithm suite);

  // caNone for a code that is not ours.
  static TVxSSLCipherAlgorithm CipherSuiteByCode(uint16_t code);
  static void WriteCipherSuiteCode(TVxSSLCipherAlgorithm suite, ByteSpan buffer, size_t position);

  static std::string_view CipherSuiteName(TVxSSLCipherAlgorithm suite) { return Info(suite).name; }
  // Takes any case, "-" for "_", and IANA's "TLS_" and "WITH_". IANA's names of the DES, Triple DES
  // and anonymous suites differ in more than that and are refused.
  static TVxSSLCipherAlgorithm ParseCipherSuiteName(std::string_view text);

  static uint16_t SignatureSchemeCode(TVxSSLSignatureScheme scheme);
  static std::optional<TVxSSLSignatureScheme> SignatureSchemeByCode(uint16_t code);

  static uint16_t NamedGroupCode(TVxKExNamedGroupType group);
  // Curves only: the code of a finite-field group raises seInvalidEllipticCurveName too.
  static TVxECName NamedGroupByCode(uint16_t code);

  static std::string_view CurveOid(TVxECName curve) { return NamedCurve(curve).oid; }
  static TVxECName ECNameByOid(std::string_view oid);
  static std::string_view CurveSSHName(TVxECName curve) { return NamedCurve(curve).ssh_name; }
  static TVxECName ECNameBySSHName(std::string_view name);
};

}  // namespace tazmir
