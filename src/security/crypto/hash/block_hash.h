#pragma once

#include <bit>

#include "security/crypto/hash/block_buffer.h"
#include "security/crypto/hash/hash_algorithm.h"

namespace tazmir {

// The Merkle-Damgård construction of MD4, MD5, SHA-1 and SHA-2: blocks of sixteen words, padded
// with a one bit, zeros and the message length in two words. `Function` supplies
//
//   State       an array of the chaining words,
//   kStart      their first values,
//   kByteOrder  how words are read and written,
//   kHashSize   the bytes of the state that make the digest,
//   Compress    the compression function over any number of whole blocks.
template <class Function>
class TBlockHash final : public TCopyableHash<TBlockHash<Function>> {
  using State = typename Function::State;
  using Word = typename State::value_type;

 public:
  static constexpr size_t kHashSize = Function::kHashSize;
  static constexpr size_t kBlockSize = 16 * sizeof(Word);

  [[nodiscard]] size_t HashSize() const override { return kHashSize; }
  [[nodiscard]] size_t BlockSize() const override { return kBlockSize; }

  void Initialize() override {
    state_ = Function::kStart;
    buffer_ = {};
  }

 private:
  static constexpr size_t kLengthSize = 2 * sizeof(Word);

  template <class T>
  static T InByteOrder(T value) {
    return Function::kByteOrder == std::endian::native ? value : ByteSwap(value);
  }

  void HashCore(ByteView data) override {
    buffer_.Feed(data, [this](ByteView blocks) { Function::Compress(state_, blocks); });
  }

  TDigest HashFinal() override {
    const size_t room = kBlockSize - buffer_.TailSize();
    const size_t size = room > kLengthSize ? room : room + kBlockSize;
    std::array<uint8_t, kBlockSize + kLengthSize> padding = {0x80};
    StoreUnaligned(&padding[size - sizeof(uint64_t)], InByteOrder(buffer_.Count() * 8));
    HashCore(ByteView(padding).first(size));

    for (Word& word : state_) word = InByteOrder(word);
    return TDigest(ByteView(reinterpret_cast<const uint8_t*>(state_.data()), kHashSize));
  }

  TSecretArray<Word, std::tuple_size_v<State>> state_ = Function::kStart;
  TBlockBuffer<kBlockSize> buffer_;
};

}  // namespace tazmir
