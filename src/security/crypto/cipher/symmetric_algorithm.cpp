/*
 * Drives a block transform through ECB, CBC, CTR and GCM, working in place on the destination
 * buffer. EncryptBuffer and DecryptBuffer first let Stage check the call and copy the source, then
 * branch on the mode. CBC carries its state in feedback_, while CTR and GCM step the counter in
 * iv_. SetKey clears both registers, so an IV set before the key is lost. For GCM, Authenticate
 * runs the associated data, the cipher text and their sizes through the hooks that a cipher with
 * an authenticator overrides.
 */
#include "security/crypto/cipher/symmetric_algorithm.h"

#include "runtime/exception.h"
#include "runtime/format.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/random.h"

namespace tazmir {
namespace {

using enum TCipherMode;

// The modes hand a cipher this much at a time where blocks are independent, so that it can overlap
// their rounds. A multiple of every block size.
constexpr size_t kBatchSize = 256;

// Removes up to `count` bytes from the front of `data` and returns them.
ByteSpan TakeFront(ByteSpan& data, size_t count) {
  const ByteSpan front = data.first(std::min(count, data.size()));
  data = data.subspan(front.size());
  return front;
}

// Adds 1 to a big-endian number, modulo its width.
void Increment(ByteSpan number) {
  // Goes on to the next higher byte only while a byte wraps to 0: 00 FF becomes 01 00.
  for (auto byte = number.rbegin(); byte != number.rend(); ++byte) {
    if (++*byte != 0) break;
  }
}

TSecureBytes RandomBytes(size_t count) {
  TSecureBytes bytes(count);
  DefaultRandom().GetBytes(bytes);
  return bytes;
}

}  // namespace

TSymmetricAlgorithm::TSymmetricAlgorithm(const TCipherInfo& info)
    : info_(info), key_size_(info.key_sizes.MaxSize / 8) {}

bool TSymmetricAlgorithm::IsLegalKeySize(size_t bits) const {
  const auto [min, max, skip] = info_.key_sizes;
  // The minimum is tested on its own because SkipSize may be 0, as for DES with {64, 64, 0}. No
  // length is then both above the minimum and within the maximum, so the division by zero is not
  // reached.
  return bits == min || (bits > min && bits <= max && (bits - min) % skip == 0);
}

void TSymmetricAlgorithm::SetMode(TCipherMode mode) {
  if (mode == cmGCM && !info_.has_authenticator) {
    throw Exception("GCM supports only symmetric block ciphers whose block size is 128 bits");
  }
  mode_ = mode;
}

void TSymmetricAlgorithm::SetKey(ByteView key) {
  // The old key goes before the new one is checked, and MarkKeyed comes last, so an exception on
  // the way leaves the object unusable until a key is accepted.
  ClearState();
  key_size_ = key.size();
  if (!IsLegalKeySize(8 * key.size())) {
    throw Exception(
        Format("Length from Encryption key is invalid.\r\nKeysize for %s must be %d-%d bytes",
               info_.class_name, info_.key_sizes.MinSize / 8, info_.key_sizes.MaxSize / 8));
  }
  InitKey(key);
  MarkKeyed();
}

void TSymmetricAlgorithm::GenerateKey() { SetKey(RandomBytes(key_size_)); }

void TSymmetricAlgorithm::SetIV(ByteView iv) {
  // A cipher that takes any length, such as RC4, can do without an IV; for the others an empty one
  // is an error.
  if (iv.empty() && GetInputBlockSize() == 1) return;
  if (iv.empty() || iv.size() > BlockSize()) RaiseInvalidIV();
  CopyBytes(iv, iv_.data());
  feedback_ = iv_;
}

void TSymmetricAlgorithm::SetIVBytes(ByteView iv) {
  if (!iv.empty()) SetIV(iv);
}

// Fills a whole block. For AES in cmGCM that is 16 bytes, not 12, so its SetIV derives the counter
// block by hashing.
void TSymmetricAlgorithm::GenerateIV() { SetIV(RandomBytes(BlockSize())); }

void TSymmetricAlgorithm::IncrementCounter() { Increment(IV().subspan(1)); }

void TSymmetricAlgorithm::IncrementNonce() { Increment(CheckedSubspan(IV(), 4, 8)); }

void TSymmetricAlgorithm::Reset() { feedback_ = iv_; }

void TSymmetricAlgorithm::ClearVectors() {
  iv_.Wipe();
  feedback_.Wipe();
  tag_ = {};
}

void TSymmetricAlgorithm::ClearState() {
  has_key_ = false;
  ClearVectors();
  WipeKey();
}

void TSymmetricAlgorithm::EncryptAndReset(ByteSpan data) {
  EncryptInPlace(data);
  Reset();
}

ByteSpan TSymmetricAlgorithm::Stage(ByteView source, ByteSpan dest) const {
  RequireKey();
  // CBC needs no length check, because TransformCbcTail takes what is left after the whole blocks.
  if ((mode_ == cmECB || mode_ == cmCBC) && !info_.is_invertible) RaiseGcmModeRequired();
  if (mode_ == cmECB && source.size() % GetInputBlockSize() != 0) {
    throw Exception("Invalid input arguments");
  }
  const ByteSpan data = CheckedSubspan(dest, 0, source.size());
  if (data.data() != source.data()) CopyBytes(source, data.data());
  return data;
}

void TSymmetricAlgorithm::EncryptBuffer(ByteView source, ByteSpan dest) {
  const ByteSpan data = Stage(source, dest);
  switch (mode_) {
    case cmECB:
      return EncryptBlocks(data);
    case cmCBC:
      return EncryptCbc(data);
    case cmCTR:
      return ApplyKeystream(data);
    case cmGCM:
      GcmStart();
      ApplyKeystream(data);
      // The tag covers the cipher text, so it is computed after the keystream has been applied.
      tag_ = Authenticate(data);
  }
}

void TSymmetricAlgorithm::DecryptBuffer(ByteView source, ByteSpan dest) {
  const ByteSpan data = Stage(source, dest);
  switch (mode_) {
    case cmECB:
      return DecryptBlocks(data);
    case cmCBC:
      return DecryptCbc(data);
    case cmCTR:
      return ApplyKeystream(data);
    case cmGCM:
      GcmStart();
      // Has to come before ApplyKeystream, which overwrites the cipher text in the same buffer.
      tag_ = Authenticate(data);
      ApplyKeystream(data);
      // A missing expected tag counts as a mismatch.
      if (!expected_tag_ || ConstantTimeCompare(tag_, *expected_tag_) != 0) {
        throw Exception("Encrypted data is corrupt");
      }
  }
}

void TSymmetricAlgorithm::EncryptCbc(ByteSpan data) {
  // One block at a time, because each input depends on the cipher text of the block before.
  while (data.size() >= BlockSize()) {
    const ByteSpan block = TakeFront(data, BlockSize());
    XorBuffer(block, feedback_);
    EncryptBlocks(block);
    CopyBytes(block, feedback_.data());
  }
  TransformCbcTail(data);
}

void TSymmetricAlgorithm::DecryptCbc(ByteSpan data) {
  const size_t block_size = BlockSize();
  ByteSpan blocks = TakeFront(data, data.size() - data.size() % block_size);
  std::array<uint8_t, kMaxBlockSize + kBatchSize> previous;  // The cipher text, one block behind.
  while (!blocks.empty()) {
    const ByteSpan batch = TakeFront(blocks, kBatchSize);
    // Decryption overwrites the cipher text, so all that the chain needs is saved first. With
    // 16-byte blocks, the first 16 bytes of `previous` are the old register and the batch follows,
    // so block 1 of the batch is XORed with cipher block 0.
    CopyBytes(ByteView(feedback_).first(block_size), previous.data());
    CopyBytes(batch, &previous[block_size]);
    CopyBytes(batch.last(block_size), feedback_.data());
    DecryptBlocks(batch);
    XorBuffer(batch, previous);
  }
  TransformCbcTail(data);
}

void TSymmetricAlgorithm::TransformCbcTail(ByteSpan tail) {
  if (tail.empty()) return;
  // Used in both directions, as the tail is only XORed with a mask. Of 20 bytes under a 16-byte
  // block, the last 4 are XORed with the encrypted cipher text of the first block.
  Register mask = feedback_;
  // A stream cipher spends only as much keystream as the tail is long.
  EncryptBlocks(ByteSpan(mask).first(std::max(tail.size(), GetInputBlockSize())));
  XorBuffer(tail, mask);
  // Moves the chain on, so a further call does not start from the same register. Where the mask
  // was not encrypted it still equals the register, and those bytes become zero.
  XorBuffer(feedback_, mask);
}

void TSymmetricAlgorithm::ApplyKeystream(ByteSpan data) {
  TSecretArray<uint8_t, kBatchSize> keystream;
  while (!data.empty()) {
    const ByteSpan batch = TakeFront(data, kBatchSize);
    size_t size = 0;
    // Rounds up to whole blocks: 40 bytes with a 16-byte block take three counter values and 48
    // bytes of keystream, the last 8 unused. Since the block size divides kBatchSize, the array is
    // never overrun.
    for (; size < batch.size(); size += BlockSize()) {
      CopyBytes(IV(), &keystream[size]);
      IncrementCounter();
    }
    EncryptBlocks(ByteSpan(keystream).first(size));
    XorBuffer(batch, keystream);
  }
}

void TSymmetricAlgorithm::SetAssociatedData(ByteView data) {
  associated_data_.assign(data.begin(), data.end());
}

void TSymmetricAlgorithm::SetExpectedTag(ByteView tag) {
  // Cleared first, so that a tag of the wrong length does not leave the previous one in force.
  expected_tag_.reset();
  if (tag.size() == tag_.size()) expected_tag_ = LoadUnaligned<TAuthenticationTag>(tag.data());
}

TAuthenticationTag TSymmetricAlgorithm::GetTag() const {
  if (mode_ != cmGCM) RaiseGcmModeRequired();
  return tag_;
}

TAuthenticationTag TSymmetricAlgorithm::ComputeTag(ByteView ciphertext) {
  RequireKey();
  // Does not look at the mode. A cipher without an authenticator ends here, in the GcmStart that
  // throws.
  GcmStart();
  tag_ = Authenticate(ciphertext);
  return tag_;
}

TAuthenticationTag TSymmetricAlgorithm::Authenticate(ByteView ciphertext) {
  // Each call is zero-filled by itself, so the cipher text starts on a new block: 20 bytes and 5
  // bytes are absorbed as 32 and 16. The sizes passed to GcmFinish tell the padding from data.
  GcmUpdate(associated_data_);
  GcmUpdate(ciphertext);
  return GcmFinish(associated_data_.size(), ciphertext.size());
}

void TSymmetricAlgorithm::GcmStart() { RaiseGcmModeRequired(); }
void TSymmetricAlgorithm::GcmUpdate(ByteView) { RaiseGcmModeRequired(); }
TAuthenticationTag TSymmetricAlgorithm::GcmFinish(uint64_t, uint64_t) { RaiseGcmModeRequired(); }

void TSymmetricAlgorithm::RequireKey() const {
  if (!has_key_) throw Exception(Format("%s is not initialized. Set Key first", info_.class_name));
}

void TSymmetricAlgorithm::RaiseInvalidIV() { throw Exception("Invalid Initialization Vector"); }
void TSymmetricAlgorithm::RaiseGcmModeRequired() { throw Exception("GCM mode must be used"); }

}  // namespace tazmir
