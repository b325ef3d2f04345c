// The blocks that RSA signs and encrypts (RFC 8017, sections 7.2 and 9).
#pragma once

#include <optional>

#include "runtime/secure_bytes.h"
#include "security/keys/padding_mode.h"

namespace tazmir {

// Block type 1, around a DigestInfo or, with haNone, the bare digest. Nothing if it does not fit.
[[nodiscard]] std::optional<TBytes> PadForSigning(ByteView digest, TVxHashAlgorithm hash,
                                                  size_t block_size);

// Block type 2. Nothing if the message does not fit.
[[nodiscard]] std::optional<TSecureBytes> PadForEncryption(ByteView message, size_t block_size);

// The message of a block of type 2, if it is one. Its time depends on the block.
[[nodiscard]] std::optional<ByteView> Unpad(ByteView block);

// Overwrites `message` if `block` is of type 2 and holds that many bytes, in constant time.
void UnpadOrKeep(ByteView block, ByteSpan message);

// EMSA-PSS with MGF1, for one size of modulus. Blocks are as long as the modulus.
class TPssEncoding {
 public:
  TPssEncoding(TVxHashAlgorithm hash, const TVxPSSParameters& parameters, size_t modulus_bits);

  [[nodiscard]] TVxHashAlgorithm MaskHash() const { return mask_hash_; }
  [[nodiscard]] size_t SaltLength() const { return salt_length_; }

  // Whether both hashes are real ones and the modulus has room. The operations below need that.
  [[nodiscard]] bool IsPossible() const;

  [[nodiscard]] TBytes Encode(ByteView digest) const;
  [[nodiscard]] bool Verify(ByteView digest, ByteView block) const;

 private:
  [[nodiscard]] TBytes EncodeWithSalt(ByteView digest, ByteView salt) const;
  [[nodiscard]] size_t EncodedSize() const { return (modulus_bits_ - 1 + 7) / 8; }
  void Mask(ByteView seed, ByteSpan data) const;

  TVxHashAlgorithm hash_;
  size_t hash_size_;
  TVxHashAlgorithm mask_hash_;
  size_t salt_length_;
  size_t modulus_bits_;
};

}  // namespace tazmir
