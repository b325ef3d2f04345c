/*
 * Adds, subtracts, multiplies, shifts and divides numbers held as 64-bit limbs, least significant
 * first. The functions share no state and return new vectors. Divide sends one-limb divisors to
 * DivideSingle and longer ones to DivideMulti, which scales both operands with ShiftLeft, finds
 * quotient digits from the top down and unscales what is left with ShiftRight. Each of those
 * digits goes from EstimateDigit to SubtractMultiple, whose borrow reveals an estimate that was
 * one too high.
 */
#include "security/crypto/bigint/magnitude.h"

#include <algorithm>
#include <bit>

#include "security/crypto/bigint/limb_arithmetic.h"

namespace tazmir::magnitude {
namespace {

DoubleLimb Join(Limb high, Limb low) { return DoubleLimb{high} << kLimbBits | low; }
Limb High(DoubleLimb value) { return static_cast<Limb>(value >> kLimbBits); }
Limb Low(DoubleLimb value) { return static_cast<Limb>(value); }

Division DivideSingle(LimbView dividend, Limb divisor) {
  TLimbs quotient(dividend.size());
  Limb remainder = 0;
  for (size_t i = dividend.size(); i-- > 0;) {
    // The remainder so far is below the divisor, so this quotient fits in one limb.
    quotient[i] = Low(Join(remainder, dividend[i]) / divisor);
    remainder = dividend[i] - quotient[i] * divisor;
  }
  return {std::move(quotient), {remainder}};
}

// The next digit of a quotient, or one too many, from the leading limbs. `part` is one limb longer
// than the divisor, whose top bit is set.
Limb EstimateDigit(LimbView part, LimbView divisor) {
  const size_t n = divisor.size();
  const DoubleLimb top = Join(part[n], part[n - 1]);
  DoubleLimb digit = top / divisor[n - 1];
  DoubleLimb rest = top - digit * divisor[n - 1];
  // A rest of two limbs ends the loop, as the test could no longer succeed. A digit of two limbs
  // is lowered first, before its product could overflow. With decimal digits for limbs, 412 by 59
  // starts at 41 / 5 = 8, rest 1; 8 * 9 > 12 gives 7, rest 6; 7 * 9 > 62 gives 6, rest 11, which
  // is right.
  while (High(rest) == 0 &&
         (High(digit) != 0 || digit * divisor[n - 2] > Join(Low(rest), part[n - 2]))) {
    --digit;
    rest += divisor[n - 1];
  }
  return Low(digit);
}

// Returns whether `part` went below zero.
bool SubtractMultiple(LimbSpan part, LimbView divisor, Limb digit) {
  Limb carry = 0;
  for (size_t i = 0; i < divisor.size(); ++i) {
    const DoubleLimb product = DoubleLimb{divisor[i]} * digit + carry;
    // The sum cannot overflow: when the high half is at its maximum, the low half is 0 and nothing
    // is borrowed.
    carry = High(product) + (part[i] < Low(product) ? 1 : 0);
    part[i] -= Low(product);
  }
  return std::exchange(part.back(), part.back() - carry) < carry;
}

// Knuth, The Art of Computer Programming, 4.3.1, algorithm D.
Division DivideMulti(LimbView dividend, LimbView divisor) {
  const size_t n = divisor.size();
  const size_t shift = std::countl_zero(divisor.back());
  TLimbs scaled = ShiftLeft(divisor, shift);
  // The shift is below 64 and only moves the top set bit to the top of its limb, so the extra limb
  // is zero. The dividend keeps its own, which gives the first digit n + 1 limbs to work on.
  scaled.pop_back();
  TLimbs rest = ShiftLeft(dividend, shift);

  TLimbs quotient(rest.size() - n);
  for (size_t i = quotient.size(); i-- > 0;) {
    const LimbSpan part = LimbSpan(rest).subspan(i, n + 1);
    quotient[i] = EstimateDigit(part, scaled);
    if (SubtractMultiple(part, scaled, quotient[i])) {
      --quotient[i];
      // The carry out of this addition cancels the borrow that made the top limb wrap.
      part[n] += AddLimbs(part.data(), part.data(), scaled.data(), n);
    }
  }
  return {std::move(quotient), ShiftRight(LimbView(rest).first(n), shift)};
}

}  // namespace

std::strong_ordering Compare(LimbView a, LimbView b) {
  // Lengths decide only because operands have no leading zero limbs.
  if (a.size() != b.size()) return a.size() <=> b.size();
  return std::lexicographical_compare_three_way(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

TLimbs Add(LimbView a, LimbView b) {
  if (a.size() < b.size()) std::swap(a, b);
  TLimbs sum(a.size() + 1);
  uint8_t carry = AddLimbs(sum.data(), a.data(), b.data(), b.size());
  for (size_t i = b.size(); i < a.size(); ++i) sum[i] = AddWithCarry(a[i], 0, carry);
  sum.back() = carry;
  return sum;
}

// `larger` must not be less than `smaller`, since a borrow out of the top limb is dropped.
TLimbs Subtract(LimbView larger, LimbView smaller) {
  TLimbs difference(larger.size());
  uint8_t borrow = SubtractLimbs(difference.data(), larger.data(), smaller.data(), smaller.size());
  for (size_t i = smaller.size(); i < larger.size(); ++i)
    difference[i] = SubtractWithBorrow(larger[i], 0, borrow);
  return difference;
}

TLimbs Multiply(LimbView a, LimbView b) {
  TLimbs product(a.size() + b.size());
  TColumnSum sum;
  for (size_t column = 0; column < product.size(); ++column) {
    const size_t end = column + 1;
    // The range is that of the index into `a` whose partner in `b` exists. For lengths 3 and 2,
    // column 2 takes indices 1 and 2: a[1] * b[1] and a[2] * b[0]. The last column has no products
    // and receives only the carry.
    sum.AddProducts(a.data(), b.data(), column, end - std::min(end, b.size()),
                    std::min(end, a.size()));
    product[column] = sum.Shift();
  }
  return product;
}

TLimbs ShiftLeft(LimbView value, size_t count) {
  const size_t offset = count / kLimbBits;
  TLimbs shifted(offset + value.size() + 1);
  for (size_t i = 0; i < value.size(); ++i) {
    const DoubleLimb wide = DoubleLimb{value[i]} << count % kLimbBits;
    // This limb already holds the bits that spilled from the one below, hence the OR.
    shifted[offset + i] |= Low(wide);
    shifted[offset + i + 1] = High(wide);
  }
  return shifted;
}

TLimbs ShiftRight(LimbView value, size_t count) {
  // A shift past the end leaves an empty result, which stands for zero.
  value = value.subspan(std::min(count / kLimbBits, value.size()));
  TLimbs shifted(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const Limb above = i + 1 < value.size() ? value[i + 1] : 0;
    shifted[i] = Low(Join(above, value[i]) >> count % kLimbBits);
  }
  return shifted;
}

Division Divide(LimbView dividend, LimbView divisor) {
  if (dividend.size() < divisor.size()) return {{}, {dividend.begin(), dividend.end()}};
  return divisor.size() == 1 ? DivideSingle(dividend, divisor[0]) : DivideMulti(dividend, divisor);
}

}  // namespace tazmir::magnitude
