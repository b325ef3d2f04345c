// The inner loops of multi-limb arithmetic. Their time depends on the lengths alone.
//
// A length is a size_t, or a FixedSize, for which the loops unroll into straight code.
#pragma once

#include <type_traits>
#include <utility>

#include "security/crypto/bigint/limbs.h"

namespace tazmir {

template <size_t N>
using FixedSize = std::integral_constant<size_t, N>;

template <class Step>
inline void Repeat(size_t count, Step step) {
  for (size_t i = 0; i < count; ++i) step(i);
}

template <size_t N, class Step>
inline void Repeat(FixedSize<N>, Step step) {
  [&]<size_t... I>(std::index_sequence<I...>) { (step(FixedSize<I>()), ...); }
  (std::make_index_sequence<N>());
}

// `carry` and `borrow` are 0 or 1, coming in and going out.
[[nodiscard]] inline Limb AddWithCarry(Limb a, Limb b, uint8_t& carry) {
#if defined(__x86_64__)
  unsigned long long sum;
  carry = __builtin_ia32_addcarryx_u64(carry, a, b, &sum);
#else
  const DoubleLimb sum = DoubleLimb{a} + b + carry;
  carry = static_cast<uint8_t>(sum >> kLimbBits);
#endif
  return static_cast<Limb>(sum);
}

[[nodiscard]] inline Limb SubtractWithBorrow(Limb a, Limb b, uint8_t& borrow) {
#if defined(__x86_64__) && !defined(__clang__)
  unsigned long long difference;
  borrow = __builtin_ia32_sbb_u64(borrow, a, b, &difference);
#else
  const DoubleLimb difference = DoubleLimb{a} - b - borrow;
  borrow = static_cast<uint8_t>(difference >> kLimbBits & 1);
#endif
  return static_cast<Limb>(difference);
}

// The sum of one column of a long multiplication, three limbs wide.
class TColumnSum {
 public:
  explicit TColumnSum(Limb start = 0) : low_(start) {}

  void Add(Limb low, Limb middle = 0, Limb high = 0) {
#if defined(__x86_64__)
    // Compilers do not keep a carry in the flags across three limbs.
    asm("addq %3, %0\n\tadcq %4, %1\n\tadcq %5, %2"
        : "+&r"(low_), "+&r"(middle_), "+r"(high_)
        : "re"(low), "re"(middle), "re"(high)
        : "cc");
#else
    uint8_t carry = 0;
    low_ = AddWithCarry(low_, low, carry);
    middle_ = AddWithCarry(middle_, middle, carry);
    high_ = AddWithCarry(high_, high, carry);
#endif
  }

  void Add(TColumnSum other) { Add(other.low_, other.middle_, other.high_); }

  void AddProduct(Limb a, Limb b) {
    const DoubleLimb product = DoubleLimb{a} * b;
    Add(static_cast<Limb>(product), static_cast<Limb>(product >> kLimbBits));
  }

  // Adds a[i] * b[column - i] for i in [first, end).
  void AddProducts(const Limb* a, const Limb* b, size_t column, size_t first, size_t end) {
#pragma GCC unroll 16
    for (size_t i = first; i < end; ++i) AddProduct(a[i], b[column - i]);
  }

  [[nodiscard]] Limb Low() const { return low_; }

  // Returns the column's digit and keeps what it carries into the next.
  Limb Shift() { return std::exchange(low_, std::exchange(middle_, std::exchange(high_, 0))); }

 private:
  Limb low_;
  Limb middle_ = 0;
  Limb high_ = 0;
};

// `result` may be an operand. Returns the carry or borrow.
template <class Size>
inline uint8_t AddLimbs(Limb* result, const Limb* a, const Limb* b, Size size) {
  uint8_t carry = 0;
  Repeat(size, [&](size_t i) { result[i] = AddWithCarry(a[i], b[i], carry); });
  return carry;
}

template <class Size>
inline uint8_t SubtractLimbs(Limb* result, const Limb* a, const Limb* b, Size size) {
  uint8_t borrow = 0;
  Repeat(size, [&](size_t i) { result[i] = SubtractWithBorrow(a[i], b[i], borrow); });
  return borrow;
}

// `product` takes twice `size` limbs and overlaps no operand.
template <class Size>
inline void MultiplyLimbs(Limb* product, const Limb* a, const Limb* b, Size size) {
  TColumnSum sum;
  Repeat(size, [&](size_t i) {
    sum.AddProducts(a, b, i, 0, i + 1);
    product[i] = sum.Shift();
  });
  Repeat(size, [&](size_t i) {
    sum.AddProducts(a, b, size + i, i + 1, size);
    product[size + i] = sum.Shift();
  });
}

// Forms each product of two different limbs only once.
template <class Size>
inline void SquareLimbs(Limb* square, const Limb* a, Size size) {
  TColumnSum sum;
  const auto finish_column = [&](size_t column, size_t first) {
    TColumnSum half;
    half.AddProducts(a, a, column, first, (column + 1) / 2);
    half.Add(half);
    if (column % 2 == 0) half.AddProduct(a[column / 2], a[column / 2]);
    sum.Add(half);
    square[column] = sum.Shift();
  };
  Repeat(size, [&](size_t i) { finish_column(i, 0); });
  Repeat(size, [&](size_t i) { finish_column(size + i, i + 1); });
}

// Arithmetic on numbers below an odd modulus m, which it does not own. R is 2^(64 * size).
template <class Size>
struct TModularLimbs {
  const Limb* modulus;
  Limb negated_inverse;  // -1/m modulo 2^64
  Size size;

  void Add(Limb* result, const Limb* a, const Limb* b) const {
    const Limb carry = AddLimbs(result, a, b, size);
    const Limb borrow = SubtractLimbs(result, result, modulus, size);
    AddModulusIf(MaskFromBit(borrow - carry), result);
  }

  void Subtract(Limb* result, const Limb* a, const Limb* b) const {
    AddModulusIf(MaskFromBit(SubtractLimbs(result, a, b, size)), result);
  }

  // Montgomery's reduction: wide / R modulo m, for `wide` below m * R. Overwrites `wide`.
  void Reduce(Limb* result, Limb* wide) const {
    // Each limb of the lower half gives way to the factor of m that cancels it.
    Limb* const factors = wide;
    TColumnSum sum;
    Repeat(size, [&](size_t i) {
      // A column starts afresh, so that the processor can begin it before the last one is done.
      TColumnSum column(wide[i]);
      column.AddProducts(factors, modulus, i, 0, i);
      sum.Add(column);
      factors[i] = sum.Low() * negated_inverse;
      sum.AddProduct(factors[i], modulus[0]);
      sum.Shift();
    });
    Limb* const upper = wide + size;
    Repeat(size, [&](size_t i) {
      TColumnSum column(upper[i]);
      column.AddProducts(factors, modulus, size + i, i + 1, size);
      sum.Add(column);
      upper[i] = sum.Shift();
    });

    // With its carry the upper half is below 2m.
    const Limb borrow = SubtractLimbs(result, upper, modulus, size);
    CopyIf(MaskFromBit(borrow - sum.Low()), {upper, size}, {result, size});
  }

 private:
  void AddModulusIf(LimbMask condition, Limb* value) const {
    uint8_t carry = 0;
    Repeat(size,
           [&](size_t i) { value[i] = AddWithCarry(value[i], modulus[i] & condition, carry); });
  }
};

// -1/odd modulo 2^64. Each of Newton's steps doubles the correct bits; the first guess has three.
[[nodiscard]] constexpr Limb NegatedInverse(Limb odd) {
  Limb inverse = odd;
  for (int correct = 3; correct < 64; correct *= 2) inverse *= 2 - odd * inverse;
  return 0 - inverse;
}

}  // namespace tazmir
