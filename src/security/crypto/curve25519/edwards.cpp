// The formulas are those of Hisil, Wong, Carter and Dawson, "Twisted Edwards curves revisited".
#include "security/crypto/curve25519/edwards.h"

#include <algorithm>
#include <cstdlib>

#include "security/crypto/bigint/wnaf.h"

namespace tazmir::curve25519 {
namespace {

// The point (x / z, y / t): what additions and doublings give.
struct TEdCompletedPoint {
  TFieldElement x, y, z, t;
};

// An affine point, ready to be added.
struct TEdPrecomputedPoint {
  // y + x, y - x and 2d * x * y, worked out once so that additions need not repeat them.
  TFieldElement y_plus_x, y_minus_x, t_2d;
};

// The same for a point whose z is not 1.
struct TEdCachedPoint : TEdPrecomputedPoint {
  TFieldElement z;
};

constexpr TEdExtendedPoint kNeutral = {{kFieldZero, kFieldOne, kFieldOne}, kFieldZero};
constexpr uint8_t kSignBit = 0x80;

const TFieldElement& EdD() {
  // d is -121665 / 121666.
  static const TFieldElement d = FieldNegate(FieldInvert({{121666}}) * 121665);
  return d;
}

// 2^((p - 1) / 4)
const TFieldElement& FieldSqrtM1() {
  // The power is 2^((p - 5) / 8). Squared it is 2^((p - 5) / 4), and one more factor 2 adds the
  // missing 1 to the exponent.
  static const TFieldElement root = FieldSquare(FieldPowP58({{2}})) * 2;
  return root;
}

// One value can have several digit forms, so the canonical bytes are compared.
bool FieldEquals(const TFieldElement& f, const TFieldElement& g) {
  return FieldToBytes(f) == FieldToBytes(g);
}

TEdProjectivePoint ToProjective(const TEdCompletedPoint& p) {
  return {p.x * p.t, p.y * p.z, p.z * p.t};
}

// The new t is xy / z of the projective form: (x * t) * (y * z) / (z * t) = x * y.
TEdExtendedPoint ToExtended(const TEdCompletedPoint& p) { return {ToProjective(p), p.x * p.y}; }

TEdCachedPoint ToCached(const TEdExtendedPoint& p) {
  return {{p.y + p.x, p.y - p.x, p.t * (EdD() + EdD())}, p.z};
}

TEdPrecomputedPoint ToPrecomputed(const TEdCachedPoint& p) {
  // Dividing by z makes the point affine, so that later additions save the product of the two z.
  const TFieldElement scale = FieldInvert(p.z);
  return {p.y_plus_x * scale, p.y_minus_x * scale, p.t_2d * scale};
}

template <class Addend>
Addend Negated(Addend p) {
  // The negative of (x, y) is (-x, y): y + x and y - x change places, and the product with x
  // changes its sign.
  std::swap(p.y_plus_x, p.y_minus_x);
  p.t_2d = FieldNegate(p.t_2d);
  return p;
}

TEdCompletedPoint EdDouble(const TEdProjectivePoint& p) {
  const TFieldElement xx = FieldSquare(p.x);
  const TFieldElement yy = FieldSquare(p.y);
  const TFieldElement zz = FieldSquare(p.z);
  // The last term is 2zz - (yy - xx). It is written out because yy - xx is not tight and may be
  // too large to subtract. As it stands, its digits reach about 7 * 2^51, still below the 2^54
  // allowed to a factor.
  return {FieldSquare(p.x + p.y) - (yy + xx), yy + xx, yy - xx, zz + zz + xx - yy};
}

// `zz` is the product of the two points' z.
TEdCompletedPoint EdAdd(const TEdExtendedPoint& p, const TEdPrecomputedPoint& q,
                        const TFieldElement& zz) {
  // The formula is complete on this curve: it also holds for equal points and for the neutral one,
  // so callers need no special cases.
  const TFieldElement sums = (p.y + p.x) * q.y_plus_x;
  const TFieldElement differences = (p.y - p.x) * q.y_minus_x;
  const TFieldElement tt = p.t * q.t_2d;
  return {sums - differences, sums + differences, zz + zz + tt, zz + zz - tt};
}

TEdCompletedPoint EdAdd(const TEdExtendedPoint& p, const TEdPrecomputedPoint& q) {
  return EdAdd(p, q, p.z);
}

TEdCompletedPoint EdAdd(const TEdExtendedPoint& p, const TEdCachedPoint& q) {
  return EdAdd(p, q, p.z * q.z);
}

TEdExtendedPoint DoubleRepeatedly(TEdProjectivePoint p, int times) {
  // Doubling does not read t, so only the last step computes it. `times` must be at least 1, since
  // that last doubling is done in any case.
  for (int i = 1; i < times; ++i) p = ToProjective(EdDouble(p));
  return ToExtended(EdDouble(p));
}

template <class Addend>
using Multiples = std::array<Addend, kWnafMultiples>;

// first, first + step, first + 2 * step, ...
Multiples<TEdCachedPoint> Progression(TEdExtendedPoint first, const TEdExtendedPoint& step) {
  const TEdCachedPoint addend = ToCached(step);
  Multiples<TEdCachedPoint> points = {ToCached(first)};
  for (size_t i = 1; i < points.size(); ++i) {
    first = ToExtended(EdAdd(first, addend));
    points[i] = ToCached(first);
  }
  return points;
}

Multiples<TEdCachedPoint> OddMultiples(const TEdExtendedPoint& p) {
  // Stepping by 2p gives p, 3p, 5p and so on.
  return Progression(p, DoubleRepeatedly(p, 1));
}

struct TBaseTables {
  TBaseTables() {
    // B has y = 4/5 and an even x, so -B is encoded with the sign bit.
    Bytes32 minus_base = FieldToBytes(FieldInvert({{5}}) * 4);
    minus_base.back() |= kSignBit;
    // Decoding negates, so the encoding of -B yields B itself.
    TEdExtendedPoint point = EdDecodeNegated(minus_base).value();

    std::ranges::transform(OddMultiples(point), odd_multiples.begin(), ToPrecomputed);
    for (Multiples<TEdPrecomputedPoint>& row : rows) {
      std::ranges::transform(Progression(point, point), row.begin(), ToPrecomputed);
      // Eight doublings multiply by 256, which takes the point to the next row.
      point = DoubleRepeatedly(point, 8);
    }
  }

  Multiples<TEdPrecomputedPoint> odd_multiples;
  std::array<Multiples<TEdPrecomputedPoint>, 32> rows;  // rows[i][j] is (j + 1) * 256^i * B.
};

const TBaseTables& BaseTables() {
  // Built on first use; the language makes the initialization of a local static thread-safe.
  static const TBaseTables tables;
  return tables;
}

void SelectPoint(TEdPrecomputedPoint& p, const TEdPrecomputedPoint& q, LimbMask condition) {
  FieldSelect(p.y_plus_x, q.y_plus_x, condition);
  FieldSelect(p.y_minus_x, q.y_minus_x, condition);
  FieldSelect(p.t_2d, q.t_2d, condition);
}

// digit * 256^row * B for a secret digit from -8 to 8.
TEdPrecomputedPoint EdSelectBase(size_t row, int64_t digit) {
  // The mask is all ones for a negative digit, and then the next line inverts the bits and adds 1.
  // For -3 this gives 3; a digit of zero or more passes unchanged.
  const LimbMask negative = MaskFromBit(static_cast<Limb>(digit) >> (kLimbBits - 1));
  const Limb magnitude = (static_cast<Limb>(digit) ^ negative) - negative;
  const Multiples<TEdPrecomputedPoint>& multiples = BaseTables().rows[row];
  // This is the neutral point (0, 1) in precomputed form. It stays when the digit is 0, because no
  // entry matches.
  TEdPrecomputedPoint point = {kFieldOne, kFieldOne, kFieldZero};
  // Reads the whole row whatever the digit is, so that the addresses do not give it away.
  for (size_t i = 0; i < multiples.size(); ++i)
    SelectPoint(point, multiples[i], MaskIfEqual(i + 1, magnitude));
  // The negative is computed for either sign, and the mask decides whether it is taken.
  SelectPoint(point, Negated(point), negative);
  return point;
}

template <class Addend>
void AddDigit(TEdCompletedPoint& sum, int digit, const Multiples<Addend>& odd_multiples) {
  if (digit == 0) return;
  // Nonzero wNAF digits are odd, so halving finds the entry: 5 gives index 2, which is 5p, and -3
  // gives index 1, which is 3p.
  const Addend& multiple = odd_multiples[std::abs(digit) / 2];
  sum = EdAdd(ToExtended(sum), digit < 0 ? Negated(multiple) : multiple);
}

}  // namespace

Bytes32 EdEncode(const TEdProjectivePoint& point) {
  const TFieldElement scale = FieldInvert(point.z);
  Bytes32 encoded = FieldToBytes(point.y * scale);
  // y is below 2^255, which leaves the top bit free for the lowest bit of x.
  encoded.back() |= static_cast<uint8_t>(FieldToBytes(point.x * scale)[0] << 7);
  return encoded;
}

std::optional<TEdExtendedPoint> EdDecodeNegated(const Bytes32& encoded) {
  const TFieldElement y = FieldFromBytes(encoded);
  const uint8_t sign = encoded.back() & kSignBit;
  // Writing y back exposes a value of p or more: p + 1 would return as 1 and differ from the
  // input.
  Bytes32 canonical = FieldToBytes(y);
  canonical.back() |= sign;
  if (canonical != encoded) return std::nullopt;

  // x is a square root of u / v: RFC 8032, section 5.1.3.
  const TFieldElement u = FieldSquare(y) - kFieldOne;
  const TFieldElement v = FieldSquare(y) * EdD() + kFieldOne;
  const TFieldElement v3 = FieldSquare(v) * v;
  // The power replaces both the root and the division: x = u * v^3 * (u * v^7)^((p - 5) / 8).
  TFieldElement x = u * v3 * FieldPowP58(u * FieldSquare(v3) * v);
  // The candidate may satisfy v * x^2 = -u instead; a root of -1 corrects that. If the next check
  // fails too, u / v has no root and y belongs to no point.
  if (!FieldEquals(v * FieldSquare(x), u)) x = x * FieldSqrtM1();
  if (!FieldEquals(v * FieldSquare(x), u)) return std::nullopt;
  // Zero has no negative, so a set sign bit would be a second encoding of the same point.
  if (sign != 0 && FieldEquals(x, kFieldZero)) return std::nullopt;

  // An x whose sign matches the encoding is the point's own, so it is the one to be negated.
  if (FieldIsNegative(x) == (sign != 0)) x = FieldNegate(x);
  return TEdExtendedPoint{{x, y, kFieldOne}, x * y};
}

TEdExtendedPoint EdScalarMultBase(const TScalar& a) {
  // Hexadecimal digits from -8 to 7; only the last can be 8.
  TSecretArray<int64_t, 64> digits;
  int64_t carry = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A window of 9 becomes -7 with a carry of 1, while 7 stays 7. As `a` is below 2^255, the last
    // window is at most 7, and a carry makes it at most 8.
    const int64_t digit = static_cast<int64_t>(WindowAt(a, i)) + carry;
    carry = i + 1 < digits.size() ? (digit + 8) >> kWindowBits : 0;
    digits[i] = digit - (carry << kWindowBits);
  }

  // A row of the table serves two digits: the upper ones are summed first, then shifted.
  TEdExtendedPoint sum = kNeutral;
  const auto add_every_other_digit = [&](size_t first) {
    for (size_t i = first; i < digits.size(); i += 2)
      sum = ToExtended(EdAdd(sum, EdSelectBase(i / 2, digits[i])));
  };
  // Digit i weighs 16^i, which for an odd i is 16 * 256^(i / 2). The doublings supply that factor
  // 16 for all odd digits at once, so they must come before the even digits are added.
  add_every_other_digit(1);
  sum = DoubleRepeatedly(sum, kWindowBits);
  add_every_other_digit(0);
  return sum;
}

TEdProjectivePoint EdDoubleScalarMultVartime(const TBigInteger& a, const TEdExtendedPoint& point,
                                             const TBigInteger& b) {
  std::vector<int8_t> a_digits = ComputeWNAF(a);
  std::vector<int8_t> b_digits = ComputeWNAF(b);
  const size_t length = std::max(a_digits.size(), b_digits.size());
  // The shorter number gets zeros at its top end, so that one loop can serve both.
  a_digits.resize(length);
  b_digits.resize(length);

  const Multiples<TEdCachedPoint> odd_multiples = OddMultiples(point);
  TEdProjectivePoint result = kNeutral;
  // Going from the top digit down, both multiplications share the same doublings. A zero digit
  // costs nothing more, which is why the time depends on the numbers.
  for (size_t i = length; i-- > 0;) {
    TEdCompletedPoint sum = EdDouble(result);
    AddDigit(sum, a_digits[i], odd_multiples);
    AddDigit(sum, b_digits[i], BaseTables().odd_multiples);
    result = ToProjective(sum);
  }
  return result;
}

}  // namespace tazmir::curve25519
