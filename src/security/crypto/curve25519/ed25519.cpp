/*
 * Signs and verifies with SHA-512, arithmetic modulo the group order and the curve's point
 * operations. A signer hashes the private key once into a scalar and a nonce key, and signing uses
 * both with the stored public key. Verification works from public values alone and rebuilds the
 * first half of the signature from the second.
 */
#include <algorithm>
#include <initializer_list>

#include "security/base/error.h"
#include "security/crypto/curve25519/curve25519.h"
#include "security/crypto/curve25519/edwards.h"
#include "security/crypto/hash/sha2.h"

namespace tazmir {
namespace {

using namespace curve25519;

constexpr size_t kSignatureSize = 64;

TScalar HashToScalar(std::initializer_list<ByteView> pieces) {
  THash_SHA2_512 hash;
  for (const ByteView piece : pieces) hash.TransformBlock(piece);
  return ScalarReduce(hash.TransformFinalBlock());
}

}  // namespace

TEd25519Signer::TEd25519Signer(Bytes32View private_key) {
  const TDigest expanded = THash_SHA2_512().ComputeHash(private_key);
  scalar_ = ClampScalar(ByteView(expanded).first<32>());
  std::ranges::copy(ByteView(expanded).last<32>(), nonce_key_.begin());
  public_key_ = EdEncode(EdScalarMultBase(scalar_));
}

TBytes TEd25519Signer::Sign(ByteView message) const {
  // The nonce depends on the key and the message alone, so signing needs no random numbers and
  // repeats its result.
  const TScalar nonce = HashToScalar({nonce_key_, message});
  const Bytes32 r = EdEncode(EdScalarMultBase(nonce));
  const TScalar challenge = HashToScalar({r, public_key_, message});
  TBytes signature = ToBytes(r);
  Append(signature, ScalarToBytes(ScalarMulAdd(challenge, scalar_, nonce)));
  return signature;
}

Bytes32 Ed25519PublicKey(Bytes32View private_key) {
  return TEd25519Signer(private_key).PublicKey();
}

TBytes Ed25519Sign(ByteView message, Bytes32View private_key, const Bytes32& public_key) {
  const TEd25519Signer signer(private_key);
  if (signer.PublicKey() != public_key) throw EVxError(TVxErrorCode::seBrokenKey);
  return signer.Sign(message);
}

bool Ed25519Verify(ByteView message, ByteView signature, const Bytes32& public_key) {
  if (signature.size() != kSignatureSize) return false;
  const ByteView r = signature.first<32>();
  const auto s = TBigInteger::CreateFromLimbs(ScalarFromBytes(signature.last<32>()));
  const std::optional<TEdExtendedPoint> minus_key = EdDecodeNegated(public_key);
  // Without the bound, s + L would pass as a second signature of the same message.
  if (s >= GroupOrder() || !minus_key) return false;

  const auto challenge = TBigInteger::CreateFromLimbs(HashToScalar({r, public_key, message}));
  // A good signature has s * B = r + challenge * key, so adding the negated key gives r back.
  return std::ranges::equal(EdEncode(EdDoubleScalarMultVartime(challenge, *minus_key, s)), r);
}

}  // namespace tazmir
