#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "security/crypto/cipher/symmetric_algorithm.h"
#include "security/crypto/hash/hash_algorithm.h"
#include "security/crypto/registry/algorithms.h"

namespace tazmir {

// Turns the algorithm enumerations into objects, sizes, names and object identifiers, and back.
//
// Names are compared without regard to ASCII case, identifiers exactly. A value or a text that has
// no answer raises EVxError. Sizes are in bytes, and the views returned are of constants.
class CipherFactory {
 public:
  CipherFactory() = delete;

  // Ready for use. An empty `iv` leaves the IV zero.
  static std::unique_ptr<TSymmetricAlgorithm> CreateCipher(TVxSymmetricAlgorithm algorithm,
                                                           ByteView key, ByteView iv);
  // Without a key.
  static std::unique_ptr<TSymmetricAlgorithm> CreateCipherEx(TVxSymmetricAlgorithmEx algorithm,
                                                             TCipherMode mode);
  static size_t KeySize(TVxSymmetricAlgorithm algorithm);
  static size_t BlockSize(TVxSymmetricAlgorithm algorithm);
  static size_t IVSize(TVxSymmetricAlgorithm algorithm);
  static std::string_view CipherToSSHName(TVxSymmetricAlgorithm algorithm);
  static TVxSymmetricAlgorithm SSHNameToCipher(std::string_view name);
  // Only AES and Triple DES in CBC mode have an identifier.
  static std::string_view ContentEncryptionToOid(TVxSymmetricAlgorithm algorithm);
  static TVxSymmetricAlgorithm OidToContentEncryption(std::string_view oid);

  // haNone has no class and no identifier; its size is 0, and the empty identifier reads as it.
  static std::unique_ptr<THashAlgorithm> CreateHash(TVxHashAlgorithm algorithm);
  static THashAlgorithmClass HashClass(TVxHashAlgorithm algorithm);
  static size_t HashSize(TVxHashAlgorithm algorithm);
  static std::string_view HashAlgorithmToText(TVxHashAlgorithm algorithm);
  static TVxHashAlgorithm TextToHashAlgorithm(std::string_view text);
  static std::string_view HashAlgorithmToOid(TVxHashAlgorithm algorithm);
  static TVxHashAlgorithm OidToHashAlgorithm(std::string_view oid);

  static std::unique_ptr<THashAlgorithm> CreateHMAC(TVxHMACAlgorithm algorithm, ByteView key);
  static size_t HMACSize(TVxHMACAlgorithm algorithm);
  static std::string_view HMACToSSHName(TVxHMACAlgorithm algorithm);
  static TVxHMACAlgorithm SSHNameToHMAC(std::string_view name);

  static std::string_view CompressionToSSHName(TVxCompressionAlgorithm algorithm);
  static TVxCompressionAlgorithm SSHNameToCompression(std::string_view name);

  // keCurve25519Sha256 has two names. They are written joined by a comma, and read one at a time.
  static std::string_view KeyExchangeToSSHName(TVxKeyExchangeAlgorithm algorithm);
  static TVxKeyExchangeAlgorithm SSHNameToKeyExchange(std::string_view name);

  static std::string_view KeyTypeToText(TVxAsymmetricAlgorithm key_type);
  static TVxAsymmetricAlgorithm TextToKeyType(std::string_view text);
  static std::string_view KeyTypeToSSHName(TVxAsymmetricAlgorithm key_type);
  // Takes the names of keys and of signatures.
  static TVxAsymmetricAlgorithm SSHNameToKeyType(std::string_view name);
  // The comma-separated signature names that keys of the type can serve, the best first.
  static std::string_view HostKeyAlgorithmList(TVxAsymmetricAlgorithm key_type);
  // `curve` counts only for aaEC.
  static std::string HostKeyAlgorithmName(TVxAsymmetricAlgorithm key_type, TVxECName curve);
  static TVxHashAlgorithm DefaultSignatureHash(TVxAsymmetricAlgorithm key_type, TVxECName curve);
  // haSHA1 for a name that states no other.
  static TVxHashAlgorithm SSHNameToSignatureHash(std::string_view name);

  // The empty identifier reads as saUnknown. That and the saEC_ values cannot be written. Ed25519
  // is not among these: the caller looks for its identifier first.
  static TVxSignatureAlgorithm OidToSignatureAlgorithm(std::string_view oid);
  static std::string_view SignatureAlgorithmToOid(TVxSignatureAlgorithm algorithm);
  // haNone where the algorithm leaves its hash to be named elsewhere, as RSA-PSS does. That does
  // not mean that the signed data is a digest already.
  static TVxHashAlgorithm SignatureHashAlgorithm(TVxSignatureAlgorithm algorithm);
};

}  // namespace tazmir
