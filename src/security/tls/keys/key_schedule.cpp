/*
 * Turns the secret of a key exchange into record keys and Finished values, in one class for the
 * versions up to TLS 1.2 and another for TLS 1.3. The older one holds a single master secret,
 * which must be computed or set before keys are drawn from it. The newer one replaces its secret_
 * stage by stage and takes traffic secrets for each sender on the way, so a call made at the wrong
 * stage works from the wrong secret. Both end in KeyCipher, which readies a cipher for the records
 * of one sender.
 */
#include "security/tls/keys/key_schedule.h"

#include "runtime/utility.h"
#include "security/crypto/hash/hmac.h"
#include "security/crypto/hash/md5_sha1.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/tls/keys/derive_bytes.h"
#include "security/tls/keys/ssl3_record_mac.h"

namespace tazmir {
namespace {

using enum TVxHashAlgorithm;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;

constexpr size_t kMasterSecretSize = 48;
constexpr size_t kVerifyDataSize = 12;

TBytes Join(ByteView first, ByteView second) {
  TBytes both = ToBytes(first);
  Append(both, second);
  return both;
}

TCipherSuite::Direction KeyCipher(const TCipherSuiteInfo& suite, ByteView key, ByteView iv) {
  TCipherSuite::Direction keys{suite.cipher_class()};
  keys.cipher->SetMode(suite.mode);
  keys.cipher->SetKey(key);
  // GCM must not use a nonce twice under one key, so its IV is kept beside the cipher as material
  // for the nonces. In the other modes the cipher gets the IV at once.
  if (suite.mode == TCipherMode::cmGCM) {
    keys.nonce.assign(iv.begin(), iv.end());
  } else {
    keys.cipher->SetIVBytes(iv);
  }
  return keys;
}

}  // namespace

TVxHashAlgorithm HandshakeHashOf(TVxSSLCipherAlgorithm suite) {
  // A suite that names SHA-1 does so for its record MAC; its handshake still uses SHA-256.
  return TCipherSuites::Info(suite).hash == haSHA2_384 ? haSHA2_384 : haSHA2_256;
}

// --- SSL 3.0 to TLS 1.2

TSecureBytes TMasterKeySchedule::Derive(ByteView secret, std::string_view label, ByteView seed,
                                        size_t count) const {
  // Empty when keys are asked for before there is a master secret.
  TAZMIR_CHECK(!secret.empty());
  // SSL 3.0 knows no labels, so here the secret and the order of the seed alone keep the master
  // secret and the key block apart.
  if (protocol_ == spSsl3) return Ssl3DeriveBytes(secret, seed, count);
  if (protocol_ < spTls12) return PseudoRandomDeriveBytes1(secret, label, seed, count);
  return PseudoRandomDeriveBytes12(HandshakeHashOf(suite_), secret, label, seed, count);
}

void TMasterKeySchedule::ComputeMasterSecret(ByteView pre_master_secret) {
  master_secret_ = Derive(pre_master_secret, "master secret",
                          Join(randoms_.client, randoms_.server), kMasterSecretSize);
}

void TMasterKeySchedule::ComputeExtendedMasterSecret(ByteView pre_master_secret,
                                                     ByteView transcript) {
  master_secret_ = Derive(pre_master_secret, "extended master secret", TranscriptHash(transcript),
                          kMasterSecretSize);
}

TCipherSuite::Direction TMasterKeySchedule::TrafficKeys(TVxSSLConnectionEnd sender) const {
  const TCipherSuiteInfo& suite = TCipherSuites::Info(suite_);
  const size_t mac_size =
      suite.mode == TCipherMode::cmGCM ? 0 : CipherFactory::HashSize(suite.hash);
  // The server's random comes first here, but the client's in ComputeMasterSecret; the peer
  // arrives at the same keys only if both orders are kept. For sizes of 20, 16 and 16 the block
  // has 2 * 52 = 104 bytes.
  const TSecureBytes key_block =
      Derive(master_secret_, "key expansion", Join(randoms_.server, randoms_.client),
             2 * (mac_size + suite.key_size + suite.iv_size));

  // The block is three pairs, each with the client's half first.
  ByteView rest = key_block;
  // Steps over a whole pair and returns the sender's half of it. For a size of 20 and the server,
  // that is bytes 20 to 39 of the rest, which then starts 40 bytes further on. The views point
  // into key_block and end with it.
  const auto take = [&](size_t size) {
    return std::exchange(rest, rest.subspan(2 * size)).subspan(sender == ceClient ? 0 : size, size);
  };
  // The order of these calls is the layout of the block: MAC keys, cipher keys, IVs. Two of them
  // in one argument list could be evaluated in either order.
  const ByteView mac_key = take(mac_size);
  const ByteView key = take(suite.key_size);
  TCipherSuite::Direction keys = KeyCipher(suite, key, take(suite.iv_size));

  // For GCM no MAC is set, because the cipher authenticates the records itself.
  if (protocol_ == spSsl3) {
    keys.mac = std::make_unique<TSsl3RecordMAC>(suite.hash, mac_key);
  } else if (mac_size > 0) {
    keys.mac = std::make_unique<THMAC>(CipherFactory::HashClass(suite.hash), mac_key);
  }
  return keys;
}

TDigest TMasterKeySchedule::Finished(TVxSSLConnectionEnd sender, ByteView transcript) const {
  if (protocol_ == spSsl3) {
    // The sender's letters are hashed as if they ended the transcript. TranscriptHash mixes in the
    // master secret for SSL 3.0, so no derivation follows, and the value has 36 bytes instead of
    // 12.
    return TranscriptHash(Join(transcript, AsBytes(sender == ceClient ? "CLNT" : "SRVR")));
  }
  return TDigest(Derive(master_secret_, sender == ceClient ? "client finished" : "server finished",
                        TranscriptHash(transcript), kVerifyDataSize));
}

TDigest TMasterKeySchedule::TranscriptHash(ByteView transcript) const {
  if (protocol_ == spTls12) {
    return CipherFactory::CreateHash(HandshakeHashOf(suite_))->ComputeHash(transcript);
  }
  TMD5SHA1CryptoServiceProvider hash;
  // In SSL 3.0 the master secret is part of the hash and has to be there first. In TLS the hash is
  // plain MD5 and SHA-1, which ComputeExtendedMasterSecret relies on, as it hashes before there is
  // a master secret.
  hash.SetTLSMode(protocol_ != spSsl3);
  hash.SetMasterSecret(master_secret_);
  return hash.ComputeHash(transcript);
}

// --- TLS 1.3

TTls13KeySchedule::TTls13KeySchedule(TVxSSLCipherAlgorithm suite)
    : suite_(suite),
      hash_(HandshakeHashOf(suite)),
      secret_(HkdfExtract(hash_, {}, TBytes(CipherFactory::HashSize(hash_)))) {}

// The ticket's nonce goes into the pre-shared key, so tickets of one session lead to different
// keys. Expand already reads hash_ here, which is why hash_ must be declared ahead of secret_.
TTls13KeySchedule::TTls13KeySchedule(TVxSSLCipherAlgorithm suite, ByteView resumption_secret,
                                     ByteView ticket_nonce)
    : suite_(suite),
      hash_(HandshakeHashOf(suite)),
      secret_(HkdfExtract(hash_, {}, Expand(resumption_secret, "resumption", ticket_nonce))) {}

TSecureBytes TTls13KeySchedule::Expand(ByteView secret, std::string_view label,
                                       ByteView context) const {
  TAZMIR_CHECK(!secret.empty());
  return HkdfExpandLabel(hash_, secret, label, context, CipherFactory::HashSize(hash_));
}

TDigest TTls13KeySchedule::TranscriptHash(ByteView transcript) const {
  return CipherFactory::CreateHash(hash_)->ComputeHash(transcript);
}

TDigest TTls13KeySchedule::Authenticate(ByteView secret, ByteView transcript) const {
  // The MAC key is expanded for this use, so the secret itself is not used as one. Binders and
  // Finished values share this step.
  return THMAC(CipherFactory::HashClass(hash_), Expand(secret, "finished"))
      .ComputeHash(TranscriptHash(transcript));
}

void TTls13KeySchedule::Advance(ByteView input) {
  // The old secret becomes the salt and the input the new key material. As secret_ is overwritten,
  // whatever depends on the earlier stage must be taken before.
  secret_ = HkdfExtract(hash_, Expand(secret_, "derived", TranscriptHash({})), input);
}

TDigest TTls13KeySchedule::ComputeBinder(ByteView transcript) const {
  // Needs the early secret, so it must come before ComputeHandshakeSecrets. Later it would give a
  // wrong binder without an error.
  return Authenticate(Expand(secret_, "res binder", TranscriptHash({})), transcript);
}

void TTls13KeySchedule::ComputeHandshakeSecrets(ByteView shared_secret, ByteView transcript) {
  Advance(shared_secret);
  const TDigest hash = TranscriptHash(transcript);
  traffic_[ToUnderlying(ceClient)].current = Expand(secret_, "c hs traffic", hash);
  traffic_[ToUnderlying(ceServer)].current = Expand(secret_, "s hs traffic", hash);
}

void TTls13KeySchedule::ComputeApplicationSecrets(ByteView transcript) {
  // No new secret comes in at this stage, so zeros of the hash's length take its place.
  Advance(TBytes(secret_.size()));
  const TDigest hash = TranscriptHash(transcript);
  // Set aside and not yet current: after the server has sent its Finished and moved on, the
  // client's Finished is still made with the client's handshake secret.
  traffic_[ToUnderlying(ceClient)].application = Expand(secret_, "c ap traffic", hash);
  traffic_[ToUnderlying(ceServer)].application = Expand(secret_, "s ap traffic", hash);
}

void TTls13KeySchedule::EnterApplicationPhase(TVxSSLConnectionEnd sender) {
  Secrets& secrets = traffic_[ToUnderlying(sender)];
  // Leaves the application secret empty, so a second call for the same sender would empty the
  // current one too, and the next use would fail its check.
  secrets.current = std::exchange(secrets.application, {});
}

TSecureBytes TTls13KeySchedule::ComputeResumptionMasterSecret(ByteView transcript) {
  // Takes the master secret out of secret_, so no further stage can follow. The traffic secrets
  // stay usable.
  return Expand(std::exchange(secret_, {}), "res master", TranscriptHash(transcript));
}

void TTls13KeySchedule::UpdateTrafficSecret(TVxSSLConnectionEnd sender) {
  TSecureBytes& secret = traffic_[ToUnderlying(sender)].current;
  // The old secret is gone after this. The new one takes effect on records when TrafficKeys is
  // called again.
  secret = Expand(secret, "traffic upd");
}

TCipherSuite::Direction TTls13KeySchedule::TrafficKeys(TVxSSLConnectionEnd sender) const {
  const TCipherSuiteInfo& suite = TCipherSuites::Info(suite_);
  const TSecureBytes& secret = traffic_[ToUnderlying(sender)].current;
  // Key and IV have lengths of their own, so Expand can't be used below, and its test is repeated
  // here.
  TAZMIR_CHECK(!secret.empty());
  return KeyCipher(suite, HkdfExpandLabel(hash_, secret, "key", {}, suite.key_size),
                   HkdfExpandLabel(hash_, secret, "iv", {}, suite.iv_size));
}

TDigest TTls13KeySchedule::Finished(TVxSSLConnectionEnd sender, ByteView transcript) const {
  // Works from the current secret, so a sender's value must be computed before
  // EnterApplicationPhase is called for that sender.
  return Authenticate(traffic_[ToUnderlying(sender)].current, transcript);
}

}  // namespace tazmir
