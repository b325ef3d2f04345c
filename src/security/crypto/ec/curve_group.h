#pragma once

#include <memory>

#include "security/crypto/ec/ec_values.h"

namespace tazmir {

// The domain parameters of a Weierstrass curve.
struct TVxECDomain {
  TBigInteger P;  // The prime, or the reduction polynomial of GF(2^m).
  TBigInteger A;
  TBigInteger B;
  TVxECPointBI Base;
  TBigInteger Order;  // Of the base point; a prime.

  // Only kept, and only for a curve that has no name.
  TBytes Seed;
  int Cofactor = 0;
};

// An affine point that is still a secret, and so has coordinates of a fixed width.
struct TSecretPoint {
  TLimbs x;
  TLimbs y;
  LimbMask is_infinity;

  [[nodiscard]] TVxECPointBI Reveal() const {
    if (is_infinity != 0) return TVxECPointBI::Infinity();
    return {TBigInteger::CreateFromLimbs(x), TBigInteger::CreateFromLimbs(y)};
  }
};

// The points of one Weierstrass curve. Arguments are finite points. Safe across threads.
class TCurveGroup {
 public:
  virtual ~TCurveGroup() = default;

  // Whether the coordinates are reduced and satisfy the curve's equation.
  [[nodiscard]] virtual bool IsOnCurve(const TVxECPointBI& point) const = 0;

  // Time and addresses depend on the scalar's number of limbs, but not on their values. For
  // MultiplyBase, that number is the order's.
  [[nodiscard]] virtual TSecretPoint Multiply(const TVxECPointBI& point, LimbView scalar) const = 0;
  [[nodiscard]] virtual TSecretPoint MultiplyBase(LimbView scalar) const = 0;

  // u1 * Base + u2 * point, for public scalars below the order.
  [[nodiscard]] virtual TVxECPointBI Combine(const TBigInteger& u1, const TBigInteger& u2,
                                             const TVxECPointBI& point) const = 0;
};

inline constexpr size_t kMaxFieldLimbs = 9;

// y^2 = x^3 + ax + b over GF(p), and y^2 + xy = x^3 + ax^2 + b over GF(2^m). Both raise
// seInvalidInputArgs for an unfit P, such as one of more than kMaxFieldLimbs.
[[nodiscard]] std::unique_ptr<TCurveGroup> MakePrimeCurve(const TVxECDomain& domain);
[[nodiscard]] std::unique_ptr<TCurveGroup> MakeBinaryCurve(const TVxECDomain& domain);

}  // namespace tazmir
