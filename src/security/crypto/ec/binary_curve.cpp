// After López and Dahab, "Fast multiplication on elliptic curves over GF(2^m) without
// precomputation".
#include "security/crypto/ec/binary_field.h"
#include "security/crypto/ec/curve_group.h"

namespace tazmir {
namespace {

using Element = TBinaryField::Element;

// A point known by its first coordinate x / z alone; infinity when z is 0.
struct TLadderPoint {
  Element x, z;
};

void SwapPoints(TLadderPoint& p, TLadderPoint& q, Limb bit) {
  SwapIf(MaskFromBit(bit), p.x.limbs, q.x.limbs);
  SwapIf(MaskFromBit(bit), p.z.limbs, q.z.limbs);
}

TLimbs ToLimbs(const Element& element) { return {element.limbs.begin(), element.limbs.end()}; }

// The curve y^2 + xy = x^3 + a * x^2 + b over a binary field, where addition and subtraction are
// the same. Multiplication carries x alone through a ladder and recovers y at the end.
class TBinaryCurve final : public TCurveGroup {
 public:
  explicit TBinaryCurve(const TVxECDomain& domain)
      : f_(domain.P),
        a_(f_.FromInteger(domain.A)),
        b_(f_.FromInteger(domain.B)),
        base_(domain.Base) {}

  bool IsOnCurve(const TVxECPointBI& point) const override {
    if (!f_.Contains(point.X) || !f_.Contains(point.Y)) return false;
    const Element x = f_.FromInteger(point.X);
    const Element y = f_.FromInteger(point.Y);
    // The curve equation with y factored out on the left and x^2 on the right.
    return f_.Multiply(y, y + x) == f_.Multiply(f_.Square(x), x + a_) + b_;
  }

  TSecretPoint Multiply(const TVxECPointBI& point, LimbView scalar) const override {
    constexpr Element kOne = {{1}};
    const Element x = f_.FromInteger(point.X);
    // Montgomery's ladder: q is always p + point.
    TLadderPoint p = {kOne, {}};
    TLadderPoint q = {x, kOne};
    // Runs over all bits of the limbs, leading zeros included, so the number of steps depends on
    // the length of the scalar and not on its value.
    for (size_t i = scalar.size() * kLimbBits; i-- > 0;) {
      // A bit of 0 makes (2p, p + q) of the pair, a bit of 1 makes (p + q, 2q); the swaps let the
      // same code do both. For the scalar 2, binary 10, the pair goes from (0, P) to (P, 2P) to
      // (2P, 3P).
      SwapPoints(p, q, BitAt(scalar, i));
      // The sum must come first, because it needs p before the doubling replaces it.
      q = AddProjective(p, q, x);
      p = DoubleProjective(p);
      SwapPoints(p, q, BitAt(scalar, i));
    }
    return ToAffine(p, q, x, f_.FromInteger(point.Y));
  }

  TSecretPoint MultiplyBase(LimbView scalar) const override { return Multiply(base_, scalar); }

  TVxECPointBI Combine(const TBigInteger& u1, const TBigInteger& u2,
                       const TVxECPointBI& point) const override {
    return AddAffine(MultiplyBase(u1.Limbs()).Reveal(), Multiply(point, u2.Limbs()).Reveal());
  }

 private:
  // `x` is the coordinate of the operands' difference.
  TLadderPoint AddProjective(const TLadderPoint& p, const TLadderPoint& q, const Element& x) const {
    // No case is needed for an infinite p: (1, 0) and (x, 1) give left = 1 and right = 0, so the
    // sum is (x, 1) again.
    const Element left = f_.Multiply(p.x, q.z);
    const Element right = f_.Multiply(q.x, p.z);
    const Element z = f_.Square(left + right);
    return {f_.Multiply(x, z) + f_.Multiply(left, right), z};
  }

  TLadderPoint DoubleProjective(const TLadderPoint& p) const {
    const Element xx = f_.Square(p.x);
    const Element zz = f_.Square(p.z);
    // Infinity stays infinity, since z = 0 gives z = 0. So does x = 0 lead there: that point is
    // its own negative.
    return {f_.Square(xx) + f_.Multiply(b_, f_.Square(zz)), f_.Multiply(xx, zz)};
  }

  // Both coordinates of p, given that q is p + (x, y).
  TSecretPoint ToAffine(const TLadderPoint& p, const TLadderPoint& q, const Element& x,
                        const Element& y) const {
    const Element zz = f_.Multiply(p.z, q.z);
    // One inversion serves both coordinates: multiplied by x * q.z, the scale becomes 1 / p.z, and
    // in the slope it divides by x * zz.
    const Element scale = f_.Invert(f_.Multiply(x, zz));
    const Element x_qz = f_.Multiply(x, q.z);
    const Element slope = f_.Multiply(
        f_.Multiply(p.x + f_.Multiply(x, p.z), q.x + x_qz) + f_.Multiply(f_.Square(x) + y, zz),
        scale);
    Element affine_x = f_.Multiply(f_.Multiply(p.x, x_qz), scale);
    Element affine_y = f_.Multiply(affine_x + x, slope) + y;

    // When q is infinite there was nothing to invert, but then p is -(x, y).
    const LimbMask is_opposite = MaskIfZero(q.z.limbs);
    CopyIf(is_opposite, x.limbs, affine_x.limbs);
    CopyIf(is_opposite, (x + y).limbs, affine_y.limbs);
    // The last member marks an infinite p, whose coordinates then describe no point.
    return {ToLimbs(affine_x), ToLimbs(affine_y), MaskIfZero(p.z.limbs)};
  }

  // For public points.
  TVxECPointBI AddAffine(const TVxECPointBI& p, const TVxECPointBI& q) const {
    if (p.IsInfinity) return q;
    if (q.IsInfinity) return p;
    // Points with the same x are equal or opposite. A point with x = 0 is its own negative, so
    // doubling it gives infinity too, and the slope below never divides by that zero.
    if (p.X == q.X && (p.Y != q.Y || p.X.IsZero())) return TVxECPointBI::Infinity();

    const Element x1 = f_.FromInteger(p.X);
    const Element y1 = f_.FromInteger(p.Y);
    const Element x2 = f_.FromInteger(q.X);
    const Element y2 = f_.FromInteger(q.Y);
    // The tangent's slope for equal points, the chord's for different ones.
    const Element slope =
        p == q ? x1 + f_.Multiply(y1, f_.Invert(x1)) : f_.Multiply(y1 + y2, f_.Invert(x1 + x2));
    // When doubling, x1 + x2 cancels to zero, so this one formula fits both cases.
    const Element x3 = f_.Square(slope) + slope + x1 + x2 + a_;
    const Element y3 = f_.Multiply(slope, x1 + x3) + x3 + y1;
    return {TBigInteger::CreateFromLimbs(x3.limbs), TBigInteger::CreateFromLimbs(y3.limbs)};
  }

  // Must stay declared before a_ and b_: members are initialized in this order, and the field
  // converts both coefficients.
  TBinaryField f_;
  Element a_;
  Element b_;
  TVxECPointBI base_;
};

}  // namespace

std::unique_ptr<TCurveGroup> MakeBinaryCurve(const TVxECDomain& domain) {
  return std::make_unique<TBinaryCurve>(domain);
}

}  // namespace tazmir
