// The primes of the MODP Diffie-Hellman groups of RFC 2409 and RFC 3526, whose generator is 2.
// Each is made on first use and shared by all threads.
#pragma once

#include "security/crypto/bigint/big_integer.h"

namespace tazmir {

[[nodiscard]] const TBigInteger& DHPrime1024();
[[nodiscard]] const TBigInteger& DHPrime1536();
[[nodiscard]] const TBigInteger& DHPrime2048();
[[nodiscard]] const TBigInteger& DHPrime3072();
[[nodiscard]] const TBigInteger& DHPrime4096();
[[nodiscard]] const TBigInteger& DHPrime6144();
[[nodiscard]] const TBigInteger& DHPrime8192();

}  // namespace tazmir
