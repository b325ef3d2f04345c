/*
 * Wraps a shared cipher and one of its two buffer methods behind a common interface. A transform
 * adds no state of its own, so two transforms made from the same cipher both work on that cipher's
 * state, and calls through one affect the other.
 */
#include "security/crypto/cipher/crypto_transform.h"

namespace tazmir {
namespace {

// As a template argument the method is fixed at compile time, and each direction is a class of its
// own.
template <void (TSymmetricAlgorithm::*kDirection)(ByteView, ByteSpan)>
class TCipherTransform final : public ICryptoTransform {
 public:
  explicit TCipherTransform(std::shared_ptr<TSymmetricAlgorithm> cipher)
      : cipher_(std::move(cipher)) {}

  TSymmetricAlgorithm& Cipher() override { return *cipher_; }

  size_t TransformBlockTo(ByteView input, ByteSpan output) override {
    (Cipher().*kDirection)(input, output);
    return input.size();
  }

 private:
  std::shared_ptr<TSymmetricAlgorithm> cipher_;
};

}  // namespace

std::shared_ptr<ICryptoTransform> CreateEncryptor(std::shared_ptr<TSymmetricAlgorithm> cipher) {
  return std::make_shared<TCipherTransform<&TSymmetricAlgorithm::EncryptBuffer>>(std::move(cipher));
}

std::shared_ptr<ICryptoTransform> CreateDecryptor(std::shared_ptr<TSymmetricAlgorithm> cipher) {
  return std::make_shared<TCipherTransform<&TSymmetricAlgorithm::DecryptBuffer>>(std::move(cipher));
}

}  // namespace tazmir
