/*
 * Computes the nested SSL 3.0 MAC with one hash object that starts as a copy of the handshake
 * hash. HashFinal closes the inner message with the secret and the 0x36 pad, then uses the same
 * object for the outer message.
 */
#include "security/crypto/hash/ssl3_handshake_mac.h"

#include "runtime/utility.h"
#include "security/base/error.h"

namespace tazmir {

size_t Ssl3PadSize(TVxHashAlgorithm algorithm, std::string_view caller) {
  if (algorithm == TVxHashAlgorithm::haMD5) return 48;
  if (algorithm == TVxHashAlgorithm::haSHA1) return 40;
  throw Exception(Format("Internal error in %s.\r\nInvalid %s: %d", caller, "HashAlg",
                         ToUnderlying(algorithm)));
}

TSsl3HandshakeMac::TSsl3HandshakeMac(TVxHashAlgorithm algorithm, const THashAlgorithm& messages,
                                     ByteView master_secret)
    : TCopyableHash(master_secret),
      hash_(messages.Clone()),
      pad_size_(Ssl3PadSize(algorithm, "TSsl3HandshakeMac.Create")) {
  if (master_secret.empty()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
}

TDigest TSsl3HandshakeMac::HashFinal() {
  FeedSecretAndPad(0x36);
  // Ends the inner message. The object has to be back at its start state after this, since the
  // outer message follows.
  const TDigest inner = hash_->ComputeHash();
  FeedSecretAndPad(0x5C);
  return hash_->TransformFinalBlock(inner);
}

void TSsl3HandshakeMac::FeedSecretAndPad(uint8_t pad) {
  hash_->TransformBlock(Key());
  hash_->TransformBlock(TBytes(pad_size_, pad));
}

}  // namespace tazmir
