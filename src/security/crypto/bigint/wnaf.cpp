#include "security/crypto/bigint/wnaf.h"

namespace tazmir {

std::vector<int8_t> ComputeWNAF(const TBigInteger& scalar) {
  constexpr size_t kWidth = 5;
  constexpr int kRadix = 1 << kWidth;
  constexpr int kTopBit = kRadix / 2;

  const size_t bits = scalar.BitCount();
  std::vector<int8_t> digits;
  digits.reserve(bits + 1);

  // The low end of what the digits so far have not accounted for.
  int window = static_cast<int>(scalar.IntValue() % kRadix);
  for (size_t next_bit = kWidth; window != 0 || next_bit < bits; ++next_bit) {
    int digit = window % 2 == 0 ? 0 : window;
    // At the top, a negative digit would only make the form longer.
    if (digit > kTopBit) digit -= next_bit < bits ? kRadix : kTopBit;
    digits.push_back(static_cast<int8_t>(digit));
    window = (window - digit) / 2 + (scalar.TestBit(next_bit) ? kTopBit : 0);
  }
  return digits;
}

}  // namespace tazmir
