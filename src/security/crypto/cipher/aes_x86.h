// AES for processors with CpuFeature::kAesNi.
#pragma once

#include "security/crypto/cipher/aes_block.h"

namespace tazmir::x86 {

[[nodiscard]] uint32_t AesSubWord(uint32_t word);

void AesEncrypt(const TAesRoundKeys& keys, ByteSpan blocks);
void AesDecrypt(const TAesRoundKeys& inverse_keys, ByteSpan blocks);

// XORs whole blocks with GCM's keystream, and steps the last 32 bits of `counter_block` past them.
void AesApplyGcmKeystream(const TAesRoundKeys& keys, ByteSpan counter_block, ByteSpan blocks);

}  // namespace tazmir::x86
