/*
 * Finishes and copies messages for every hash class, through its HashCore and HashFinal.
 */
#include "security/crypto/hash/hash_algorithm.h"

#include "runtime/exception.h"

namespace tazmir {

void TDigest::Append(ByteView bytes) {
  // size_ stays within kMaxSize, so the subtraction cannot wrap.
  TAZMIR_CHECK(bytes.size() <= kMaxSize - size_);
  CopyBytes(bytes, bytes_.data() + size_);
  size_ += bytes.size();
}

size_t THashAlgorithm::TransformBlockTo(ByteView input, ByteSpan output) {
  TAZMIR_CHECK(output.size() >= input.size());
  // Hashing comes first because the copy may overwrite an overlapping input.
  HashCore(input);
  CopyBytes(input, output.data());
  return input.size();
}

TDigest THashAlgorithm::TransformFinalBlock(ByteView data) {
  HashCore(data);
  hash_value_ = HashFinal();
  return hash_value_;
}

TDigest THashAlgorithm::ComputeHash(ByteView data) {
  TDigest digest = TransformFinalBlock(data);
  Initialize();
  return digest;
}

}  // namespace tazmir
