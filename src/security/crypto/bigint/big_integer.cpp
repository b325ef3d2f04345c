#include "security/crypto/bigint/big_integer.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "security/base/error.h"
#include "security/crypto/bigint/magnitude.h"

namespace tazmir {
namespace {

constexpr size_t kWordBits = 32;
constexpr uint32_t kAllOnes = 0xFFFFFFFF;

enum class Extension { kSign, kZeros };

template <class Operation>
TBigInteger CombineWords(const TBigInteger& a, const TBigInteger& b, Extension extension,
                         Operation operation) {
  const auto filling = [&](const TBigInteger& value) {
    return extension == Extension::kSign && value.IsNegative() ? kAllOnes : 0;
  };
  std::vector<uint32_t> words = a.GetWords();
  std::vector<uint32_t> others = b.GetWords();
  const size_t count = std::max(words.size(), others.size());
  words.resize(count, filling(a));
  others.resize(count, filling(b));
  std::ranges::transform(words, others, words.begin(), operation);
  std::ranges::reverse(words);
  return TBigInteger::CreateFromWords(words);
}

}  // namespace

TBigInteger::TBigInteger(TLimbs magnitude, bool negative) : limbs_(std::move(magnitude)) {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  negative_ = negative && !limbs_.empty();
}

TBigInteger::TBigInteger(int64_t value) : negative_(value < 0) {
  const auto bits = static_cast<Limb>(value);
  if (value != 0) limbs_.push_back(negative_ ? 0 - bits : bits);
}

TBigInteger TBigInteger::CreateInt64(int64_t value, bool is_unsigned) {
  return is_unsigned ? TBigInteger(TLimbs{static_cast<Limb>(value)}, false) : TBigInteger(value);
}

TBigInteger TBigInteger::CreateFromLimbs(LimbView magnitude) {
  return {TLimbs(magnitude.begin(), magnitude.end()), false};
}

TBigInteger TBigInteger::CreateFromWords(std::span<const uint32_t> words) {
  TLimbs limbs(LimbsForBits(words.size() * kWordBits));
  for (size_t i = 0; i < words.size(); ++i)
    limbs[i / 2] |= Limb{words[words.size() - 1 - i]} << i % 2 * kWordBits;
  return {std::move(limbs), false};
}

TLimbs TBigInteger::PaddedLimbs(size_t count) const {
  TLimbs padded(std::max(count, limbs_.size()));
  std::ranges::copy(limbs_, padded.begin());
  return padded;
}

size_t TBigInteger::BitCount() const {
  if (negative_) throw EVxError(TVxErrorCode::seNegativeUnderflow);
  return IsZero() ? 0 : limbs_.size() * kLimbBits - std::countl_zero(limbs_.back());
}

bool TBigInteger::operator==(const TBigInteger& other) const {
  return negative_ == other.negative_ && limbs_ == other.limbs_;
}

std::strong_ordering TBigInteger::operator<=>(const TBigInteger& other) const {
  if (negative_ != other.negative_) return other.negative_ <=> negative_;
  return negative_ ? magnitude::Compare(other.limbs_, limbs_)
                   : magnitude::Compare(limbs_, other.limbs_);
}

TBigInteger TBigInteger::AddSigned(LimbView other, bool negative) const {
  if (negative == negative_) return {magnitude::Add(limbs_, other), negative};
  if (std::is_lt(magnitude::Compare(limbs_, other)))
    return {magnitude::Subtract(other, limbs_), negative};
  return {magnitude::Subtract(limbs_, other), negative_};
}

TBigInteger TBigInteger::Add(const TBigInteger& b) const {
  return AddSigned(b.limbs_, b.negative_);
}

TBigInteger TBigInteger::Subtract(const TBigInteger& b) const {
  return AddSigned(b.limbs_, !b.negative_);
}

TBigInteger TBigInteger::Multiply(const TBigInteger& b) const {
  return {magnitude::Multiply(limbs_, b.limbs_), negative_ != b.negative_};
}

TBigInteger::Division TBigInteger::DivideWithRemainder(const TBigInteger& b) const {
  if (b.IsZero()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  auto [quotient, remainder] = magnitude::Divide(limbs_, b.limbs_);
  return {{std::move(quotient), negative_ != b.negative_}, {std::move(remainder), negative_}};
}

TBigInteger TBigInteger::Divide(const TBigInteger& b) const {
  return DivideWithRemainder(b).quotient;
}

TBigInteger TBigInteger::Modulo(const TBigInteger& b) const {
  TBigInteger remainder = DivideWithRemainder(b).remainder;
  if (remainder.negative_) return remainder.AddSigned(b.limbs_, false);
  return remainder;
}

TBigInteger TBigInteger::ShiftLeft(size_t count) const {
  return {magnitude::ShiftLeft(limbs_, count), negative_};
}

TBigInteger TBigInteger::ShiftRight(size_t count) const {
  if (!negative_) return {magnitude::ShiftRight(limbs_, count), false};
  // Complementing, -1 - x, commutes with a shift that floors.
  const TBigInteger minus_one = -1;
  return minus_one.Subtract(minus_one.Subtract(*this).ShiftRight(count));
}

std::vector<uint32_t> TBigInteger::GetWords() const {
  std::vector<uint32_t> words(std::max<size_t>(2 * limbs_.size(), 1));
  for (size_t i = 0; i < 2 * limbs_.size(); ++i)
    words[i] = static_cast<uint32_t>(limbs_[i / 2] >> i % 2 * kWordBits);
  if (words.size() > 1 && words.back() == 0) words.pop_back();
  if (!negative_) return words;

  bool carry = true;
  for (uint32_t& word : words) {
    word = ~word + carry;
    carry = carry && word == 0;
  }
  if (words.back() == 0) words.push_back(kAllOnes);
  return words;
}

uint64_t TBigInteger::LongValue() const {
  const std::vector<uint32_t> words = GetWords();
  return words.size() == 1 ? words[0] : uint64_t{words[1]} << kWordBits | words[0];
}

bool TBigInteger::TestBit(size_t index) const {
  if (negative_) return BitXor(0).TestBit(index);
  return index / kLimbBits < limbs_.size() && BitAt(limbs_, index) != 0;
}

TBigInteger TBigInteger::BitAnd(const TBigInteger& b) const {
  return CombineWords(*this, b, Extension::kSign, std::bit_and());
}

TBigInteger TBigInteger::BitOr(const TBigInteger& b) const {
  return CombineWords(*this, b, Extension::kSign, std::bit_or());
}

TBigInteger TBigInteger::BitXor(const TBigInteger& b) const {
  return CombineWords(*this, b, Extension::kZeros, std::bit_xor());
}

}  // namespace tazmir
