/*
 * Stretches a secret to the length the caller asks for, by hashing in rounds and cutting off what
 * the last round gives too much. SSL 3.0 salts its rounds with letters, the TLS PRF runs a chain
 * of HMACs, and HKDF feeds each block into the next with a counter. PseudoRandomDeriveBytes1 has
 * no loop of its own, but combines two runs of the TLS 1.2 function. Nothing is kept between
 * calls.
 */
#include "security/tls/keys/derive_bytes.h"

#include "security/base/error.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/hash/hmac.h"
#include "security/crypto/hash/md4_family.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/tls/wire/message.h"

namespace tazmir {

using enum TVxHashAlgorithm;

TSecureBytes Ssl3DeriveBytes(ByteView secret, ByteView salt, size_t count) {
  TSecureBytes output;
  for (char letter = 'A'; output.size() < count; ++letter) {
    // A round yields the 16 bytes of an MD5 hash. So 48 bytes take the salts A, BB and CCC, and Z
    // ends at 26 * 16 = 416.
    if (letter > 'Z') throw EVxError(TVxErrorCode::seSsl3PseudoRandomError);
    THash_SHA1 inner;
    inner.TransformBlock(AsBytes(std::string(letter - 'A' + 1, letter)));
    inner.TransformBlock(secret);
    THash_MD5 outer;
    outer.TransformBlock(secret);
    Append(output, outer.ComputeHash(inner.ComputeHash(salt)));
  }
  output.resize(count);
  return output;
}

TSecureBytes PseudoRandomDeriveBytes12(TVxHashAlgorithm hash, ByteView secret,
                                       std::string_view label, ByteView seed, size_t count) {
  TBytes labelled_seed = ToBytes(label);
  Append(labelled_seed, seed);

  THMAC mac(CipherFactory::HashClass(hash), secret);
  TSecureBytes output;
  // Each link is the MAC of the one before it, and the output is the MAC of a link with the
  // labelled seed. The one mac object serves throughout, so ComputeHash has to leave it ready for
  // a new message under the same key.
  for (TDigest link = mac.ComputeHash(labelled_seed); output.size() < count;
       link = mac.ComputeHash(link)) {
    mac.TransformBlock(link);
    Append(output, mac.ComputeHash(labelled_seed));
  }
  output.resize(count);
  return output;
}

TSecureBytes PseudoRandomDeriveBytes1(ByteView secret, std::string_view label, ByteView seed,
                                      size_t count) {
  // Rounded up, so that an odd secret shares its middle byte: of 5 bytes, MD5 gets the first 3 and
  // SHA-1 the last 3.
  const size_t half = (secret.size() + 1) / 2;
  TSecureBytes output = PseudoRandomDeriveBytes12(haMD5, secret.first(half), label, seed, count);
  XorBuffer(output, PseudoRandomDeriveBytes12(haSHA1, secret.last(half), label, seed, count));
  return output;
}

TSecureBytes HkdfExtract(TVxHashAlgorithm hash, ByteView salt, ByteView input) {
  // The salt is the key of the MAC and the input its message. Swapping them would raise no error,
  // but give another secret.
  const TDigest key = THMAC(CipherFactory::HashClass(hash), salt).ComputeHash(input);
  return {key.begin(), key.end()};
}

TSecureBytes HkdfExpandLabel(TVxHashAlgorithm hash, ByteView secret, std::string_view label,
                             ByteView context, size_t count) {
  // It is laid out as the body of a message would be.
  THandshakeMessage info(TVxHandshakeType::htMessageHash);
  info.WriteInt16(count);
  info.WriteBuf8(AsBytes(std::string("tls13 ").append(label)));
  info.WriteBuf8(context);

  THMAC mac(CipherFactory::HashClass(hash), secret);
  TSecureBytes output;
  TDigest block;
  // The counter starts at 1 and has one byte, so count must stay within 255 digests, which is 8160
  // bytes for SHA-256.
  for (uint8_t counter = 1; output.size() < count; ++counter) {
    mac.TransformBlock(block);
    mac.TransformBlock(info.Body());
    block = mac.ComputeHash({&counter, 1});
    Append(output, block);
  }
  output.resize(count);
  return output;
}

}  // namespace tazmir
