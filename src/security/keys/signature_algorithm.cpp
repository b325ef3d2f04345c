/*
 * Reads the signed envelope of certificates and CRLs and turns its algorithm into the arguments of
 * a key check. TSignedData::Read splits the envelope and hands the algorithm's members to the
 * identifier, which later passes hash, padding and PSS parameters to the key. Errors in the
 * envelope raise, but errors inside the algorithm give the unknown identifier, so such an object
 * can still be read.
 */
#include "security/keys/signature_algorithm.h"

#include "security/base/error.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/keys/key.h"
#include "security/keys/key_formats.h"

namespace tazmir {
namespace {

using enum TVxHashAlgorithm;
using enum TVxKeyKind;
using enum TVxPaddingMode;
using enum TVxSignatureAlgorithm;

TVxSignatureAlgorithmIdentifier ReadKnownAlgorithm(TDerReader identifier) {
  const std::string oid = identifier.ReadObjectIdentifier();
  if (oid == kOidEd25519) {
    identifier.ExpectEnd();
    return {kEd25519};
  }

  const TVxSignatureAlgorithm algorithm = CipherFactory::OidToSignatureAlgorithm(oid);
  if (algorithm == saRSA_PSS_Encryption) {
    const auto [hash, parameters] = ReadPssParameters(identifier.EnterLast());
    return {kRsaPss, hash, pmPSS, parameters};
  }

  ReadNoParameters(identifier);
  const TVxHashAlgorithm hash = CipherFactory::SignatureHashAlgorithm(algorithm);
  if (hash == haNone) return {};  // The content would pass for its own digest.
  // These comparisons rely on the order of the enumerators: RSA first, then DSA, then EC.
  if (algorithm >= saEC_SHA1) return {kEcdsa, hash};
  if (algorithm >= saDSA_Encryption) return {kDsa, hash};
  return {kRsa, hash, pmPKCS1};
}

}  // namespace

TVxSignatureAlgorithmIdentifier TVxSignatureAlgorithmIdentifier::Read(TDerReader identifier) {
  try {
    return ReadKnownAlgorithm(identifier);
  } catch (const EVxError&) {
    return {};
  }
}

bool TVxSignatureAlgorithmIdentifier::Verify(ByteView data, ByteView signature,
                                             const TVxKey& key) const {
  // A plain RSA key may verify PSS, but a PSS key does not fit plain RSA.
  const bool key_fits = key.GetKind() == KeyKind || (key.GetKind() == kRsa && KeyKind == kRsaPss);
  return key_fits && key.VerifySign(data, signature, HashAlgorithm, PaddingMode, PSSParameters);
}

bool TVxSignatureAlgorithmIdentifier::IsForbidden() const {
  return HashAlgorithm == haMD2 || HashAlgorithm == haMD4 || HashAlgorithm == haMD5;
}

TSignedData TSignedData::Read(ByteView der) {
  TDerReader members = TDerReader::OfSequence(der);
  const TDerElement content = members.Read(DerTag::kSequence);
  const TDerElement algorithm = members.Read(DerTag::kSequence);
  const TDerBitString signature = members.ReadBitString();
  members.ExpectEnd();
  // The signature covers the tag and length of the content too, so the encoded form is kept.
  return {content.encoded, algorithm.encoded,
          TVxSignatureAlgorithmIdentifier::Read(TDerReader(algorithm.content)),
          signature.IsWholeBytes() ? signature.bytes : ByteView()};
}

void TSignedData::ReadRepeatedAlgorithm(TDerReader& members) const {
  RequireWellFormed(AsText(members.ReadAny().encoded) == AsText(encoded_algorithm));
}

}  // namespace tazmir
