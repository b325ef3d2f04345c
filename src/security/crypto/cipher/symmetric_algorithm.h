#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "runtime/bytes.h"
#include "security/crypto/bytes/secret_array.h"

namespace tazmir {

// cmGCM is the authenticated mode of both AES and ChaCha20-Poly1305.
enum class TCipherMode { cmECB, cmCBC, cmCTR, cmGCM };

// For callers, who pad their data themselves: no cipher adds or removes padding.
enum class TPaddingMode { pmNone, pmPKCS7, pmZeros };

// In bits.
struct TKeySizes {
  size_t MinSize;
  size_t MaxSize;
  size_t SkipSize;
};

struct TCipherInfo {
  std::string_view class_name;
  size_t block_size;
  TKeySizes key_sizes;
  bool has_authenticator = false;
  bool is_invertible = true;  // Without an inverse there is no cmECB and no cmCBC.
};

using TAuthenticationTag = std::array<uint8_t, 16>;

// The base of every cipher: the modes, their registers and the tag. A cipher adds its key schedule,
// its transform of a run of blocks and, for cmGCM, its authenticator.
//
// Call SetMode, SetKey and SetIV, the IV after the key. Then, by mode:
//
//   cmECB  Whole blocks only, except for RC4.
//   cmCBC  The default. The chain carries over between calls. A partial last block is XORed with
//          the encrypted chaining register, so the length never changes.
//   cmCTR  The counter carries over between calls; what a partial block leaves of its keystream is
//          dropped.
//   cmGCM  One call is one message, and the nonce does not advance: set a new one for every
//   message.
//          SetAssociatedData, then encrypt and GetTag, or SetExpectedTag and decrypt.
//
// Failures are plain Exceptions. The data paths allocate nothing, and keys are wiped. Not
// thread-safe.
class TSymmetricAlgorithm {
 public:
  static constexpr size_t kMaxBlockSize = 64;

  TSymmetricAlgorithm(const TSymmetricAlgorithm&) = delete;
  TSymmetricAlgorithm& operator=(const TSymmetricAlgorithm&) = delete;
  virtual ~TSymmetricAlgorithm() = default;

  [[nodiscard]] size_t BlockSize() const { return info_.block_size; }
  // 1 for a cipher that takes any length in cmECB.
  [[nodiscard]] virtual size_t GetInputBlockSize() const { return BlockSize(); }

  [[nodiscard]] const TKeySizes& LegalKeySizes() const { return info_.key_sizes; }
  [[nodiscard]] bool IsLegalKeySize(size_t bits) const;
  // The length in bytes of the last key given; at first the largest legal one.
  [[nodiscard]] size_t KeySize() const { return key_size_; }

  [[nodiscard]] TCipherMode GetMode() const { return mode_; }
  void SetMode(TCipherMode mode);

  // Also zeroes the IV. A refused key leaves the object without one.
  void SetKey(ByteView key);
  void GenerateKey();

  // An IV shorter than a block replaces only the start of the register.
  virtual void SetIV(ByteView iv);
  // SetIV, unless `iv` is empty.
  void SetIVBytes(ByteView iv);
  void GenerateIV();

  // Steps the IV register as a big-endian number. The carry never reaches byte 0.
  virtual void IncrementCounter();
  // Steps bytes 4 to 11 of the IV register: the invocation field of a 12-byte nonce.
  void IncrementNonce();

  // Restarts the CBC chain from the IV.
  virtual void Reset();
  // Zeroes the IV, the chain and the tag. ClearState forgets the key as well.
  virtual void ClearVectors();
  void ClearState();

  void EncryptInPlace(ByteSpan data) { EncryptBuffer(data, data); }
  void DecryptInPlace(ByteSpan data) { DecryptBuffer(data, data); }
  void EncryptAndReset(ByteSpan data);

  // Write source.size() bytes to the start of `dest`, which may overlap `source`. After a tag
  // mismatch, `dest` holds forged plain text that the caller must discard.
  void EncryptBuffer(ByteView source, ByteSpan dest);
  void DecryptBuffer(ByteView source, ByteSpan dest);

  // Both are copied, and hold until they are set again. A tag of other than 16 bytes never matches.
  void SetAssociatedData(ByteView data);
  void SetExpectedTag(ByteView tag);

  // The tag of the last message.
  [[nodiscard]] TAuthenticationTag GetTag() const;

  // Authenticates the associated data and `ciphertext`, in any mode. Leaves the counter at the
  // first data block, ready for a cmCTR pass over the same bytes.
  [[nodiscard]] TAuthenticationTag ComputeTag(ByteView ciphertext);

 protected:
  explicit TSymmetricAlgorithm(const TCipherInfo& info);

  [[noreturn]] static void RaiseInvalidIV();
  [[noreturn]] static void RaiseGcmModeRequired();
  void RequireKey() const;

  [[nodiscard]] bool HasKey() const { return has_key_; }
  void MarkKeyed() { has_key_ = true; }
  [[nodiscard]] ByteSpan IV() { return ByteSpan(iv_).first(BlockSize()); }

  // `key` has a legal length.
  virtual void InitKey(ByteView key) = 0;
  virtual void WipeKey() = 0;

  // `blocks` is a multiple of GetInputBlockSize() long.
  virtual void EncryptBlocks(ByteSpan blocks) = 0;
  virtual void DecryptBlocks(ByteSpan blocks) = 0;

  // XORs `data` with the keystream of the counter, which steps once for every block begun.
  virtual void ApplyKeystream(ByteSpan data);

  // The authenticator. GcmStart begins a message under the current nonce and sets the counter to
  // the first data block; GcmUpdate absorbs bytes, zero-filled to a multiple of 16.
  virtual void GcmStart();
  virtual void GcmUpdate(ByteView data);
  virtual TAuthenticationTag GcmFinish(uint64_t associated_size, uint64_t data_size);

 private:
  using Register = TSecretArray<uint8_t, kMaxBlockSize>;

  // Checks that the call can succeed, and only then copies `source` to where it is worked on.
  ByteSpan Stage(ByteView source, ByteSpan dest) const;

  void EncryptCbc(ByteSpan data);
  void DecryptCbc(ByteSpan data);
  void TransformCbcTail(ByteSpan tail);
  TAuthenticationTag Authenticate(ByteView ciphertext);

  const TCipherInfo info_;
  TCipherMode mode_ = TCipherMode::cmCBC;
  size_t key_size_;
  bool has_key_ = false;
  Register iv_;        // In cmCTR and cmGCM, the counter block.
  Register feedback_;  // In cmCBC, the last block of cipher text.
  TBytes associated_data_;
  TAuthenticationTag tag_ = {};
  std::optional<TAuthenticationTag> expected_tag_;
};

// A cipher class as a value, such as NewCipher<TCipher_Rijndael>.
using TSymmetricAlgorithmClass = std::unique_ptr<TSymmetricAlgorithm> (*)();

template <class Cipher>
[[nodiscard]] std::unique_ptr<TSymmetricAlgorithm> NewCipher() {
  return std::make_unique<Cipher>();
}

}  // namespace tazmir
