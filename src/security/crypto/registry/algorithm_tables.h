// The tables behind CipherFactory, one for each enumeration.
#pragma once

#include "security/crypto/hash/md2.h"
#include "security/crypto/hash/md4_family.h"
#include "security/crypto/hash/sha2.h"
#include "security/crypto/registry/algorithms.h"
#include "security/crypto/registry/cipher_classes.h"
#include "security/crypto/registry/enum_table.h"

namespace tazmir::algorithm_tables {

using namespace cipher_classes;
using enum TCipherMode;
using enum TVxAsymmetricAlgorithm;
using enum TVxCompressionAlgorithm;
using enum TVxErrorCode;
using enum TVxHashAlgorithm;
using enum TVxHMACAlgorithm;
using enum TVxKeyExchangeAlgorithm;
using enum TVxSignatureAlgorithm;
using enum TVxSymmetricAlgorithm;
using enum TVxSymmetricAlgorithmEx;

// Describes one cipher in one mode. CipherFactory::CreateCipher reads the class and the mode;
// KeySize(), BlockSize() and IVSize() hand out the sizes, which are in bytes.
struct CipherRow {
  TVxSymmetricAlgorithm value;
  std::string_view ssh_name;
  TSymmetricAlgorithmClass cipher_class;
  TCipherMode mode;
  size_t key_size;
  size_t block_size;
  size_t iv_size;
  // Empty in the rows that leave it out, which are all but the CBC modes of AES and Triple DES.
  // CipherFactory answers a request for such a cipher's OID with seCipherNotSupported.
  std::string_view oid;
};

// Rows stand in the order of TVxSymmetricAlgorithm. Sizes belong to the row and not to the class:
// Blowfish has a 32-byte key in CTR and a 16-byte one in CBC, and AES has a 12-byte IV in GCM and
// a 16-byte one in CTR and CBC.
inline constexpr auto kCiphers = MakeEnumTable<CipherRow, seInvalidCipherAlgorithm>({
    {saAES256_ctr, "aes256-ctr", kAes, cmCTR, 32, 16, 16},
    {saAES192_ctr, "aes192-ctr", kAes, cmCTR, 24, 16, 16},
    {saAES128_ctr, "aes128-ctr", kAes, cmCTR, 16, 16, 16},
    {saAES256_gcm, "aes256-gcm@openssh.com", kAes, cmGCM, 32, 16, 12},
    {saAES128_gcm, "aes128-gcm@openssh.com", kAes, cmGCM, 16, 16, 12},
    {saAES256_cbc, "aes256-cbc", kAes, cmCBC, 32, 16, 16, "2.16.840.1.101.3.4.1.42"},
    {saAES192_cbc, "aes192-cbc", kAes, cmCBC, 24, 16, 16, "2.16.840.1.101.3.4.1.22"},
    {saAES128_cbc, "aes128-cbc", kAes, cmCBC, 16, 16, 16, "2.16.840.1.101.3.4.1.2"},
    {saChacha20Poly1305, "chacha20-poly1305@openssh.com", kChaCha20, cmCTR, 32, 64, 12},
    {saBlowfish_ctr, "blowfish-ctr", kBlowfish, cmCTR, 32, 8, 8},
    {saBlowfish_cbc, "blowfish-cbc", kBlowfish, cmCBC, 16, 8, 8},
    {saCast128_cbc, "cast128-cbc", kCast128, cmCBC, 16, 8, 8},
    {saTripleDES_ctr, "3des-ctr", kTripleDes, cmCTR, 24, 8, 8},
    {saTripleDES_cbc, "3des-cbc", kTripleDes, cmCBC, 24, 8, 8, "1.2.840.113549.3.7"},
});

// Has no mode, since CreateCipherEx takes that from its caller.
struct CipherFamilyRow {
  TVxSymmetricAlgorithmEx value;
  TSymmetricAlgorithmClass cipher_class;
};

// The three AES values lead to the same class, so the key length in their names is not passed on
// to the cipher.
inline constexpr auto kCipherFamilies = MakeEnumTable<CipherFamilyRow, seInvalidCipherAlgorithm>({
    {sa_DES, kDes},
    {sa_TripleDES, kTripleDes},
    {sa_Blowfish, kBlowfish},
    {sa_AES128, kAes},
    {sa_AES192, kAes},
    {sa_AES256, kAes},
    {sa_Cast128, kCast128},
    {sa_RC2, kRc2},
    {sa_RC4, kRc4},
});

struct HashRow {
  // Takes the factory function and the size from the same Hash type, so the two cannot disagree:
  // THash_SHA2_224 brings its own function and 28.
  template <class Hash>
  static constexpr HashRow Of(TVxHashAlgorithm value, std::string_view text, std::string_view oid) {
    return {value, text, oid, NewHash<Hash>, Hash::kHashSize};
  }

  TVxHashAlgorithm value;
  std::string_view text;
  std::string_view oid;
  // Null in the haNone row, so CipherFactory::HashClass turns haNone away before it reads this.
  THashAlgorithmClass hash_class = nullptr;
  // In bytes. Stays 0 for haNone, which CipherFactory::HashSize returns without an error.
  size_t size = 0;
};

inline constexpr auto kHashes = MakeEnumTable<HashRow, seInvalidHashAlgorithm>({
    {haNone, "NONE", ""},
    HashRow::Of<THash_SHA1>(haSHA1, "SHA1", "1.3.14.3.2.26"),
    HashRow::Of<THash_SHA2_256>(haSHA2_256, "SHA256", "2.16.840.1.101.3.4.2.1"),
    HashRow::Of<THash_SHA2_512>(haSHA2_512, "SHA512", "2.16.840.1.101.3.4.2.3"),
    HashRow::Of<THash_SHA2_224>(haSHA2_224, "SHA224", "2.16.840.1.101.3.4.2.4"),
    HashRow::Of<THash_SHA2_384>(haSHA2_384, "SHA384", "2.16.840.1.101.3.4.2.2"),
    HashRow::Of<THash_MD5>(haMD5, "MD5", "1.2.840.113549.2.5"),
    HashRow::Of<THash_MD4>(haMD4, "MD4", "1.2.840.113549.2.4"),
    HashRow::Of<THash_MD2>(haMD2, "MD2", "1.2.840.113549.2.2"),
});

// `hash` leads on to a row of kHashes, where CreateHMAC finds the class and HMACSize the size, so
// hmacSHA1 gives 20 bytes.
struct HmacRow {
  TVxHMACAlgorithm value;
  TVxHashAlgorithm hash;
  std::string_view ssh_name;
};

// An _etm row has the hash of its plain partner and differs only in the SSH name. CreateHMAC
// therefore makes the same kind of object for both, and the order of encryption and MAC is left to
// the caller.
inline constexpr auto kHmacs = MakeEnumTable<HmacRow, seInvalidHashAlgorithm>({
    {hmacSHA2_256, haSHA2_256, "hmac-sha2-256"},
    {hmacSHA2_512, haSHA2_512, "hmac-sha2-512"},
    {hmacSHA2_224, haSHA2_224, "hmac-sha2-224"},
    {hmacSHA2_384, haSHA2_384, "hmac-sha2-384"},
    {hmacSHA2_256_etm, haSHA2_256, "hmac-sha2-256-etm@openssh.com"},
    {hmacSHA2_512_etm, haSHA2_512, "hmac-sha2-512-etm@openssh.com"},
    {hmacSHA2_224_etm, haSHA2_224, "hmac-sha2-224-etm@openssh.com"},
    {hmacSHA2_384_etm, haSHA2_384, "hmac-sha2-384-etm@openssh.com"},
    {hmacSHA1, haSHA1, "hmac-sha1"},
    {hmacSHA1_etm, haSHA1, "hmac-sha1-etm@openssh.com"},
    {hmacMD5, haMD5, "hmac-md5"},
});

// Links a value with its name only; no compressor class is recorded.
struct CompressionRow {
  TVxCompressionAlgorithm value;
  std::string_view ssh_name;
};

inline constexpr auto kCompressions = MakeEnumTable<CompressionRow, seInvalidCompressionAlgorithm>({
    {csaNone, "none"},
    {csaZLib, "zlib"},
    {csaZLibOpenSSH, "zlib@openssh.com"},
});

struct KeyExchangeRow {
  TVxKeyExchangeAlgorithm value;
  // May hold several names, separated by commas. SSHNameToKeyExchange accepts each of them, while
  // KeyExchangeToSSHName returns the whole string.
  std::string_view ssh_names;
};

// Only the first row has two names; either one finds keCurve25519Sha256.
inline constexpr auto kKeyExchanges = MakeEnumTable<KeyExchangeRow, seInvalidKeyExchangeAlgorithm>({
    {keCurve25519Sha256, "curve25519-sha256,curve25519-sha256@libssh.org"},
    {keECDHSha2Nistp521, "ecdh-sha2-nistp521"},
    {keECDHSha2Nistp384, "ecdh-sha2-nistp384"},
    {keECDHSha2Nistp256, "ecdh-sha2-nistp256"},
    {keDHExchSha256, "diffie-hellman-group-exchange-sha256"},
    {keDHGroup16Sha512, "diffie-hellman-group16-sha512"},
    {keDHGroup18Sha512, "diffie-hellman-group18-sha512"},
    {keDHGroup14Sha256, "diffie-hellman-group14-sha256"},
    {keDHGroup14Sha1, "diffie-hellman-group14-sha1"},
    {keDHGroup1Sha1, "diffie-hellman-group1-sha1"},
    {keDHExchSha1, "diffie-hellman-group-exchange-sha1"},
});

struct KeyTypeRow {
  TVxAsymmetricAlgorithm value;
  std::string_view text;
  // For aaEC this is a prefix and not a full name: SSHNameToKeyType takes a name that starts with
  // it as an EC key.
  std::string_view ssh_name;
  // Separated by commas. HostKeyAlgorithmList returns the string as it stands, so a caller sees
  // the names in this order.
  std::string_view ssh_signature_names;
};

// `ssh-ed25519` belongs to the EC row but lacks the `ecdsa` prefix, so it is found through the
// list of signature names.
inline constexpr auto kKeyTypes = MakeEnumTable<KeyTypeRow, seInvalidPublicKeyAlgorithm>({
    {aaDSA, "DSA", "ssh-dss", "ssh-dss"},
    {aaRSA, "RSA", "ssh-rsa", "rsa-sha2-256,rsa-sha2-512,ssh-rsa"},
    {aaEC, "EC", "ecdsa",
     "ecdsa-sha2-nistp521,ecdsa-sha2-nistp384,ecdsa-sha2-nistp256,ssh-ed25519"},
});

struct SignatureRow {
  TVxSignatureAlgorithm value;
  std::string_view oid;
  // haNone where the OID alone does not fix a hash: plain RSA, plain DSA, and PSS, whose
  // parameters name it.
  TVxHashAlgorithm hash;
};

inline constexpr auto kSignatures = MakeEnumTable<SignatureRow, seUnknownSignatureAlgorithm>({
    {saUnknown, "", haNone},
    {saRSA_Encryption, "1.2.840.113549.1.1.1", haNone},
    {saRSA_PSS_Encryption, "1.2.840.113549.1.1.10", haNone},
    {saSHA1_RSA_Encryption, "1.2.840.113549.1.1.5", haSHA1},
    {saSHA256_RSA_Encryption, "1.2.840.113549.1.1.11", haSHA2_256},
    {saSHA224_RSA_Encryption, "1.2.840.113549.1.1.14", haSHA2_224},
    {saSHA512_RSA_Encryption, "1.2.840.113549.1.1.13", haSHA2_512},
    {saSHA384_RSA_Encryption, "1.2.840.113549.1.1.12", haSHA2_384},
    {saMD5_RSA_Encryption, "1.2.840.113549.1.1.4", haMD5},
    {saMD4_RSA_Encryption, "1.2.840.113549.1.1.3", haMD4},
    {saMD2_RSA_Encryption, "1.2.840.113549.1.1.2", haMD2},
    {saDSA_Encryption, "1.2.840.10040.4.1", haNone},
    {saDSA_SHA1, "1.2.840.10040.4.3", haSHA1},
    {saDSA_SHA256, "2.16.840.1.101.3.4.3.2", haSHA2_256},
    {saDSA_SHA224, "2.16.840.1.101.3.4.3.1", haSHA2_224},
    {saEC_SHA1, "1.2.840.10045.4.1", haSHA1},
    {saEC_SHA224, "1.2.840.10045.4.3.1", haSHA2_224},
    {saEC_SHA256, "1.2.840.10045.4.3.2", haSHA2_256},
    {saEC_SHA384, "1.2.840.10045.4.3.3", haSHA2_384},
    {saEC_SHA512, "1.2.840.10045.4.3.4", haSHA2_512},
});

}  // namespace tazmir::algorithm_tables
