/*
 * Computes modulo the group order L through a shared Montgomery modulus: values become residues,
 * are combined and return as plain limbs. Reading and clamping do not reduce, so their results may
 * be L or more.
 */
#include "security/crypto/curve25519/scalar.h"

#include "runtime/utility.h"
#include "security/crypto/bigint/montgomery.h"
#include "security/crypto/registry/named_curves.h"

namespace tazmir::curve25519 {
namespace {

const TMontgomeryModulus& Scalars() {
  static Immortal<const TMontgomeryModulus> scalars(
      TBigInteger::CreateFromText(NamedCurve(TVxECName::x25519).domain.order, 16));
  return *scalars;
}

TLimbs LimbsOf(ByteView little_endian) {
  TLimbs limbs(LimbsForBits(8 * little_endian.size()));
  CopyBytes(little_endian, limbs.data());
  return limbs;
}

}  // namespace

const TBigInteger& GroupOrder() { return Scalars().Value(); }

TScalar ScalarFromBytes(Bytes32View bytes) { return LimbsOf(bytes); }

// Reads 32 bytes, so all four limbs must be present even when the upper ones are zero.
Bytes32 ScalarToBytes(const TScalar& scalar) { return LoadUnaligned<Bytes32>(scalar.data()); }

TScalar ClampScalar(Bytes32View bytes) {
  TScalar scalar = LimbsOf(bytes);
  // Clears the low three bits, which leaves a multiple of 8: a first byte of 0xFF becomes 0xF8.
  scalar.front() &= ~Limb{7};
  scalar.back() &= ~(Limb{1} << 63);
  scalar.back() |= Limb{1} << 62;
  return scalar;
}

TScalar ScalarReduce(ByteView bytes) {
  return Scalars().ToLimbs(Scalars().ToResidue(LimbsOf(bytes)));
}

TScalar ScalarMulAdd(const TScalar& a, const TScalar& b, const TScalar& c) {
  const TMontgomeryModulus& l = Scalars();
  return l.ToLimbs(l.Add(l.Multiply(l.ToResidue(a), l.ToResidue(b)), l.ToResidue(c)));
}

}  // namespace tazmir::curve25519
