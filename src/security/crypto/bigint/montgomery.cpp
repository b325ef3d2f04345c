/*
 * Computes modulo an odd number n without dividing, by keeping each value v as v * R mod n, where
 * R is 2^(64 * Size()). The constructor derives the constants, ToResidue brings numbers into this
 * form, and ToLimbs and ToInteger take them out. A product is formed at double width and then
 * reduced, which divides it by R and so restores the form. Multiplier pairs these two steps with a
 * reusable buffer, and the power functions run on it.
 */
#include "security/crypto/bigint/montgomery.h"

#include <algorithm>
#include <array>

#include "security/base/error.h"
#include "security/crypto/bigint/limb_arithmetic.h"

namespace tazmir {
namespace {

using Residue = TMontgomeryModulus::Residue;

// The two halves of a modular product, compiled for one size or for any.
struct Kernel {
  // `wide` holds twice `size` limbs, and `reduce` may use it as working space.
  void (*multiply)(Limb* wide, const Limb* a, const Limb* b, size_t size);
  void (*square)(Limb* wide, const Limb* a, size_t size);
  void (*reduce)(Limb* result, Limb* wide, const TModularLimbs<size_t>& m);
};

template <class Size>
struct KernelFor {
  // For a fixed size the argument is dropped and the type alone carries the number, so
  // SelectKernel must pair each size with its own instance.
  static Size Typed(size_t size) {
    if constexpr (std::is_same_v<Size, size_t>) return size;
    return {};
  }

  // Flattening inlines the called templates here, where the size can be a compile-time constant.
  [[gnu::flatten]] static void Multiply(Limb* wide, const Limb* a, const Limb* b, size_t size) {
    MultiplyLimbs(wide, a, b, Typed(size));
  }
  [[gnu::flatten]] static void Square(Limb* wide, const Limb* a, size_t size) {
    SquareLimbs(wide, a, Typed(size));
  }
  [[gnu::flatten]] static void Reduce(Limb* result, Limb* wide, const TModularLimbs<size_t>& m) {
    TModularLimbs<Size>{m.modulus, m.negated_inverse, Typed(m.size)}.Reduce(result, wide);
  }

  static constexpr Kernel kKernel = {Multiply, Square, Reduce};
};

// Straight code pays for the orders of the 256-bit curves, and for the primes and the modulus of
// RSA-2048.
const Kernel& SelectKernel(size_t size) {
  if (size == 4) return KernelFor<FixedSize<4>>::kKernel;
  if (size == 16) return KernelFor<FixedSize<16>>::kKernel;
  if (size == 32) return KernelFor<FixedSize<32>>::kKernel;
  return KernelFor<size_t>::kKernel;
}

// One number for each value of a window. Loading reads them all, so they are stored limb by limb,
// where vector instructions can sift them.
class TPowerTable {
 public:
  // There is one row per limb position, and each row holds that limb of every stored power.
  explicit TPowerTable(size_t size) : rows_(size) {}

  void Store(size_t index, LimbView value) {
    for (size_t limb = 0; limb < rows_.size(); ++limb) rows_[limb][index] = value[limb];
  }

  void Load(Limb secret_index, LimbSpan value) const {
    Row wanted;
    // The mask is all ones for the wanted entry and zero for the others, so the OR below keeps one
    // value while every entry is read. The index thus shows neither in a branch nor in an address.
    for (size_t i = 0; i < kWindowValues; ++i) wanted[i] = MaskIfEqual(i, secret_index);
    for (size_t limb = 0; limb < rows_.size(); ++limb) {
      Limb chosen = 0;
      for (size_t i = 0; i < kWindowValues; ++i) chosen |= rows_[limb][i] & wanted[i];
      value[limb] = chosen;
    }
  }

 private:
  using Row = std::array<Limb, kWindowValues>;

  std::vector<Row, TWipingAllocator<Row>> rows_;
};

const TBigInteger& CheckedModulus(const TBigInteger& modulus) {
  if (modulus.IsNegative() || !modulus.IsOdd()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  return modulus;
}

}  // namespace

// Multiplies in place, with one buffer for any number of products.
class TMontgomeryModulus::Multiplier {
 public:
  // The limbs of the modulus are borrowed from the owner, which must outlive this object.
  explicit Multiplier(const TMontgomeryModulus& owner)
      : modular_(owner.Modular()), kernel_(SelectKernel(owner.Size())), wide_(2 * owner.Size()) {}

  // The full product is in `wide_` before `value` is overwritten, so both arguments may be the
  // same number.
  void Multiply(LimbSpan value, LimbView factor) {
    kernel_.multiply(wide_.data(), value.data(), factor.data(), modular_.size);
    kernel_.reduce(value.data(), wide_.data(), modular_);
  }

  void Square(LimbSpan value) {
    kernel_.square(wide_.data(), value.data(), modular_.size);
    kernel_.reduce(value.data(), wide_.data(), modular_);
  }

 private:
  TModularLimbs<size_t> modular_;
  const Kernel& kernel_;
  TLimbs wide_;
};

// The order of members matters: the check in the first initialiser rejects zero before its lowest
// limb is read, and Size() needs modulus_. R^2 mod n is the residue of R, and taking it out of
// Montgomery's form leaves R mod n, which is the residue of 1.
TMontgomeryModulus::TMontgomeryModulus(const TBigInteger& modulus)
    : modulus_(CheckedModulus(modulus)),
      negated_inverse_(NegatedInverse(modulus.Limbs()[0])),
      radix_{TBigInteger(1).ShiftLeft(2 * Size() * kLimbBits).Modulo(modulus).PaddedLimbs(Size())},
      one_{ToLimbs(radix_)} {}

TModularLimbs<size_t> TMontgomeryModulus::Modular() const {
  return {modulus_.Limbs().data(), negated_inverse_, Size()};
}

Residue TMontgomeryModulus::ToResidue(LimbView value) const {
  // Horner's rule, with digits as wide as the modulus.
  const size_t digit_count = (value.size() + Size() - 1) / Size();
  // With a modulus of 2 limbs, a value of 5 limbs makes 3 digits, the top one padded with a zero
  // limb. An empty value gives zero.
  Multiplier multiplier(*this);
  Residue result{TLimbs(Size())};
  for (size_t i = digit_count; i-- > 0;) {
    Residue digit{TLimbs(Size())};
    std::ranges::copy(value.subspan(i * Size()), digit.limbs.begin());
    value = value.first(i * Size());
    // A digit may exceed the modulus, but it is below R and radix_ is below n, so the product is
    // below R * n, which one reduction can handle.
    multiplier.Multiply(digit.limbs, radix_.limbs);
    result = Add(std::move(result), digit);
    // Multiplying by the residue of R moves the sum up by one digit. The lowest digit needs no
    // move after it.
    if (i > 0) multiplier.Multiply(result.limbs, radix_.limbs);
  }
  return result;
}

Residue TMontgomeryModulus::ToResidue(const TBigInteger& value) const {
  Residue residue = ToResidue(value.Limbs());
  if (value.IsNegative()) return Subtract({TLimbs(Size())}, residue);
  return residue;
}

TLimbs TMontgomeryModulus::ToLimbs(const Residue& value) const {
  // Reducing the bare residue, extended with zeros, divides it by R and leaves the plain value.
  TLimbs wide(2 * Size());
  std::ranges::copy(value.limbs, wide.begin());
  TLimbs plain(Size());
  SelectKernel(Size()).reduce(plain.data(), wide.data(), Modular());
  return plain;
}

TBigInteger TMontgomeryModulus::ToInteger(const Residue& value) const {
  return TBigInteger::CreateFromLimbs(ToLimbs(value));
}

Residue TMontgomeryModulus::Add(Residue a, const Residue& b) const {
  Modular().Add(a.limbs.data(), a.limbs.data(), b.limbs.data());
  return a;
}

Residue TMontgomeryModulus::Subtract(Residue a, const Residue& b) const {
  Modular().Subtract(a.limbs.data(), a.limbs.data(), b.limbs.data());
  return a;
}

Residue TMontgomeryModulus::Multiply(Residue a, const Residue& b) const {
  Multiplier(*this).Multiply(a.limbs, b.limbs);
  return a;
}

Residue TMontgomeryModulus::Power(const Residue& base, LimbView exponent) const {
  Multiplier multiplier(*this);
  TPowerTable powers(Size());
  // After i multiplications this is base^i. Entry 0 is the residue of 1, so a window of zero costs
  // the same multiplication as any other.
  TLimbs factor = one_.limbs;
  for (size_t i = 0; i < kWindowValues; ++i) {
    if (i > 0) multiplier.Multiply(factor, base.limbs);
    powers.Store(i, factor);
  }

  Residue result = one_;
  // Windows run from the top, including those of leading zeros, so the work depends on the length
  // of the exponent and not on its bits.
  for (size_t window = exponent.size() * kWindowsPerLimb; window-- > 0;) {
    for (size_t i = 0; i < kWindowBits; ++i) multiplier.Square(result.limbs);
    powers.Load(WindowAt(exponent, window), factor);
    multiplier.Multiply(result.limbs, factor);
  }
  return result;
}

Residue TMontgomeryModulus::PublicPower(const Residue& base, const TBigInteger& exponent) const {
  // Zero has no top bit to start from. For other exponents the copy of the base accounts for that
  // bit, so 65537 takes 16 squarings and one multiplication.
  if (exponent.IsZero()) return one_;
  Multiplier multiplier(*this);
  Residue result = base;
  for (size_t bit = exponent.BitCount() - 1; bit-- > 0;) {
    multiplier.Square(result.limbs);
    if (exponent.TestBit(bit)) multiplier.Multiply(result.limbs, base.limbs);
  }
  return result;
}

Residue TMontgomeryModulus::Invert(const Residue& value) const {
  // By Fermat's little theorem, value^(p - 2) is the inverse modulo a prime p. The temporary
  // exponent lives until Power returns.
  return Power(value, modulus_.Subtract(2).Limbs());
}

}  // namespace tazmir
