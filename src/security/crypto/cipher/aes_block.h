// The block cipher of FIPS 197, without a mode.
#pragma once

#include "runtime/bytes.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

inline constexpr size_t kAesBlockSize = 16;

// The round keys of one direction in the order of use. A column is a little-endian word, so a round
// key lies in memory as its sixteen bytes.
struct TAesRoundKeys {
  TSecretArray<uint32_t, 4 * 15> words;
  size_t rounds = 0;
};

// `key` has 16, 24 or 32 bytes.
[[nodiscard]] TAesRoundKeys ExpandAesKey(ByteView key);

// The keys of the equivalent inverse cipher.
[[nodiscard]] TAesRoundKeys InvertAesKeys(const TAesRoundKeys& keys);

// These use the processor's AES instructions. Where it has none they fall back on tables, whose
// use of the cache depends on the key.
void AesEncrypt(const TAesRoundKeys& keys, ByteSpan blocks);
void AesDecrypt(const TAesRoundKeys& inverse_keys, ByteSpan blocks);

}  // namespace tazmir
