#include "security/crypto/bytes/byte_helpers.h"

namespace tazmir {

int MemCompare(ByteView first, ByteView second) {
  const auto [in_first, in_second] = std::ranges::mismatch(first, second);
  const bool first_goes_on = in_first != first.end();
  const bool second_goes_on = in_second != second.end();
  return first_goes_on && second_goes_on ? *in_second - *in_first : second_goes_on - first_goes_on;
}

uint32_t ConstantTimeCompare(ByteView first, ByteView second) {
  if (first.size() != second.size()) return 1;
  uint32_t difference = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    difference |= first[i] ^ second[i];
    asm("" : "+r"(difference));  // Hides the value, so that the optimiser cannot add an early exit.
  }
  return difference;
}

}  // namespace tazmir
