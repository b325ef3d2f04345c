#pragma once

#include "runtime/bytes.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

// The one-time authenticator of RFC 8439, in the form that its AEAD needs. Runs in constant time.
class TPoly1305 {
 public:
  static constexpr size_t kKeySize = 32;

  TPoly1305() = default;
  explicit TPoly1305(std::span<const uint8_t, kKeySize> key);

  // Absorbs `data`, zero-filled to whole blocks.
  void Update(ByteView data);

  [[nodiscard]] std::array<uint8_t, 16> Tag() const;

 private:
  void Absorb(ByteView blocks);

  // Little-endian numbers. The accumulator is only partly reduced: its last word stays below 5.
  TSecretArray<uint64_t, 2> r_;
  TSecretArray<uint64_t, 2> s_;
  TSecretArray<uint64_t, 3> accumulator_;
};

}  // namespace tazmir
