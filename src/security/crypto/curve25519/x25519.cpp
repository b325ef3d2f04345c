#include "security/crypto/curve25519/curve25519.h"
#include "security/crypto/curve25519/field.h"
#include "security/crypto/curve25519/scalar.h"

namespace tazmir {
namespace {

using namespace curve25519;

constexpr uint32_t kA24 = (486662 - 2) / 4;

// A point of the Montgomery curve, known by its u = x / z.
struct TLadderPoint {
  TFieldElement x;
  TFieldElement z;
};

void SwapPoints(TLadderPoint& p, TLadderPoint& q, Limb bit) {
  FieldSwap(p.x, q.x, MaskFromBit(bit));
  FieldSwap(p.z, q.z, MaskFromBit(bit));
}

// Makes (2p, p + q) of (p, q), whose difference has the coordinate `u`. Letters as in RFC 7748.
[[gnu::flatten]] void LadderStep(TLadderPoint& p, TLadderPoint& q, const TFieldElement& u) {
  const TFieldElement a = p.x + p.z;
  const TFieldElement b = p.x - p.z;
  const TFieldElement da = (q.x - q.z) * a;
  const TFieldElement cb = (q.x + q.z) * b;
  const TFieldElement aa = FieldSquare(a);
  const TFieldElement bb = FieldSquare(b);
  const TFieldElement e = aa - bb;
  q = {FieldSquare(da + cb), FieldSquare(da - cb) * u};
  p = {aa * bb, e * (aa + e * kA24)};
}

}  // namespace

Bytes32 X25519ScalarMult(Bytes32View scalar, Bytes32View u_bytes) {
  const TScalar k = ClampScalar(scalar);
  const TFieldElement u = FieldFromBytes(u_bytes);
  TLadderPoint p = {kFieldOne, kFieldZero};
  TLadderPoint q = {u, kFieldOne};
  Limb swapped = 0;
  for (size_t i = 255; i-- > 0;) {
    const Limb bit = BitAt(k, i);
    SwapPoints(p, q, swapped ^ bit);
    swapped = bit;
    LadderStep(p, q, u);
  }
  // Clamping cleared the last bit, so the points are back in their places.
  return FieldToBytes(p.x * FieldInvert(p.z));
}

}  // namespace tazmir
