/*
 * Feeds the same data to an MD5 and a SHA-1 object and joins their results, 16 bytes and then 20,
 * into one 36-byte digest.
 */
#include "security/crypto/hash/md5_sha1.h"

#include "security/crypto/hash/ssl3_handshake_mac.h"

namespace tazmir {

void TMD5SHA1CryptoServiceProvider::Initialize() {
  md5_.Initialize();
  sha1_.Initialize();
}

void TMD5SHA1CryptoServiceProvider::HashCore(ByteView data) {
  md5_.TransformBlock(data);
  sha1_.TransformBlock(data);
}

TDigest TMD5SHA1CryptoServiceProvider::HashFinal() {
  TDigest digest = FinishHalf(TVxHashAlgorithm::haMD5, md5_);
  digest.Append(FinishHalf(TVxHashAlgorithm::haSHA1, sha1_));
  return digest;
}

TDigest TMD5SHA1CryptoServiceProvider::FinishHalf(TVxHashAlgorithm algorithm,
                                                  THashAlgorithm& hash) const {
  if (tls_mode_) return hash.TransformFinalBlock();
  // The MAC clones `hash`, so on this path the member itself is not finished and keeps its running
  // state.
  return TSsl3HandshakeMac(algorithm, hash, master_secret_).TransformFinalBlock();
}

}  // namespace tazmir
