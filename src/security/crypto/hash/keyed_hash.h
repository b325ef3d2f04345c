// What a MAC that is built on another hash is made of.
#pragma once

#include <typeinfo>

#include "security/crypto/hash/hash_algorithm.h"

namespace tazmir {

class TKeyedHashAlgorithm : public THashAlgorithm {
 public:
  [[nodiscard]] ByteView Key() const { return key_; }

 protected:
  explicit TKeyedHashAlgorithm(ByteView key) : key_(key.begin(), key.end()) {}

 private:
  TSecureBytes key_;
};

// A hash of any class, held as a value: copying this copies the hash in its present state.
class TAnyHash {
 public:
  explicit TAnyHash(std::unique_ptr<THashAlgorithm> hash) : hash_(std::move(hash)) {}
  TAnyHash(const TAnyHash& other) : hash_(other->Clone()) {}

  // Allocates nothing when the class stays the same.
  TAnyHash& operator=(const TAnyHash& other) {
    const THashAlgorithm& source = *other.hash_;
    THashAlgorithm& target = *hash_;
    if (typeid(source) == typeid(target)) {
      target.Assign(source);
    } else {
      hash_ = source.Clone();
    }
    return *this;
  }

  THashAlgorithm* operator->() { return hash_.get(); }
  const THashAlgorithm* operator->() const { return hash_.get(); }

 private:
  std::unique_ptr<THashAlgorithm> hash_;
};

}  // namespace tazmir
