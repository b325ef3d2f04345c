#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"
#include "security/crypto/bigint/limbs.h"

namespace tazmir {

class IVxRandom;
class TMontgomeryModulus;

// A signed integer of any size. It is a value, and wipes its digits when it goes. Any number of
// threads may use the const operations of one object.
//
// Only ModPow hides its operands from a stopwatch; other work on secrets belongs in
// TMontgomeryModulus. Errors are EVxError, and seInvalidInputArgs where no code is named.
class TBigInteger {
 public:
  struct Division;

  TBigInteger() = default;
  TBigInteger(int64_t value);

  [[nodiscard]] static TBigInteger CreateInt64(int64_t value, bool is_unsigned);
  [[nodiscard]] static TBigInteger CreateFromLimbs(LimbView magnitude);

  // Unsigned, most significant first.
  [[nodiscard]] static TBigInteger CreateFromBytes(ByteView bytes);
  [[nodiscard]] static TBigInteger CreateFromBytesAt(ByteView bytes, size_t offset, size_t count);
  [[nodiscard]] static TBigInteger CreateFromWords(std::span<const uint32_t> words);

  // Digits of either case after an optional "-". "-0" raises seNegativeUnderflow.
  [[nodiscard]] static TBigInteger CreateFromText(std::string_view text, int radix);

  // --- Queries and comparison

  [[nodiscard]] bool IsZero() const { return limbs_.empty(); }
  [[nodiscard]] bool IsNegative() const { return negative_; }
  [[nodiscard]] bool IsZeroOrNegative() const { return IsZero() || negative_; }
  [[nodiscard]] bool IsOdd() const { return !IsZero() && limbs_[0] % 2 != 0; }

  // Raises seNegativeUnderflow for a negative value, as do the byte forms.
  [[nodiscard]] size_t BitCount() const;

  bool operator==(const TBigInteger& other) const;
  std::strong_ordering operator<=>(const TBigInteger& other) const;

  [[nodiscard]] bool Equals(const TBigInteger& b) const { return *this == b; }
  [[nodiscard]] bool NotEquals(const TBigInteger& b) const { return *this != b; }
  [[nodiscard]] bool GreaterThan(const TBigInteger& b) const { return *this > b; }
  [[nodiscard]] bool LessThan(const TBigInteger& b) const { return *this < b; }
  [[nodiscard]] bool GreaterOrEqual(const TBigInteger& b) const { return *this >= b; }
  [[nodiscard]] bool LessOrEqual(const TBigInteger& b) const { return *this <= b; }
  [[nodiscard]] TBigInteger Max(const TBigInteger& b) const { return *this > b ? *this : b; }
  [[nodiscard]] TBigInteger Min(const TBigInteger& b) const { return *this < b ? *this : b; }

  // --- Arithmetic. A machine integer converts by itself: value.Add(1).

  [[nodiscard]] TBigInteger Negate() const { return {limbs_, !negative_}; }
  [[nodiscard]] TBigInteger Abs() const { return {limbs_, false}; }
  [[nodiscard]] TBigInteger Add(const TBigInteger& b) const;
  [[nodiscard]] TBigInteger Subtract(const TBigInteger& b) const;
  [[nodiscard]] TBigInteger Multiply(const TBigInteger& b) const;

  // Divide truncates, while Modulo lies in [0, |b|): -7 by 2 gives -3 and 1.
  [[nodiscard]] TBigInteger Divide(const TBigInteger& b) const;
  [[nodiscard]] TBigInteger Modulo(const TBigInteger& b) const;

  // Truncates; the remainder has the sign of this value.
  [[nodiscard]] Division DivideWithRemainder(const TBigInteger& b) const;

  [[nodiscard]] TBigInteger ShiftLeft(size_t count) const;
  [[nodiscard]] TBigInteger ShiftRight(size_t count) const;  // Floors.
  void ShiftRightOne() { *this = ShiftRight(1); }
  void SetZero() { *this = {}; }

  // --- Bits. A negative value takes part as its GetWords(); results are never negative.

  [[nodiscard]] bool TestBit(size_t index) const;
  void SetBit(size_t index) { *this = BitOr(TBigInteger(1).ShiftLeft(index)); }

  // The shorter operand is extended by its sign in BitAnd and BitOr, and by zeros in BitXor.
  [[nodiscard]] TBigInteger BitAnd(const TBigInteger& b) const;
  [[nodiscard]] TBigInteger BitOr(const TBigInteger& b) const;
  [[nodiscard]] TBigInteger BitXor(const TBigInteger& b) const;
  void XorInPlace(const TBigInteger& b) { *this = BitXor(b); }

  // --- Modular arithmetic

  // With an odd modulus, the time depends only on the operands' numbers of limbs. Raises
  // seNotPositiveExponents for a negative base or exponent. Exponent 0 gives 1, even modulo 1.
  [[nodiscard]] TBigInteger ModPow(const TBigInteger& exponent, const TBigInteger& modulus) const;

  [[nodiscard]] TBigInteger ModMul(const TBigInteger& b, const TBigInteger& modulus) const;
  [[nodiscard]] TBigInteger BarrettReduce(const TBigInteger& m) const { return Modulo(m); }

  // Raises seValueHasNoInverse. At RSA sizes it costs as much as a private-key operation, so a
  // blinding pair is better squared than made anew.
  [[nodiscard]] TBigInteger ModInverse(const TBigInteger& modulus) const;
  [[nodiscard]] TBigInteger Gcd(const TBigInteger& b) const;

  // Keeps with this value, and its copies, the constants that ModPow otherwise works out each time
  // it is the modulus. They go when the value changes. No result depends on them.
  void PrepareBarrett();
  void ClearBarrett() { prepared_.reset(); }

  // --- Random values and primes

  // Becomes a value of exactly `bits` bits. For a multiple of 32 the two top bits are set, so that
  // the product of two such values has twice as many.
  void GenRandomBits(int bits, IVxRandom& generator);

  // Uniform in [1, limit).
  [[nodiscard]] static TBigInteger RandomBelow(const TBigInteger& limit, IVxRandom& generator);

  [[nodiscard]] static TBigInteger GenPseudoPrime(int bits, int confidence, IVxRandom& generator);

  // Both test the absolute value with `confidence` witnesses; the first tries small factors before.
  [[nodiscard]] bool IsProbablePrime(int confidence) const;
  [[nodiscard]] bool RabinMillerTest(int confidence) const;

  // --- Polynomials over GF(2): bit i is the coefficient of t^i, and BitXor adds.
  // `poly` is a trinomial or pentanomial with a constant term.

  // The exponents of such a polynomial, highest first.
  [[nodiscard]] std::vector<size_t> GetPolyExponents() const;

  [[nodiscard]] TBigInteger GF2Reduce(const TBigInteger& poly) const;
  [[nodiscard]] TBigInteger GF2Square(const TBigInteger& poly) const;
  [[nodiscard]] TBigInteger GF2Multiply(const TBigInteger& b, const TBigInteger& poly) const;
  [[nodiscard]] TBigInteger GF2Inverse(const TBigInteger& poly) const;
  [[nodiscard]] TBigInteger GF2Divide(const TBigInteger& b, const TBigInteger& poly) const;

  // --- Conversions

  // In capitals. Raises seInvalidBigIntegerRadix outside 2 to 36.
  [[nodiscard]] std::string ToRadixString(int radix) const;
  [[nodiscard]] std::string ToString() const { return ToRadixString(10); }

  // Big-endian without a sign byte; zero is one byte. A length too short for the value raises.
  [[nodiscard]] TBytes GetBytes() const;
  [[nodiscard]] TBytes GetBytesPadded(size_t length) const;
  void PutBytesPadded(ByteSpan buffer) const;  // Leaves no copy of a secret behind.

  [[nodiscard]] TBytes GetLittleEndianBytes() const;

  // Writes GetLittleEndianBytes() at the start of `buffer` and returns their number.
  size_t PutLittleEndian(ByteSpan buffer) const;

  // The same number big-endian, without leading zeros.
  [[nodiscard]] static TBytes LittleEndianToBytes(ByteView little_endian);

  // The two's complement, least significant first, up to the last word that differs from the sign.
  // The last word of a negative value is never 0.
  [[nodiscard]] std::vector<uint32_t> GetWords() const;
  [[nodiscard]] uint32_t IntValue() const { return GetWords()[0]; }
  [[nodiscard]] uint64_t LongValue() const;  // The first two words.

  // The magnitude: without leading zeros, or filled up to `count` limbs if it has fewer.
  [[nodiscard]] LimbView Limbs() const { return limbs_; }
  [[nodiscard]] TLimbs PaddedLimbs(size_t count) const;

 private:
  TBigInteger(TLimbs magnitude, bool negative);

  [[nodiscard]] TBigInteger AddSigned(LimbView magnitude, bool negative) const;

  TLimbs limbs_;           // The last is never 0.
  bool negative_ = false;  // Never for zero.
  std::shared_ptr<const TMontgomeryModulus> prepared_;
};

struct TBigInteger::Division {
  TBigInteger quotient;
  TBigInteger remainder;
};

}  // namespace tazmir
