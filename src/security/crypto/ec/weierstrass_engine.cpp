/*
 * Runs key generation, key agreement and ECDSA on a Weierstrass curve over either kind of field.
 * The group_ member works on points, while scalars_ works modulo the base point's order. Private
 * keys and nonces go through FixedWidth on their way to a multiplication, which hides their
 * length. DecodePoint is where a foreign point is checked against the curve and its subgroup;
 * MultiplyPoint and Verify test only its type and that it is finite.
 */
#include "security/crypto/ec/weierstrass_engine.h"

#include <tuple>

#include "security/asn1/der.h"
#include "security/base/error.h"

namespace tazmir {
namespace {

constexpr uint8_t kInfinityForm = 0x00;
constexpr uint8_t kUncompressedForm = 0x04;

TVxECDomain ParseDomain(const TCurveDomain& text) {
  const auto hex = [](std::string_view digits) { return TBigInteger::CreateFromText(digits, 16); };
  return {hex(text.field), hex(text.a), hex(text.b), {hex(text.gx), hex(text.gy)}, hex(text.order)};
}

size_t FieldSizeOf(TVxECEngineKind kind, const TBigInteger& p) {
  // Zero is refused first, as the subtraction below would wrap around for a polynomial of no bits.
  if (p.IsZero()) throw EVxError(TVxErrorCode::seECCryptographyNotInitialized);
  // The polynomial has m + 1 bits, but an element at most m. For m = 240 this gives 30 bytes,
  // where counting the polynomial's bits would give 31.
  const size_t element_bits = kind == TVxECEngineKind::kF2m ? p.BitCount() - 1 : p.BitCount();
  return (element_bits + 7) / 8;
}

TVxECPointBI RevealFinite(const TSecretPoint& product) {
  TVxECPointBI point = product.Reveal();
  if (point.IsInfinity) throw EVxError(TVxErrorCode::sePointInfinitive);
  return point;
}

}  // namespace

// The base class reads domain.P before `domain` is moved from. group_ and scalars_ are built from
// domain_, so domain_ has to be declared ahead of them.
TVxECCryptographyBI::TVxECCryptographyBI(TVxECEngineKind kind, TVxECDomain domain,
                                         bool is_named_curve)
    : TVxCustomECCryptography(FieldSizeOf(kind, domain.P), is_named_curve),
      kind_(kind),
      domain_(std::move(domain)),
      group_(kind == TVxECEngineKind::kF2m ? MakeBinaryCurve(domain_) : MakePrimeCurve(domain_)),
      scalars_(domain_.Order) {
  if (!group_->IsOnCurve(domain_.Base))
    throw EVxError(TVxErrorCode::seWrongEllipticCurvesParameters);
}

TVxECCryptographyBI::TVxECCryptographyBI(const TNamedCurve& curve)
    : TVxECCryptographyBI(curve.engine, ParseDomain(curve.domain), true) {}

bool TVxECCryptographyBI::IsEqual(const TVxCustomECCryptography& other) const {
  // The name, seed and cofactor are left out, so a curve given by its parameters equals the named
  // one. The tuple holds references into the engine, not copies.
  const auto identity = [](const TVxECCryptographyBI& engine) {
    const TVxECDomain& domain = engine.domain_;
    return std::tie(engine.kind_, domain.P, domain.A, domain.B, domain.Base, domain.Order);
  };
  const auto* peer = dynamic_cast<const TVxECCryptographyBI*>(&other);
  return peer != nullptr && identity(*peer) == identity(*this);
}

const TVxECPointBI& TVxECCryptographyBI::FinitePoint(const TVxCustomECPoint& point) {
  const auto& affine = As<TVxECPointBI>(point);
  if (affine.IsInfinity) RaiseInvalidArguments();
  return affine;
}

bool TVxECCryptographyBI::IsInSubgroup(const TVxECPointBI& point) const {
  if (!group_->IsOnCurve(point)) return false;
  // The named prime curves have no other points. A binary curve always has some.
  if (kind_ == TVxECEngineKind::kFp && IsNamedCurve()) return true;
  // The order's own limbs are passed here. FixedWidth would reduce them to zero, and zero times
  // any point is infinity, so the test would accept everything.
  return group_->Multiply(point, domain_.Order.Limbs()).is_infinity != 0;
}

TVxCustomECPoint TVxECCryptographyBI::DecodePoint(ByteView bytes) const {
  // Infinity decodes without error, but FinitePoint refuses it when it is later used as a peer or
  // public key.
  if (bytes.size() == 1 && bytes[0] == kInfinityForm) return TVxECPointBI::Infinity();
  // With a field size of 32 the length must be 65: the form byte, then 32 bytes each for X and Y.
  // Compressed forms are refused.
  if (bytes.size() != 1 + 2 * FieldSize() || bytes[0] != kUncompressedForm)
    throw EVxError(TVxErrorCode::seWrongECPointFormat);

  TVxECPointBI point = {TBigInteger::CreateFromBytes(bytes.subspan(1, FieldSize())),
                        TBigInteger::CreateFromBytes(bytes.last(FieldSize()))};
  if (!IsInSubgroup(point)) throw EVxError(TVxErrorCode::seWrongECPointFormat);
  return point;
}

TBytes TVxECCryptographyBI::EncodePoint(const TVxCustomECPoint& point) const {
  const auto& affine = As<TVxECPointBI>(point);
  if (affine.IsInfinity) return {kInfinityForm};
  TBytes bytes = {kUncompressedForm};
  // The padding keeps leading zeros, since DecodePoint splits the coordinates by position.
  Append(bytes, affine.X.GetBytesPadded(FieldSize()));
  Append(bytes, affine.Y.GetBytesPadded(FieldSize()));
  return bytes;
}

TBigInteger TVxECCryptographyBI::GenerateRandomScalar(IVxRandom& generator) const {
  return TBigInteger::RandomBelow(domain_.Order, generator);
}

TVxECPrivateKey TVxECCryptographyBI::GeneratePrivateKey(IVxRandom& generator) const {
  return GenerateRandomScalar(generator);
}

// The scalar modulo the order, in as many limbs as the order has.
TLimbs TVxECCryptographyBI::FixedWidth(const TBigInteger& scalar) const {
  if (scalar.IsNegative()) throw EVxError(TVxErrorCode::seNegativeUnderflow);
  // Going into a residue and back does the reduction: with order 7, 9 becomes 2. The fixed number
  // of limbs also matches the tables that a prime curve builds for its base point.
  return scalars_.ToLimbs(scalars_.ToResidue(scalar.PaddedLimbs(domain_.Order.Limbs().size())));
}

TVxCustomECPoint TVxECCryptographyBI::PublicFromPrivate(const TVxECPrivateKey& key) const {
  TVxECPointBI point = RevealFinite(group_->MultiplyBase(FixedWidth(As<TBigInteger>(key))));
  // A miscomputed point raises an error here instead of ending up in a key.
  if (!group_->IsOnCurve(point)) throw EVxError(TVxErrorCode::seWrongEllipticCurvesParameters);
  return point;
}

TVxCustomECPoint TVxECCryptographyBI::MultiplyPoint(const TVxCustomECPoint& point,
                                                    const TVxECPrivateKey& scalar) const {
  // A scalar that is a multiple of the order gives infinity for a point of the subgroup, and so
  // raises sePointInfinitive.
  return RevealFinite(group_->Multiply(FinitePoint(point), FixedWidth(As<TBigInteger>(scalar))));
}

TSecureBytes TVxECCryptographyBI::SharedSecret(const TVxCustomECPoint& peer,
                                               const TVxECPrivateKey& key) const {
  TSecureBytes secret(FieldSize());
  // X is written straight into the wiping buffer, with leading zeros, so the secret's length does
  // not depend on its value.
  As<TVxECPointBI>(MultiplyPoint(peer, key)).X.PutBytesPadded(secret);
  return secret;
}

// The leftmost bits of the hash, as many as the order has.
TMontgomeryModulus::Residue TVxECCryptographyBI::HashToScalar(ByteView hash) const {
  const size_t hash_bits = 8 * hash.size();
  // A 64-byte hash with a 256-bit order loses its low 256 bits. A 20-byte hash is kept whole: the
  // minimum makes the excess 0 where a plain subtraction would wrap around.
  const size_t excess = hash_bits - std::min(hash_bits, domain_.Order.BitCount());
  return scalars_.ToResidue(TBigInteger::CreateFromBytes(hash).ShiftRight(excess));
}

std::optional<TBytes> TVxECCryptographyBI::SignWithNonce(ByteView hash, const TBigInteger& key,
                                                         const TBigInteger& nonce) const {
  const TMontgomeryModulus& n = scalars_;
  const TLimbs k = FixedWidth(nonce);
  const auto x = n.ToResidue(group_->MultiplyBase(k).x);
  // The sum is key * r + hash, and s is that divided by the nonce. With order 7, key 2, r 5, hash
  // 3 and nonce 3, the sum is 13 mod 7 = 6; the inverse of 3 is 5, so s is 30 mod 7 = 2.
  const auto sum = n.Add(n.Multiply(n.ToResidue(FixedWidth(key)), x), HashToScalar(hash));
  const TBigInteger r = n.ToInteger(x);
  const TBigInteger s = n.ToInteger(n.Multiply(n.Invert(n.ToResidue(k)), sum));
  // Verify refuses a zero in either place, so the caller has to try another nonce.
  if (r.IsZero() || s.IsZero()) return std::nullopt;
  return DerSequence({DerUnsignedInteger(r.GetBytes()), DerUnsignedInteger(s.GetBytes())});
}

TBytes TVxECCryptographyBI::Sign(ByteView hash, const TVxECPrivateKey& key,
                                 const TVxCustomECPoint&) const {
  // With the key 0, and a hash that is 0 too, no nonce would ever do.
  const auto& scalar = As<TBigInteger>(key);
  // The test follows the reduction, so a key that is a multiple of the order counts as zero too.
  if (MaskIfZero(FixedWidth(scalar)) != 0) RaiseInvalidArguments();
  while (true) {
    // Each attempt draws a new nonce. Two different hashes signed with the same nonce would give
    // away the private key.
    if (auto signature = SignWithNonce(hash, scalar, GenerateRandomScalar()))
      return std::move(*signature);
  }
}

bool TVxECCryptographyBI::Verify(ByteView hash, ByteView signature,
                                 const TVxCustomECPoint& public_point) const {
  const TVxECPointBI& q = FinitePoint(public_point);
  // Only DER's form of r and s is taken, so that a signature has one encoding.
  TDerReader reader = TDerReader::OfSequence(signature);
  const ByteView r_bytes = reader.ReadCanonicalInteger();
  const ByteView s_bytes = reader.ReadCanonicalInteger();
  reader.ExpectEnd();
  // CreateFromBytes reads an unsigned number, so a negative integer would pass for a large
  // positive one if its sign were not tested first.
  if (IsNegativeInteger(r_bytes) || IsNegativeInteger(s_bytes)) return false;
  const auto r = TBigInteger::CreateFromBytes(r_bytes);
  const auto s = TBigInteger::CreateFromBytes(s_bytes);
  // Zero has no inverse, and without the upper bound s and s + Order would be two signatures for
  // the same hash.
  if (r.IsZero() || s.IsZero() || r >= domain_.Order || s >= domain_.Order) return false;

  const TMontgomeryModulus& n = scalars_;
  // Continuing the example in SignWithNonce, s = 2 has the inverse 4, so the factors are 3 * 4 mod
  // 7 = 5 and 5 * 4 mod 7 = 6. With the key 2, 5 + 6 * 2 = 17 mod 7 = 3 is the nonce again, and
  // the sum is the signer's point.
  const auto w = n.Invert(n.ToResidue(s));
  const TVxECPointBI sum = group_->Combine(n.ToInteger(n.Multiply(HashToScalar(hash), w)),
                                           n.ToInteger(n.Multiply(n.ToResidue(r), w)), q);
  // X can exceed the order, and signing reduced it as well, so it is reduced before the
  // comparison. Infinity has no X to compare.
  return !sum.IsInfinity && sum.X.Modulo(domain_.Order) == r;
}

}  // namespace tazmir
