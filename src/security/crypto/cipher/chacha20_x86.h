// ChaCha20 for processors with CpuFeature::kAvx2.
#pragma once

#include "runtime/bytes.h"
#include "security/crypto/cipher/chacha20_rounds.h"

namespace tazmir::x86 {

// XORs `data` with the keystream eight or sixteen blocks at a time, and steps the counter of
// `state`. Returns the bytes that are left over.
[[nodiscard]] ByteSpan ApplyChaCha20(chacha20::State& state, ByteSpan data);

}  // namespace tazmir::x86
