#pragma once

#include <memory>

#include "runtime/bytes.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

enum class TVxHashAlgorithm {
  haNone,
  haSHA1,
  haSHA2_256,
  haSHA2_512,
  haSHA2_224,
  haSHA2_384,
  haMD5,
  haMD4,
  haMD2,
};

// A digest or MAC. It needs no heap, wipes itself, and converts to ByteView.
class TDigest {
 public:
  static constexpr size_t kMaxSize = 64;

  TDigest() = default;
  explicit TDigest(ByteView bytes) { Append(bytes); }

  void Append(ByteView bytes);

  [[nodiscard]] const uint8_t* data() const { return bytes_.data(); }
  [[nodiscard]] size_t size() const { return size_; }
  [[nodiscard]] const uint8_t* begin() const { return data(); }
  [[nodiscard]] const uint8_t* end() const { return data() + size_; }
  [[nodiscard]] uint8_t operator[](size_t index) const { return bytes_[index]; }

 private:
  TSecretArray<uint8_t, kMaxSize> bytes_;
  size_t size_ = 0;
};

// The base of every digest and MAC. A new object is ready for its first message:
//
//   const TDigest digest = THash_SHA2_256().ComputeHash(message);
//
//   THash_SHA2_512 hash;
//   hash.TransformBlock(head);
//   const TDigest digest = hash.ComputeHash(tail);  // Of head and tail.
//
// Objects are cheap, can be copied in the middle of a message, and wipe themselves. Not
// thread-safe.
class THashAlgorithm {
 public:
  virtual ~THashAlgorithm() = default;

  // In bytes.
  [[nodiscard]] virtual size_t HashSize() const = 0;
  [[nodiscard]] virtual size_t BlockSize() const = 0;

  // A copy that goes on from the bytes fed so far.
  [[nodiscard]] virtual std::unique_ptr<THashAlgorithm> Clone() const = 0;

  // Takes over the state of `source`, which must be of the same class. Cheaper than Clone().
  virtual void Assign(const THashAlgorithm& source) = 0;

  // Starts a new message.
  virtual void Initialize() = 0;

  void TransformBlock(ByteView data) { HashCore(data); }

  // Also copies `input` to the start of `output`, which may overlap it. Returns the count.
  size_t TransformBlockTo(ByteView input, ByteSpan output);

  // Feeds `data` and finishes the message. The object is then spent until Initialize().
  TDigest TransformFinalBlock(ByteView data = {});

  // TransformFinalBlock, then Initialize: bytes fed earlier are the start of the message.
  [[nodiscard]] TDigest ComputeHash(ByteView data = {});

  // The digest of the last finished message.
  [[nodiscard]] const TDigest& HashValue() const { return hash_value_; }

 protected:
  THashAlgorithm() = default;
  THashAlgorithm(const THashAlgorithm&) = default;
  THashAlgorithm& operator=(const THashAlgorithm&) = default;

  virtual void HashCore(ByteView data) = 0;
  virtual TDigest HashFinal() = 0;

 private:
  TDigest hash_value_;
};

// What a hash class derives from to get Clone() and Assign() out of its own copy operations.
template <class Self, class Base = THashAlgorithm>
class TCopyableHash : public Base {
 public:
  using Base::Base;

  [[nodiscard]] std::unique_ptr<THashAlgorithm> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  void Assign(const THashAlgorithm& source) override {
    static_cast<Self&>(*this) = dynamic_cast<const Self&>(source);
  }
};

// A hash class as a value, such as NewHash<THash_SHA1>.
using THashAlgorithmClass = std::unique_ptr<THashAlgorithm> (*)();

template <class Hash>
[[nodiscard]] std::unique_ptr<THashAlgorithm> NewHash() {
  return std::make_unique<Hash>();
}

}  // namespace tazmir
