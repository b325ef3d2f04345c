/*
 * Builds and takes apart the blocks that RSA works on. PKCS #1 v1.5 signing and encryption share
 * one layout routine and differ in the type byte and the filler. There are two ways back: a search
 * for the separator that stops at the first mismatch, and a masked copy that runs to the end. PSS
 * signing and verification share one encoder, so verifying means reading the salt, encoding again
 * and comparing.
 */
#include "security/keys/rsa_padding.h"

#include <algorithm>
#include <array>

#include "security/asn1/der.h"
#include "security/crypto/bigint/limbs.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/registry/cipher_factory.h"

namespace tazmir {
namespace {

// A block of PKCS #1 v1.5 is 00, its type, eight or more bytes that are not zero, 00, the message.
constexpr uint8_t kSignatureBlock = 1;
constexpr uint8_t kEncryptionBlock = 2;
constexpr size_t kPaddingStart = 2;
constexpr size_t kMinOverhead = 11;

constexpr uint8_t kPssSeparator = 0x01;
constexpr uint8_t kPssTrailer = 0xBC;

TBytes DigestInfo(ByteView digest, TVxHashAlgorithm hash) {
  const TBytes algorithm = DerSequence(
      {DerObjectIdentifier(CipherFactory::HashAlgorithmToOid(hash)), DerEncode(DerTag::kNull, {})});
  return DerSequence({algorithm, DerEncode(DerTag::kOctetString, digest)});
}

// Lays `message` into a zeroed block and returns the room for the padding.
ByteSpan Frame(uint8_t type, ByteView message, ByteSpan block) {
  // Byte 0 and the separator are not written, so the block must come in zeroed. With 256 bytes and
  // a message of 51, the padding is bytes 2 to 203, byte 204 stays zero and the message starts at
  // 205.
  block[1] = type;
  std::ranges::copy(message, block.last(message.size()).begin());
  return block.first(block.size() - message.size() - 1).subspan(kPaddingStart);
}

}  // namespace

std::optional<TBytes> PadForSigning(ByteView digest, TVxHashAlgorithm hash, size_t block_size) {
  const TBytes message =
      hash == TVxHashAlgorithm::haNone ? ToBytes(digest) : DigestInfo(digest, hash);
  if (message.size() + kMinOverhead > block_size) return std::nullopt;
  TBytes block(block_size);
  std::ranges::fill(Frame(kSignatureBlock, message, block), 0xFF);
  return block;
}

std::optional<TSecureBytes> PadForEncryption(ByteView message, size_t block_size) {
  if (message.size() + kMinOverhead > block_size) return std::nullopt;
  TSecureBytes block(block_size);
  const ByteSpan padding = Frame(kEncryptionBlock, message, block);
  DefaultRandom().GetBytes(padding);
  // A zero in the padding would be taken for the separator, so each one is drawn again until it is
  // not zero.
  for (uint8_t& byte : padding)
    while (byte == 0) DefaultRandom().GetBytes({&byte, 1});
  return block;
}

std::optional<ByteView> Unpad(ByteView block) {
  if (block.size() < kMinOverhead || block[0] != 0 || block[1] != kEncryptionBlock)
    return std::nullopt;
  const auto separator = std::find(block.begin() + kPaddingStart, block.end(), 0);
  if (separator == block.end()) return std::nullopt;
  const ByteView message(separator + 1, block.end());
  // A separator at index 9 of 256 leaves 246 bytes, and 246 + 11 is over 256, so seven bytes of
  // padding are refused. Index 10 is the first that passes.
  if (message.size() + kMinOverhead > block.size()) return std::nullopt;
  return message;
}

void UnpadOrKeep(ByteView block, ByteSpan message) {
  if (message.size() + kMinOverhead > block.size()) return;
  // The place of the separator follows from the length the caller expects. Searching for it would
  // make the time depend on the content.
  const size_t separator = block.size() - message.size() - 1;
  LimbMask good = MaskIfZero(Limb{block[0]}) & MaskIfEqual(block[1], kEncryptionBlock) &
                  MaskIfZero(Limb{block[separator]});
  for (size_t i = kPaddingStart; i < separator; ++i) good &= ~MaskIfZero(Limb{block[i]});
  // With `good` all ones the two XORs leave the block's byte, and with zero the caller's.
  for (size_t i = 0; i < message.size(); ++i)
    message[i] ^= static_cast<uint8_t>((message[i] ^ block[separator + 1 + i]) & good);
}

TPssEncoding::TPssEncoding(TVxHashAlgorithm hash, const TVxPSSParameters& parameters,
                           size_t modulus_bits)
    : hash_(hash),
      hash_size_(CipherFactory::HashSize(hash)),
      mask_hash_(parameters.MaskHash.value_or(hash)),
      salt_length_(parameters.SaltLength.value_or(hash_size_)),
      modulus_bits_(modulus_bits) {}

bool TPssEncoding::IsPossible() const {
  // The first comparison keeps a huge salt length from wrapping the sum in the second.
  return hash_ != TVxHashAlgorithm::haNone && mask_hash_ != TVxHashAlgorithm::haNone &&
         salt_length_ < EncodedSize() && salt_length_ + hash_size_ + 2 <= EncodedSize();
}

TBytes TPssEncoding::Encode(ByteView digest) const {
  TBytes salt(salt_length_);
  DefaultRandom().GetBytes(salt);
  return EncodeWithSalt(digest, salt);
}

// Only the salt is read from the block. All the rest is checked by encoding it again.
bool TPssEncoding::Verify(ByteView digest, ByteView block) const {
  const ByteView encoded = block.last(EncodedSize());
  TBytes data = ToBytes(encoded.first(encoded.size() - hash_size_ - 1));
  // Masking is an XOR, so a second pass undoes it. With 2048 bits and a hash of 32 bytes, the data
  // is the first 223 of 256 bytes. The salt cannot reach data[0], whose top bits the encoder
  // clears, because IsPossible leaves room for the separator.
  Mask(encoded.subspan(data.size(), hash_size_), data);
  return std::ranges::equal(block, EncodeWithSalt(digest, ByteView(data).last(salt_length_)));
}

// The encoding is mask(00 ... 00 01 salt), the salted hash and the trailer.
TBytes TPssEncoding::EncodeWithSalt(ByteView digest, ByteView salt) const {
  const auto hash = CipherFactory::CreateHash(hash_);
  hash->TransformBlock(std::array<uint8_t, 8>{});
  hash->TransformBlock(digest);
  const TDigest salted_hash = hash->ComputeHash(salt);

  TBytes block((modulus_bits_ + 7) / 8);
  const ByteSpan encoded = ByteSpan(block).last(EncodedSize());
  const ByteSpan data = encoded.first(encoded.size() - hash_size_ - 1);
  data[data.size() - salt.size() - 1] = kPssSeparator;
  std::ranges::copy(salt, data.last(salt.size()).begin());
  Mask(salted_hash, data);
  // Keeps the number below the modulus. With 2048 bits the shift is 1 and the mask 0x7F; with 2049
  // the shift is 0 and the block has a zero byte ahead of `encoded`. Mask could set these bits
  // again, so it runs first.
  data[0] &= 0xFF >> (8 * encoded.size() - (modulus_bits_ - 1));
  std::ranges::copy(salted_hash, encoded.subspan(data.size()).begin());
  encoded.back() = kPssTrailer;
  return block;
}

void TPssEncoding::Mask(ByteView seed, ByteSpan data) const {
  const auto hash = CipherFactory::CreateHash(mask_hash_);
  // 223 bytes with a hash of 32 take seven rounds, and the last uses 31 bytes.
  for (uint32_t counter = 0; !data.empty(); ++counter) {
    std::array<uint8_t, sizeof counter> counter_bytes;
    PutBigEndian32(counter, counter_bytes);
    hash->TransformBlock(seed);
    const ByteSpan piece = data.first(std::min(data.size(), hash->HashSize()));
    XorBuffer(piece, hash->ComputeHash(counter_bytes));
    data = data.subspan(piece.size());
  }
}

}  // namespace tazmir
