/*
 * Computes BLAKE2b, with or without a key. Initialize, SetHashSize and SetKey set up the chaining
 * state, HashCore compresses blocks as they fill, and HashFinal compresses the held block with the
 * last-block mark. HashFinal leaves the state changed, so Initialize has to run before the next
 * message.
 */
#include "security/crypto/hash/blake2b.h"

#include <algorithm>
#include <bit>

#include "runtime/exception.h"
#include "security/crypto/hash/constants.h"

namespace tazmir {
namespace {

// The order in which each round reads the sixteen message words, one hexadecimal digit for each.
constexpr uint64_t kWordOrders[] = {0x0123456789ABCDEF, 0xEA489FD61C02B753, 0xB8C052FDAE367194,
                                    0x7931DCBE265A40F8, 0x905724AFE1BC683D, 0x2C6A0B834D75FE19,
                                    0xC51FED4A0763928B, 0xDB7EC13950F4862A, 0x6FE9B308C2D714A5,
                                    0xA2847615FB9E3CD0};

inline void Mix(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t& d, uint64_t x, uint64_t y) {
  // Each line uses what the one before has just changed, so the order is fixed. The two halves
  // differ in the message word and the rotations.
  a += b + x, d = std::rotr(d ^ a, 32);
  c += d, b = std::rotr(b ^ c, 24);
  a += b + y, d = std::rotr(d ^ a, 16);
  c += d, b = std::rotr(b ^ c, 63);
}

void CheckSize(bool is_valid) {
  if (!is_valid) throw Exception("Invalid input arguments");
}

}  // namespace

void THash_Blake2b::Initialize() {
  constexpr uint64_t kSequentialMode = 0x01010000;  // Fan-out 1, depth 1.
  std::copy_n(kPrimeSquareRoots.begin(), state_.size(), state_.begin());
  // The digest size is part of the starting state, so a shorter digest is not a prefix of a longer
  // one. For 64 bytes the mask is 0x01010040.
  state_[0] ^= kSequentialMode | hash_size_;
  compressed_ = 0;
  block_.Wipe();
  held_ = 0;
}

void THash_Blake2b::SetHashSize(size_t size) {
  CheckSize(size >= 1 && size <= kMaxSize);
  hash_size_ = size;
  Initialize();
}

void THash_Blake2b::SetKey(ByteView key) {
  CheckSize(key.size() <= kMaxSize);
  if (key.empty()) return;
  Initialize();
  state_[0] ^= key.size() << 8;
  CopyBytes(key, block_.data());
  // The key, followed by the zeros that Initialize left, counts as a full first block. It is held
  // and not compressed, since with an empty message it is also the last.
  held_ = kBlockSize;
}

void THash_Blake2b::HashCore(ByteView data) {
  // A block that is exactly full stays: 100 bytes held and 28 new ones wait, while a 29th forces a
  // compression.
  if (held_ != 0 && held_ + data.size() > kBlockSize) {
    const size_t missing = kBlockSize - held_;
    CopyBytes(data.first(missing), block_.data() + held_);
    Compress(block_.data(), kBlockSize, false);
    data = data.subspan(missing);
    held_ = 0;
  }
  for (; data.size() > kBlockSize; data = data.subspan(kBlockSize)) {
    Compress(data.data(), kBlockSize, false);
  }
  CopyBytes(data, block_.data() + held_);
  held_ += data.size();
}

TDigest THash_Blake2b::HashFinal() {
  std::fill(block_.begin() + held_, block_.end(), 0);
  Compress(block_.data(), held_, true);
  return TDigest(ByteView(reinterpret_cast<const uint8_t*>(state_.data()), hash_size_));
}

void THash_Blake2b::Compress(const uint8_t* block, size_t size, bool is_last) {
  // Comes before the rounds because the counter includes the current block. Padding zeros are not
  // counted, but a key block counts as 128.
  compressed_ += size;
  std::array<uint64_t, 16> v;
  std::ranges::copy(state_, v.begin());
  std::copy_n(kPrimeSquareRoots.begin(), 8, v.begin() + 8);
  v[12] ^= compressed_;
  if (is_last) v[14] = ~v[14];

  for (size_t round = 0; round < 12; ++round) {
    const auto m = [block, order = kWordOrders[round % 10]](int i) {
      // The leftmost digit is word 0. In round 1 the order starts with E, so m(0) is word 14, at
      // byte 112.
      return LoadLittleEndian<uint64_t>(block + 8 * (order >> (60 - 4 * i) & 15));
    };
    Mix(v[0], v[4], v[8], v[12], m(0), m(1));
    Mix(v[1], v[5], v[9], v[13], m(2), m(3));
    Mix(v[2], v[6], v[10], v[14], m(4), m(5));
    Mix(v[3], v[7], v[11], v[15], m(6), m(7));
    // The four calls above mix columns and these four mix diagonals, which spreads each column's
    // changes to the others.
    Mix(v[0], v[5], v[10], v[15], m(8), m(9));
    Mix(v[1], v[6], v[11], v[12], m(10), m(11));
    Mix(v[2], v[7], v[8], v[13], m(12), m(13));
    Mix(v[3], v[4], v[9], v[14], m(14), m(15));
  }
  for (size_t i = 0; i < state_.size(); ++i) state_[i] ^= v[i] ^ v[i + 8];
}

}  // namespace tazmir
