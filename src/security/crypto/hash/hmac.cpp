/*
 * Computes HMAC from two hashes that have already absorbed the padded key. Each message runs on a
 * copy of the inner one, and its digest then goes through a copy of the outer one.
 */
#include "security/crypto/hash/hmac.h"

#include "runtime/exception.h"
#include "security/crypto/bytes/byte_helpers.h"

namespace tazmir {
namespace {

std::unique_ptr<THashAlgorithm> StartWithKey(THashAlgorithmClass hash_class, ByteView key,
                                             uint8_t pad) {
  if (!hash_class) throw Exception("Invalid input arguments");
  std::unique_ptr<THashAlgorithm> hash = hash_class();
  TDigest shortened;
  if (key.size() > hash->BlockSize()) {
    // ComputeHash also resets the hash for the pad block. The key now views `shortened`, which
    // must therefore outlive the XorBuffer call.
    shortened = hash->ComputeHash(key);
    key = shortened;
  }
  TSecureBytes block(hash->BlockSize(), pad);
  XorBuffer(CheckedSubspan(ByteSpan(block), 0, key.size()), key);
  hash->TransformBlock(block);
  return hash;
}

}  // namespace

THMAC::THMAC(THashAlgorithmClass hash_class, ByteView key)
    : TCopyableHash(key),
      inner_start_(StartWithKey(hash_class, key, 0x36)),
      outer_start_(StartWithKey(hash_class, key, 0x5C)),
      running_(inner_start_) {}

TDigest THMAC::HashFinal() {
  const TDigest inner = running_->TransformFinalBlock();
  running_ = outer_start_;
  return running_->TransformFinalBlock(inner);
}

}  // namespace tazmir
