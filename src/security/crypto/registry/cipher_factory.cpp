/*
 * Turns algorithm values into new cipher, hash and HMAC objects, and converts values to and from
 * SSH names, OIDs and texts. The work is chiefly lookup in algorithm_tables: by value through the
 * index, or by a text column with a search. Searches that match one name within a list, or that go
 * by OID, use TryFind and name their own error through ValueOrRaise. The tables are constants, so
 * calls share no changing state and need no order.
 */
#include "security/crypto/registry/cipher_factory.h"

#include "security/crypto/hash/hmac.h"
#include "security/crypto/registry/algorithm_tables.h"
#include "security/crypto/registry/named_curves.h"

namespace tazmir {

using namespace algorithm_tables;

namespace {

// Whether `name` is one of the comma-separated `names`.
bool IsListed(std::string_view names, std::string_view name) {
  const size_t comma = names.find(',');
  // With no comma left, substr(0, npos) is the whole rest and the recursion ends. Whole names are
  // compared: `ssh-rsa` is found as the third of `rsa-sha2-256,rsa-sha2-512,ssh-rsa`, but
  // `rsa-sha2` is not found.
  return SameText(names.substr(0, comma), name) ||
         (comma != std::string_view::npos && IsListed(names.substr(comma + 1), name));
}

std::unique_ptr<TSymmetricAlgorithm> NewInMode(TSymmetricAlgorithmClass cipher_class,
                                               TCipherMode mode) {
  std::unique_ptr<TSymmetricAlgorithm> cipher = cipher_class();
  cipher->SetMode(mode);
  return cipher;
}

}  // namespace

std::unique_ptr<TSymmetricAlgorithm> CipherFactory::CreateCipher(TVxSymmetricAlgorithm algorithm,
                                                                 ByteView key, ByteView iv) {
  const CipherRow& row = kCiphers[algorithm];
  std::unique_ptr<TSymmetricAlgorithm> cipher = NewInMode(row.cipher_class, row.mode);
  // The lengths are not compared with the row here; KeySize() and IVSize() tell a caller what to
  // bring.
  cipher->SetKey(key);
  cipher->SetIVBytes(iv);
  return cipher;
}

// Returns the cipher with no key or IV set; that is left to the caller.
std::unique_ptr<TSymmetricAlgorithm> CipherFactory::CreateCipherEx(
    TVxSymmetricAlgorithmEx algorithm, TCipherMode mode) {
  return NewInMode(kCipherFamilies[algorithm].cipher_class, mode);
}

size_t CipherFactory::KeySize(TVxSymmetricAlgorithm algorithm) {
  return kCiphers[algorithm].key_size;
}

size_t CipherFactory::BlockSize(TVxSymmetricAlgorithm algorithm) {
  return kCiphers[algorithm].block_size;
}

size_t CipherFactory::IVSize(TVxSymmetricAlgorithm algorithm) {
  return kCiphers[algorithm].iv_size;
}

std::string_view CipherFactory::CipherToSSHName(TVxSymmetricAlgorithm algorithm) {
  return kCiphers[algorithm].ssh_name;
}

TVxSymmetricAlgorithm CipherFactory::SSHNameToCipher(std::string_view name) {
  return kCiphers.FindName(&CipherRow::ssh_name, name);
}

std::string_view CipherFactory::ContentEncryptionToOid(TVxSymmetricAlgorithm algorithm) {
  // Has() comes first so that a value outside the table raises this same code.
  if (!kCiphers.Has(algorithm) || kCiphers[algorithm].oid.empty())
    throw EVxError(seCipherNotSupported);
  return kCiphers[algorithm].oid;
}

TVxSymmetricAlgorithm CipherFactory::OidToContentEncryption(std::string_view oid) {
  // Rows without an OID hold an empty string, which an empty `oid` would otherwise match.
  if (oid.empty()) throw EVxError(seCipherNotSupported);
  return ValueOrRaise(kCiphers.TryFind(&CipherRow::oid, oid), seCipherNotSupported);
}

std::unique_ptr<THashAlgorithm> CipherFactory::CreateHash(TVxHashAlgorithm algorithm) {
  return HashClass(algorithm)();
}

THashAlgorithmClass CipherFactory::HashClass(TVxHashAlgorithm algorithm) {
  // haNone has a row, so the lookup would succeed and return a null function, which CreateHash
  // would then call.
  if (algorithm == haNone) throw EVxError(seInvalidHashAlgorithm);
  return kHashes[algorithm].hash_class;
}

size_t CipherFactory::HashSize(TVxHashAlgorithm algorithm) { return kHashes[algorithm].size; }

std::string_view CipherFactory::HashAlgorithmToText(TVxHashAlgorithm algorithm) {
  return kHashes[algorithm].text;
}

TVxHashAlgorithm CipherFactory::TextToHashAlgorithm(std::string_view text) {
  return kHashes.FindName(&HashRow::text, text);
}

std::string_view CipherFactory::HashAlgorithmToOid(TVxHashAlgorithm algorithm) {
  if (!kHashes.Has(algorithm) || algorithm == haNone) throw EVxError(seUnknownHashAlgorithm);
  return kHashes[algorithm].oid;
}

TVxHashAlgorithm CipherFactory::OidToHashAlgorithm(std::string_view oid) {
  return ValueOrRaise(kHashes.TryFind(&HashRow::oid, oid), seUnknownHashAlgorithm);
}

std::unique_ptr<THashAlgorithm> CipherFactory::CreateHMAC(TVxHMACAlgorithm algorithm,
                                                          ByteView key) {
  return std::make_unique<THMAC>(HashClass(kHmacs[algorithm].hash), key);
}

size_t CipherFactory::HMACSize(TVxHMACAlgorithm algorithm) {
  return HashSize(kHmacs[algorithm].hash);
}

std::string_view CipherFactory::HMACToSSHName(TVxHMACAlgorithm algorithm) {
  return kHmacs[algorithm].ssh_name;
}

TVxHMACAlgorithm CipherFactory::SSHNameToHMAC(std::string_view name) {
  return kHmacs.FindName(&HmacRow::ssh_name, name);
}

std::string_view CipherFactory::CompressionToSSHName(TVxCompressionAlgorithm algorithm) {
  return kCompressions[algorithm].ssh_name;
}

TVxCompressionAlgorithm CipherFactory::SSHNameToCompression(std::string_view name) {
  return kCompressions.FindName(&CompressionRow::ssh_name, name);
}

std::string_view CipherFactory::KeyExchangeToSSHName(TVxKeyExchangeAlgorithm algorithm) {
  return kKeyExchanges[algorithm].ssh_names;
}

TVxKeyExchangeAlgorithm CipherFactory::SSHNameToKeyExchange(std::string_view name) {
  return ValueOrRaise(kKeyExchanges.TryFind(&KeyExchangeRow::ssh_names, name, IsListed),
                      seInvalidKeyExchangeAlgorithm);
}

std::string_view CipherFactory::KeyTypeToText(TVxAsymmetricAlgorithm key_type) {
  return kKeyTypes[key_type].text;
}

TVxAsymmetricAlgorithm CipherFactory::TextToKeyType(std::string_view text) {
  return kKeyTypes.FindName(&KeyTypeRow::text, text);
}

std::string_view CipherFactory::KeyTypeToSSHName(TVxAsymmetricAlgorithm key_type) {
  return kKeyTypes[key_type].ssh_name;
}

TVxAsymmetricAlgorithm CipherFactory::SSHNameToKeyType(std::string_view name) {
  // Any name that begins with `ecdsa` counts, whatever follows; other names need an exact entry in
  // a row's list.
  if (StartsWithText(name, KeyTypeToSSHName(aaEC))) return aaEC;
  return ValueOrRaise(kKeyTypes.TryFind(&KeyTypeRow::ssh_signature_names, name, IsListed),
                      seInvalidPublicKeyAlgorithm);
}

std::string_view CipherFactory::HostKeyAlgorithmList(TVxAsymmetricAlgorithm key_type) {
  return kKeyTypes[key_type].ssh_signature_names;
}

std::string CipherFactory::HostKeyAlgorithmName(TVxAsymmetricAlgorithm key_type, TVxECName curve) {
  // The curve plays no part here. An RSA key gives `ssh-rsa`, not one of its SHA-2 signature
  // names.
  if (key_type != aaEC) return std::string(KeyTypeToSSHName(key_type));
  const std::string name(NamedCurve(curve).ssh_name);
  // The SSH name of x25519 is used whole; for other curves it is only the part after the prefix.
  return curve == TVxECName::x25519 ? name : "ecdsa-sha2-" + name;
}

TVxHashAlgorithm CipherFactory::DefaultSignatureHash(TVxAsymmetricAlgorithm key_type,
                                                     TVxECName curve) {
  // Tested here because the next line would otherwise give haSHA1 for a value outside the table.
  if (!kKeyTypes.Has(key_type)) throw EVxError(seInvalidPublicKeyAlgorithm);
  if (key_type != aaEC) return haSHA1;
  if (curve == TVxECName::x25519) return haNone;
  const size_t bits = 8 * NamedCurve(curve).field_size;
  // The field size is in bytes, so a field of 66 bytes counts as 528 bits and gets SHA-512, while
  // one of 32 bytes gives exactly 256 and gets SHA-256.
  return bits <= 256 ? haSHA2_256 : bits <= 384 ? haSHA2_384 : haSHA2_512;
}

TVxHashAlgorithm CipherFactory::SSHNameToSignatureHash(std::string_view name) {
  if (IsListed("rsa-sha2-256,ecdsa-sha2-nistp256", name)) return haSHA2_256;
  if (IsListed("ecdsa-sha2-nistp384", name)) return haSHA2_384;
  if (IsListed("rsa-sha2-512,ecdsa-sha2-nistp521", name)) return haSHA2_512;
  // Ed25519 does its hashing within the signature scheme, so there is no hash to choose.
  if (IsListed("ssh-ed25519", name)) return haNone;
  // Reached by `ssh-rsa` and `ssh-dss`, and also by a name that is not known: this method does not
  // raise.
  return haSHA1;
}

TVxSignatureAlgorithm CipherFactory::OidToSignatureAlgorithm(std::string_view oid) {
  return ValueOrRaise(kSignatures.TryFind(&SignatureRow::oid, oid), seUnknownSignatureAlgorithm);
}

std::string_view CipherFactory::SignatureAlgorithmToOid(TVxSignatureAlgorithm algorithm) {
  // Goes by the order of the enumeration: saUnknown lies below the range and the saEC_ values
  // above it, so these raise.
  if (algorithm < saRSA_Encryption || algorithm > saDSA_SHA224)
    throw EVxError(seUnknownSignatureAlgorithm);
  return kSignatures[algorithm].oid;
}

TVxHashAlgorithm CipherFactory::SignatureHashAlgorithm(TVxSignatureAlgorithm algorithm) {
  // Does not raise: a value outside the table gives haNone, the same answer as a row without a
  // hash.
  return kSignatures.Has(algorithm) ? kSignatures[algorithm].hash : haNone;
}

}  // namespace tazmir
