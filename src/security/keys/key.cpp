/*
 * Signs, verifies, encrypts, decrypts and agrees on secrets with one key, whose kind decides which
 * of these are open to it. Loading, generating and assigning all pass through Become, which keeps
 * the public part of a certificate's key fixed. Sign and VerifySign hash the data and hand the
 * digest to SignHash and VerifyHashSign, except for Ed25519, which takes the message itself.
 * Signing raises when key, digest or padding does not fit, whereas verification answers false.
 */
#include "security/keys/key.h"

#include "runtime/stream.h"
#include "runtime/utility.h"
#include "security/base/error.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/keys/key_formats.h"
#include "security/keys/rsa.h"
#include "security/keys/rsa_padding.h"

namespace tazmir {
namespace {

using enum TVxAsymmetricAlgorithm;
using enum TVxErrorCode;
using enum TVxKeyKind;
using enum TVxPaddingMode;

constexpr TVxHashAlgorithm haNone = TVxHashAlgorithm::haNone;

// An RSA key is the same key whether its file calls it rsaEncryption or RSASSA-PSS.
bool HaveSamePublicPart(const TKeyMaterial& a, const TKeyMaterial& b) {
  if (a.rsa && b.rsa)
    return a.rsa->Modulus() == b.rsa->Modulus() && a.rsa->Exponent() == b.rsa->Exponent();
  // Two unknown keys do not match even each other, because there is nothing to compare.
  if (a.kind != b.kind || a.kind == kUnknown) return false;
  if (a.kind == kDsa) return a.dsa.prime == b.dsa.prime && a.dsa.public_value == b.dsa.public_value;
  return a.ec.Curve == b.ec.Curve && a.ec.PublicPoint == b.ec.PublicPoint;
}

// Needs an RSA key. If the key carries a restriction, both hashes must equal those it names, and
// its salt length is a minimum: with 32 stated, a salt of 32 or 64 bytes passes and one of 20 does
// not.
bool AllowsPss(const TKeyMaterial& key, TVxHashAlgorithm hash, const TVxPSSParameters& pss) {
  const TPssEncoding encoding(hash, pss, key.rsa->BitCount());
  const auto& only = key.pss_restriction;
  return encoding.IsPossible() &&
         (!only || (hash == only->hash && encoding.MaskHash() == only->parameters.MaskHash &&
                    encoding.SaltLength() >= only->parameters.SaltLength));
}

// With haNone any length will do. Otherwise the size must match exactly, such as 32 bytes for
// SHA-256.
bool IsDigestOf(TVxHashAlgorithm hash, ByteView digest) {
  return hash == haNone || digest.size() == CipherFactory::HashSize(hash);
}

TBytes DigestOf(ByteView data, TVxHashAlgorithm hash) {
  if (hash == haNone) return ToBytes(data);
  return ToBytes(CipherFactory::CreateHash(hash)->ComputeHash(data));
}

void RequireEncryptionKey(const TVxKey& key, TVxPaddingMode padding) {
  const TVxAsymmetricAlgorithm algorithm = key.GetAlgorithm();
  if (algorithm != aaRSA)
    throw EVxError(algorithm == aaDSA ? seDSACannotEncrypt : seECCannotEncrypt);
  // A key marked as RSASSA-PSS is for signatures only, so it is refused whatever the padding.
  if (padding != pmPKCS2 || key.GetKind() == kRsaPss) throw EVxError(seImproperPaddingMode);
}

void RequireDecryptionKey(const TVxKey& key, TVxPaddingMode padding) {
  RequireEncryptionKey(key, padding);
  if (!key.GetIsPrivate()) throw EVxError(seCannotDecryptData);
}

// Readiness is tested first, so that an empty key is reported as such and not as one that lacks
// its private part.
void RequireSigningKey(const TVxKey& key) {
  if (!key.GetReady()) throw EVxError(seKeyNotReady);
  if (!key.GetIsPrivate()) throw EVxError(seCannotSignData);
  if (key.GetKind() == kDsa || key.GetKind() == kX25519) throw EVxError(seBadKeyAlgorithm);
}

bool VerifyOnCurve(const TVxECKeyData& key, ByteView data, ByteView signature) {
  try {
    return key.Engine->Verify(data, signature, key.PublicPoint);
  } catch (const EVxError&) {
    return false;  // The signature is not even well-formed.
  }
}

}  // namespace

TVxKey& TVxKey::operator=(const TVxKey& source) {
  // Goes first because it may raise, and then the base part is left unchanged too.
  Assign(source);
  TVxStorageItem::operator=(source);
  return *this;
}

void TVxKey::Load(ByteView data) { Become(ReadKey(data)); }

void TVxKey::LoadFromStream(TStream& stream, std::string_view /*password*/) {
  TBytes data = stream.ReadToEnd();
  // The bytes may hold a private key, so they are wiped even when Load raises.
  const ScopeExit wipe([&] { SecureZero(data.data(), data.size()); });
  Load(data);
}

void TVxKey::GenerateEC(TVxECName curve) {
  TKeyMaterial key = {.kind = curve == TVxECName::x25519 ? kX25519 : kEcdsa,
                      .ec = {curve, &NamedCurveEngine(curve)}};
  key.ec.Engine->GenerateKeyPair(key.ec);
  Become(std::move(key));
}

void TVxKey::GenerateRSA(size_t bit_count) {
  const auto pair = TRsaPrivateKey::Generate(bit_count);
  Become({.kind = kRsa, .rsa = pair->PublicKey(), .rsa_private = pair});
}

void TVxKey::Assign(const TVxKey& source) {
  if (&source != this) Become(source.material_);
}

void TVxKey::Become(TKeyMaterial material) {
  if (belongs_to_certificate_) {
    // A certificate's key can thus gain or change only what lies outside its public part. An
    // unrelated key raises before anything has changed.
    if (!HaveSamePublicPart(material_, material)) throw EVxError(seCertKeyCannotBeChanged);
    // Peers go by what the certificate says that the key is for.
    material.kind = material_.kind;
    material.pss_restriction = material_.pss_restriction;
  }
  material_ = std::move(material);
}

TVxAsymmetricAlgorithm TVxKey::GetAlgorithm() const {
  // Goes by the data present and not by the kind, so both RSA kinds give aaRSA, and X25519 and
  // Ed25519 give aaEC like the other curves.
  if (material_.rsa) return aaRSA;
  if (material_.ec.Engine) return aaEC;
  if (GetKind() == kDsa) return aaDSA;
  throw EVxError(GetReady() ? seInvalidPublicKeyAlgorithm : seKeyNotReady);
}

size_t TVxKey::GetBitCount() const {
  if (material_.rsa) return material_.rsa->BitCount();
  if (material_.ec.Engine) return material_.ec.Engine->GetBitCount();
  return GetKind() == kDsa ? material_.dsa.prime.BitCount() : 0;
}

bool TVxKey::GetIsPrivate() const {
  return material_.rsa_private || material_.ec.PrivateKey || material_.dsa.is_private;
}

const TVxECKeyData& TVxKey::GetECData() const {
  if (GetAlgorithm() != aaEC) throw EVxError(seBadKeyAlgorithm);
  return material_.ec;
}

const TRsaPublicKey& TVxKey::GetRSAData() const {
  if (GetAlgorithm() != aaRSA) throw EVxError(seBadKeyAlgorithm);
  return *material_.rsa;
}

bool TVxKey::SupportsSignature(TVxHashAlgorithm hash, TVxPaddingMode padding,
                               const TVxPSSParameters& pss) const {
  // On a curve neither hash nor padding matters. DSA, X25519 and unknown keys give false.
  if (!material_.rsa) return GetKind() == kEcdsa || GetKind() == kEd25519;
  if (padding == pmPSS) return AllowsPss(material_, hash, pss);
  // Pads a dummy digest of the right size as a trial; only whether it fits the modulus counts, and
  // the block is dropped.
  return padding == pmPKCS1 && GetKind() == kRsa &&
         PadForSigning(TBytes(CipherFactory::HashSize(hash)), hash, material_.rsa->Size());
}

TBytes TVxKey::Sign(ByteView data, TVxHashAlgorithm hash, TVxPaddingMode padding,
                    const TVxPSSParameters& pss) const {
  if (GetKind() != kEd25519) return SignHash(DigestOf(data, hash), hash, padding, pss);
  // SignHash makes this check for the other kinds. This path bypasses it, and the private key is
  // dereferenced below.
  RequireSigningKey(*this);
  const TVxECKeyData& key = material_.ec;
  return key.Engine->Sign(data, *key.PrivateKey, key.PublicPoint);
}

TBytes TVxKey::SignHash(ByteView digest, TVxHashAlgorithm hash, TVxPaddingMode padding,
                        const TVxPSSParameters& pss) const {
  RequireSigningKey(*this);
  // Must come before the branch for curves, because an Ed25519 key has an engine too, which would
  // sign the digest as if it were the message.
  if (GetKind() == kEd25519) throw EVxError(sePreHashTypeNotSupported);
  if (!IsDigestOf(hash, digest)) throw EVxError(seInvalidInputArgs);
  if (const TVxECKeyData& key = material_.ec; key.Engine)
    return key.Engine->Sign(digest, *key.PrivateKey, key.PublicPoint);

  // Only RSA keys get this far, so material_.rsa can be used from here on.
  if (!SupportsSignature(hash, padding, pss)) throw EVxError(seImproperPaddingMode);
  const std::optional<TBytes> block = padding == pmPSS
                                          ? TPssEncoding(hash, pss, GetBitCount()).Encode(digest)
                                          : PadForSigning(digest, hash, material_.rsa->Size());
  // The trial in SupportsSignature used a digest of standard size. With haNone the caller's may be
  // longer and still not fit.
  if (!block) throw EVxError(seInvalidInputArgs);
  return ToBytes(material_.rsa_private->Apply(*block).value());
}

bool TVxKey::VerifySign(ByteView data, ByteView signature, TVxHashAlgorithm hash,
                        TVxPaddingMode padding, const TVxPSSParameters& pss) const {
  if (GetKind() == kEd25519) return VerifyOnCurve(material_.ec, data, signature);
  return VerifyHashSign(DigestOf(data, hash), signature, hash, padding, pss);
}

bool TVxKey::VerifyHashSign(ByteView digest, ByteView signature, TVxHashAlgorithm hash,
                            TVxPaddingMode padding, const TVxPSSParameters& pss) const {
  // A digest of the wrong size is just a failed verification here, while SignHash raises for it.
  if (!IsDigestOf(hash, digest)) return false;
  if (GetKind() == kEcdsa) return VerifyOnCurve(material_.ec, digest, signature);
  // DSA, X25519 and unknown keys end here, and so does a key that was never loaded.
  if (!material_.rsa) return false;

  const std::optional<TBytes> block = material_.rsa->Apply(signature);
  if (!block) return false;
  if (padding == pmPSS) {
    // The key's own restriction is tested as well, so a signature that is correct but made with
    // another hash than the key permits is refused.
    return AllowsPss(material_, hash, pss) &&
           TPssEncoding(hash, pss, GetBitCount()).Verify(digest, *block);
  }
  // Forgeries live in what a parser overlooks, so the block is not parsed but made again.
  return padding == pmPKCS1 && GetKind() == kRsa &&
         block == PadForSigning(digest, hash, block->size());
}

TBytes TVxKey::Encrypt(ByteView data, TVxPaddingMode padding) const {
  RequireEncryptionKey(*this, padding);
  const std::optional<TSecureBytes> block = PadForEncryption(data, material_.rsa->Size());
  if (!block) throw EVxError(seInvalidInputArgs);
  return material_.rsa->Apply(*block).value();
}

TSecureBytes TVxKey::Decrypt(ByteView data, TVxPaddingMode padding) const {
  RequireDecryptionKey(*this, padding);
  const std::optional<TSecureBytes> block = material_.rsa_private->Apply(data);
  const std::optional<ByteView> message = block ? Unpad(*block) : std::nullopt;
  // A failed private operation and bad padding raise the same error, so the error does not tell
  // them apart.
  if (!message) throw EVxError(seIPCorruptData);
  return {message->begin(), message->end()};
}

// The caller fills `message` with a fallback beforehand, because a failed decryption leaves it in
// place and is not reported. TLS servers put random bytes there, so that the handshake fails only
// later. An unsuitable key still raises.
void TVxKey::DecryptOrKeep(ByteView data, ByteSpan message) const {
  RequireDecryptionKey(*this, pmPKCS2);
  // The sender knows anyway whether `data` is a number below the modulus.
  if (const auto block = material_.rsa_private->Apply(data)) UnpadOrKeep(*block, message);
}

TSecureBytes TVxKey::SharedSecret(ByteView peer_point) const {
  const TVxECKeyData& key = GetECData();
  // GetECData lets every curve key through, but an Ed25519 key can only sign.
  if (GetKind() == kEd25519) throw EVxError(seBadKeyAlgorithm);
  // Tested before the dereference below, since a key with only its public part also gets this far.
  if (!key.PrivateKey) throw EVxError(seKeyNotPrivate);
  return key.Engine->SharedSecret(DecodeFinitePoint(*key.Engine, peer_point), *key.PrivateKey);
}

}  // namespace tazmir
