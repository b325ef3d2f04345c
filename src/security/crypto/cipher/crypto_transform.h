#pragma once

#include <memory>

#include "security/crypto/cipher/symmetric_algorithm.h"

namespace tazmir {

// A cipher bound to one direction, for code that treats encrypting and decrypting alike.
class ICryptoTransform {
 public:
  virtual ~ICryptoTransform() = default;

  // For the IV, the mode and the tags.
  [[nodiscard]] virtual TSymmetricAlgorithm& Cipher() = 0;

  // Writes to the start of `output`, which may overlap `input`. Returns the count.
  virtual size_t TransformBlockTo(ByteView input, ByteSpan output) = 0;

  void TransformBlock(ByteSpan data) { TransformBlockTo(data, data); }

  // No mode has anything to finish or pad, so further calls may follow.
  void TransformFinalBlock(ByteSpan data) { TransformBlock(data); }
};

// The transform keeps `cipher` alive.
[[nodiscard]] std::shared_ptr<ICryptoTransform> CreateEncryptor(
    std::shared_ptr<TSymmetricAlgorithm> cipher);
[[nodiscard]] std::shared_ptr<ICryptoTransform> CreateDecryptor(
    std::shared_ptr<TSymmetricAlgorithm> cipher);

}  // namespace tazmir
