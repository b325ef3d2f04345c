#include "security/crypto/bigint/wnaf.h"

#include "security/base/error.h"

namespace tazmir {

std::vector<int8_t> ComputeWNAF(const TBigInteger& scalar, size_t width) {
  if (width < 2 || width > 7) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  const int radix = 1 << width;
  const int top_bit = radix / 2;

  const size_t bits = scalar.BitCount();
  std::vector<int8_t> digits;
  digits.reserve(bits + 1);

  // The low end of what the digits so far have not accounted for.
  int window = static_cast<int>(scalar.IntValue() % radix);
  for (size_t next_bit = width; window != 0 || next_bit < bits; ++next_bit) {
    int digit = window % 2 == 0 ? 0 : window;
    // At the top, a negative digit would only make the form longer.
    if (digit > top_bit) digit -= next_bit < bits ? radix : top_bit;
    digits.push_back(static_cast<int8_t>(digit));
    window = (window - digit) / 2 + (scalar.TestBit(next_bit) ? top_bit : 0);
  }
  return digits;
}

}  // namespace tazmir
