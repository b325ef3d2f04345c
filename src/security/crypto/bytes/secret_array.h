#pragma once

#include <array>

#include "runtime/secure_bytes.h"

namespace tazmir {

// Fixed-size key material: starts as zeros, needs no heap and is wiped when it goes.
template <class T, size_t kSize>
struct TSecretArray : std::array<T, kSize> {
  TSecretArray() : std::array<T, kSize>{} {}
  TSecretArray(const std::array<T, kSize>& values) : std::array<T, kSize>(values) {}
  TSecretArray(const TSecretArray&) = default;
  TSecretArray& operator=(const TSecretArray&) = default;
  ~TSecretArray() { Wipe(); }

  void Wipe() noexcept { SecureZero(this->data(), kSize * sizeof(T)); }
};

}  // namespace tazmir
