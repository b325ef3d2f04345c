#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <span>
#include <vector>

#include "security/base/error.h"
#include "security/crypto/bigint/wnaf.h"
#include "security/crypto/ec/curve_group.h"
#include "security/crypto/ec/prime_field.h"

namespace tazmir {
namespace {

// Of the base's digits in verification: 32 multiples, and one digit in eight not zero.
constexpr size_t kBaseWnafWidth = 7;

template <size_t N>
class TPrimeCurve final : public TCurveGroup {
 public:
  explicit TPrimeCurve(const TVxECDomain& domain)
      : f_(domain.P),
        a_(f_.FromInteger(domain.A)),
        a_is_minus_three_(domain.A.Add(3) == domain.P),
        b_(f_.FromInteger(domain.B)),
        three_b_(f_.Thrice(b_)),
        base_(ToProjective(domain.Base)),
        order_limbs_(domain.Order.Limbs().size()) {}

  bool IsOnCurve(const TVxECPointBI& point) const override {
    if (point.X.Min(point.Y).IsNegative() || point.X.Max(point.Y) >= f_.Prime()) return false;
    const Point p = ToProjective(point);
    return f_.Square(p.y) == f_.Add(f_.Multiply(f_.Add(f_.Square(p.x), a_), p.x), b_);
  }

  TSecretPoint Multiply(const TVxECPointBI& point, LimbView scalar) const override {
    const WindowTable multiples = Multiples(ToProjective(point));
    Point sum = Infinity();
    for (size_t window = scalar.size() * kWindowsPerLimb; window-- > 0;) {
      for (size_t i = 0; i < kWindowBits; ++i) sum = DoublePoint(sum);
      sum = AddPoints(sum, Select(multiples, WindowAt(scalar, window)));
    }
    return ToAffine(sum);
  }

  TSecretPoint MultiplyBase(LimbView scalar) const override { return ToAffine(BaseTimes(scalar)); }

  // Both products share one chain of doublings. The base's multiples are made once, so there are
  // many of them, and its digits are few.
  TVxECPointBI Combine(const TBigInteger& u1, const TBigInteger& u2,
                       const TVxECPointBI& point) const override {
    std::call_once(base_multiples_built_, [this] {
      base_multiples_ = OddMultiples<WnafMultiples(kBaseWnafWidth)>(base_);
    });
    const auto point_multiples = OddMultiples<kWnafMultiples>(ToProjective(point));
    const std::vector<int8_t> base_digits = ComputeWNAF(u1, kBaseWnafWidth);
    const std::vector<int8_t> point_digits = ComputeWNAF(u2);
    Point sum = Infinity();
    for (size_t i = std::max(base_digits.size(), point_digits.size()); i-- > 0;) {
      sum = DoublePoint(sum);
      if (i < base_digits.size()) sum = AddDigit(sum, base_multiples_, base_digits[i]);
      if (i < point_digits.size()) sum = AddDigit(sum, point_multiples, point_digits[i]);
    }
    return ToAffine(sum).Reveal();
  }

 private:
  using Element = typename TPrimeField<N>::Element;

  // The point (x / z, y / z), or infinity when z is 0.
  struct Point {
    Element x, y, z;
  };

  using WindowTable = std::array<Point, kWindowValues>;

  Point Infinity() const { return {{}, f_.One(), {}}; }

  Point ToProjective(const TVxECPointBI& point) const {
    return {f_.FromInteger(point.X), f_.FromInteger(point.Y), f_.One()};
  }

  TSecretPoint ToAffine(const Point& p) const {
    const Element scale = f_.Invert(p.z);
    return {f_.ToLimbs(f_.Multiply(p.x, scale)), f_.ToLimbs(f_.Multiply(p.y, scale)),
            MaskIfZero(p.z)};
  }

  Element TimesA(const Element& value) const {
    return a_is_minus_three_ ? f_.Subtract(value, f_.Twice(f_.Twice(value)))
                             : f_.Multiply(a_, value);
  }

  Point NegatePoint(const Point& p) const { return {p.x, f_.Subtract({}, p.y), p.z}; }

  // The complete formula of Renes, Costello and Batina (2016). In a group of odd order it needs no
  // special case for equal, opposite or infinite operands.
  Point AddPoints(const Point& p, const Point& q) const {
    const Element xx = f_.Multiply(p.x, q.x);
    const Element yy = f_.Multiply(p.y, q.y);
    const Element zz = f_.Multiply(p.z, q.z);
    // xy is p.x * q.y + p.y * q.x, and so on.
    const Element xy = f_.Subtract(f_.Multiply(f_.Add(p.x, p.y), f_.Add(q.x, q.y)), f_.Add(xx, yy));
    const Element xz = f_.Subtract(f_.Multiply(f_.Add(p.x, p.z), f_.Add(q.x, q.z)), f_.Add(xx, zz));
    const Element yz = f_.Subtract(f_.Multiply(f_.Add(p.y, p.z), f_.Add(q.y, q.z)), f_.Add(yy, zz));

    const Element azz = TimesA(zz);
    const Element offset = f_.Add(TimesA(xz), f_.Multiply(three_b_, zz));
    const Element below = f_.Subtract(yy, offset);
    const Element above = f_.Add(yy, offset);
    const Element u = f_.Add(f_.Thrice(xx), azz);
    const Element v = f_.Add(TimesA(f_.Subtract(xx, azz)), f_.Multiply(three_b_, xz));
    return {f_.Subtract(f_.Multiply(xy, below), f_.Multiply(yz, v)),
            f_.Add(f_.Multiply(u, v), f_.Multiply(above, below)),
            f_.Add(f_.Multiply(yz, above), f_.Multiply(xy, u))};
  }

  // 3x^2 + az^2
  Element TangentRise(const Point& p) const {
    if (a_is_minus_three_) return f_.Thrice(f_.Multiply(f_.Add(p.x, p.z), f_.Subtract(p.x, p.z)));
    return f_.Add(f_.Thrice(f_.Square(p.x)), TimesA(f_.Square(p.z)));
  }

  Point DoublePoint(const Point& p) const {
    // The tangent's slope is rise / run.
    const Element rise = TangentRise(p);
    const Element run = f_.Twice(f_.Multiply(p.y, p.z));
    const Element y_run = f_.Multiply(p.y, run);
    const Element s = f_.Twice(f_.Multiply(p.x, y_run));
    const Element h = f_.Subtract(f_.Square(rise), f_.Twice(s));
    Point twice = {f_.Multiply(h, run),
                   f_.Subtract(f_.Multiply(rise, f_.Subtract(s, h)), f_.Twice(f_.Square(y_run))),
                   f_.Multiply(f_.Square(run), run)};
    // Infinity comes out as three zeros, which are no point.
    CopyIf(MaskIfZero(p.z), f_.One(), twice.y);
    return twice;
  }

  WindowTable Multiples(const Point& p) const {
    WindowTable table = {Infinity()};
    for (size_t i = 1; i < table.size(); ++i) table[i] = AddPoints(table[i - 1], p);
    return table;
  }

  [[gnu::flatten]] static Point Select(const WindowTable& table, Limb secret_index) {
    Point chosen{};
    for (size_t i = 0; i < table.size(); ++i) {
      const LimbMask wanted = MaskIfEqual(i, secret_index);
      CopyIf(wanted, table[i].x, chosen.x);
      CopyIf(wanted, table[i].y, chosen.y);
      CopyIf(wanted, table[i].z, chosen.z);
    }
    return chosen;
  }

  // With a table for every window, no doubling is left to do.
  Point BaseTimes(LimbView scalar) const {
    std::call_once(base_tables_built_, [this] { base_tables_ = BuildBaseTables(); });
    Point sum = Infinity();
    for (size_t window = 0; window < scalar.size() * kWindowsPerLimb; ++window)
      sum = AddPoints(sum, Select(base_tables_.at(window), WindowAt(scalar, window)));
    return sum;
  }

  std::vector<WindowTable> BuildBaseTables() const {
    std::vector<WindowTable> tables(order_limbs_ * kWindowsPerLimb);
    Point unit = base_;
    for (WindowTable& table : tables) {
      table = Multiples(unit);
      unit = AddPoints(table.back(), unit);
    }
    return tables;
  }

  // P, 3P, 5P, ...
  template <size_t kCount>
  std::array<Point, kCount> OddMultiples(const Point& p) const {
    std::array<Point, kCount> multiples = {p};
    const Point step = DoublePoint(p);
    for (size_t i = 1; i < kCount; ++i) multiples[i] = AddPoints(multiples[i - 1], step);
    return multiples;
  }

  // Adds digit * P, for a digit of the non-adjacent form and the odd multiples of P.
  Point AddDigit(const Point& sum, std::span<const Point> multiples, int8_t digit) const {
    if (digit == 0) return sum;
    const Point& multiple = multiples[std::abs(digit) / 2];
    return AddPoints(sum, digit < 0 ? NegatePoint(multiple) : multiple);
  }

  TPrimeField<N> f_;
  Element a_;
  bool a_is_minus_three_;  // As on the NIST curves, which it makes faster.
  Element b_;
  Element three_b_;
  Point base_;
  size_t order_limbs_;
  mutable std::once_flag base_tables_built_;
  mutable std::vector<WindowTable> base_tables_;  // Entry j of table i is j * 16^i * Base.
  mutable std::once_flag base_multiples_built_;
  mutable std::array<Point, WnafMultiples(kBaseWnafWidth)> base_multiples_;
};

}  // namespace

std::unique_ptr<TCurveGroup> MakePrimeCurve(const TVxECDomain& domain) {
  const size_t limbs = domain.P.Limbs().size();
  if (domain.P <= 3 || !domain.P.IsOdd() || limbs > kMaxFieldLimbs)
    throw EVxError(TVxErrorCode::seInvalidInputArgs);
  if (limbs <= 4) return std::make_unique<TPrimeCurve<4>>(domain);
  if (limbs <= 6) return std::make_unique<TPrimeCurve<6>>(domain);
  return std::make_unique<TPrimeCurve<kMaxFieldLimbs>>(domain);
}

}  // namespace tazmir
