// The library's algorithm enumerations. Tables are indexed by them, so their order is fixed.
#pragma once

#include "security/crypto/hash/hash_algorithm.h"  // TVxHashAlgorithm

namespace tazmir {

// Each value is the index of its row in kCiphers, so a new one goes in the same place in both.
enum class TVxSymmetricAlgorithm {
  saAES256_ctr,
  saAES192_ctr,
  saAES128_ctr,
  saAES256_gcm,
  saAES128_gcm,
  saAES256_cbc,
  saAES192_cbc,
  saAES128_cbc,
  saChacha20Poly1305,
  saBlowfish_ctr,
  saBlowfish_cbc,
  saCast128_cbc,
  saTripleDES_ctr,
  saTripleDES_cbc,
};

// A cipher without a mode.
enum class TVxSymmetricAlgorithmEx {
  sa_DES,
  sa_TripleDES,
  sa_Blowfish,
  sa_AES128,
  sa_AES192,
  sa_AES256,
  sa_Cast128,
  sa_RC2,
  sa_RC4,
};

// An _etm value is SSH's encrypt-then-MAC use of the same HMAC.
enum class TVxHMACAlgorithm {
  hmacSHA2_256,
  hmacSHA2_512,
  hmacSHA2_224,
  hmacSHA2_384,
  hmacSHA2_256_etm,
  hmacSHA2_512_etm,
  hmacSHA2_224_etm,
  hmacSHA2_384_etm,
  hmacSHA1,
  hmacSHA1_etm,
  hmacMD5,
};

enum class TVxKeyExchangeAlgorithm {
  keCurve25519Sha256,
  keECDHSha2Nistp521,
  keECDHSha2Nistp384,
  keECDHSha2Nistp256,
  keDHExchSha256,
  keDHGroup16Sha512,
  keDHGroup18Sha512,
  keDHGroup14Sha256,
  keDHGroup14Sha1,
  keDHGroup1Sha1,
  keDHExchSha1,
};

// aaEC covers Ed25519 as well as ECDSA; the TVxECName that goes with the key tells them apart.
enum class TVxAsymmetricAlgorithm { aaDSA, aaRSA, aaEC };

enum class TVxCompressionAlgorithm { csaNone, csaZLib, csaZLibOpenSSH };

// CipherFactory::SignatureAlgorithmToOid compares these by order and accepts saRSA_Encryption to
// saDSA_SHA224. A value added inside that range, or moved across its ends, changes what it
// accepts.
enum class TVxSignatureAlgorithm {
  saUnknown,
  saRSA_Encryption,
  saRSA_PSS_Encryption,
  saSHA1_RSA_Encryption,
  saSHA256_RSA_Encryption,
  saSHA224_RSA_Encryption,
  saSHA512_RSA_Encryption,
  saSHA384_RSA_Encryption,
  saMD5_RSA_Encryption,
  saMD4_RSA_Encryption,
  saMD2_RSA_Encryption,
  saDSA_Encryption,
  saDSA_SHA1,
  saDSA_SHA256,
  saDSA_SHA224,
  saEC_SHA1,
  saEC_SHA224,
  saEC_SHA256,
  saEC_SHA384,
  saEC_SHA512,
};

// CipherFactory looks curves up with NamedCurve() and singles out x25519: with a signature key it
// stands for Ed25519, which gets no separate hash and no `ecdsa-sha2-` prefix.
enum class TVxECName {
  x25519,
  secp160r1,
  secp160r2,
  secp160k1,
  secp192r1,
  secp192k1,
  secp224r1,
  secp224k1,
  secp256r1,
  secp256k1,
  secp384r1,
  secp521r1,
  sect163r1,
  sect163r2,
  sect163k1,
  sect193r1,
  sect193r2,
  sect233r1,
  sect233k1,
  sect239k1,
  sect283r1,
  sect283k1,
  sect409r1,
  sect409k1,
  sect571r1,
  sect571k1,
};

}  // namespace tazmir
