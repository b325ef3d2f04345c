/*
 * Runs one hash object twice for each MAC, first over the secret, the 0x36 pad and the data, then
 * over the secret, the 0x5C pad and the first digest.
 */
#include "security/tls/keys/ssl3_record_mac.h"

#include "security/base/error.h"
#include "security/crypto/hash/ssl3_handshake_mac.h"
#include "security/crypto/registry/cipher_factory.h"

namespace tazmir {

TSsl3RecordMAC::TSsl3RecordMAC(TVxHashAlgorithm algorithm, ByteView secret)
    : TCopyableHash(secret),
      pad_size_(Ssl3PadSize(algorithm, "TSsl3RecordMAC.Create")),
      hash_(CipherFactory::CreateHash(algorithm)) {
  if (secret.empty()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  Initialize();
}

void TSsl3RecordMAC::Initialize() { StartWithPad(0x36); }

TDigest TSsl3RecordMAC::HashFinal() {
  // The inner digest must be taken out first, because StartWithPad resets the hash that holds it.
  const TDigest inner = hash_->TransformFinalBlock();
  StartWithPad(0x5C);
  return hash_->TransformFinalBlock(inner);
}

void TSsl3RecordMAC::StartWithPad(uint8_t pad) {
  // Room for the longer pad, which is 48 bytes for MD5 and 40 for SHA-1.
  std::array<uint8_t, 48> padding;
  padding.fill(pad);
  hash_->Initialize();
  hash_->TransformBlock(Key());
  hash_->TransformBlock(ByteView(padding).first(pad_size_));
}

}  // namespace tazmir
