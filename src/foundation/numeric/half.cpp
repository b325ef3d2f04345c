#include "foundation/numeric/half.h"

#include <algorithm>
#include <bit>

namespace tazmir {
namespace {

constexpr int kSingleMantissaBits = 23;
constexpr int kHalfMantissaBits = 10;
constexpr int kDroppedBits = kSingleMantissaBits - kHalfMantissaBits;
constexpr int kBiasDifference = 127 - 15;
constexpr int kSingleTopExponent = 0xFF;
constexpr int kHalfTopExponent = 0x1F;

constexpr uint32_t kSingleImplicitOne = 1 << kSingleMantissaBits;
constexpr uint32_t kHalfImplicitOne = 1 << kHalfMantissaBits;
constexpr uint32_t kHalfSign = 0x8000;
constexpr uint32_t kHalfInfinity = 0x7C00;
constexpr uint32_t kHalfQuietBit = 0x0200;

// A carry out of the mantissa raises the exponent, as it should.
uint32_t Rounded(uint32_t bits) { return (bits + (1 << (kDroppedBits - 1))) >> kDroppedBits; }

}  // namespace

uint16_t SingleToHalf(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const int single_exponent = static_cast<int>(bits >> kSingleMantissaBits) & kSingleTopExponent;
  const int exponent = single_exponent - kBiasDifference;
  const uint32_t mantissa = bits % kSingleImplicitOne;
  if (exponent < -kHalfMantissaBits) return 0;

  uint32_t magnitude = 0;
  if (single_exponent == kSingleTopExponent && mantissa != 0) {
    const uint32_t payload = mantissa >> kDroppedBits;
    magnitude = kHalfInfinity | (payload != 0 ? payload : kHalfQuietBit);
  } else if (exponent <= 0) {
    magnitude = Rounded((kSingleImplicitOne | mantissa) >> (1 - exponent));
  } else {
    magnitude = std::min(Rounded(exponent << kSingleMantissaBits | mantissa), kHalfInfinity);
  }
  return static_cast<uint16_t>((bits >> 16 & kHalfSign) | magnitude);
}

float HalfToSingle(uint16_t half) {
  const uint32_t sign = (half & kHalfSign) << 16;
  const int exponent = half >> kHalfMantissaBits & kHalfTopExponent;
  const uint32_t mantissa = half % kHalfImplicitOne;
  if (exponent == 0) return static_cast<float>(mantissa) * (sign ? -0x1p-24F : 0x1p-24F);

  const uint32_t single_exponent =
      exponent == kHalfTopExponent ? kSingleTopExponent : exponent + kBiasDifference;
  return std::bit_cast<float>(sign | single_exponent << kSingleMantissaBits |
                              mantissa << kDroppedBits);
}

}  // namespace tazmir
