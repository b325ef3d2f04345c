// From the secret of a key exchange to the keys of the records and the Finished values.
//
// A transcript is the handshake messages so far, headers included. Both classes wipe their secrets.
#pragma once

#include <array>

#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/wire/protocol.h"

namespace tazmir {

inline constexpr size_t kRsaPreMasterSecretSize = 48;

// Of the transcript and the key derivation, from TLS 1.2 on.
[[nodiscard]] TVxHashAlgorithm HandshakeHashOf(TVxSSLCipherAlgorithm suite);

// SSL 3.0 to TLS 1.2.
class TMasterKeySchedule {
 public:
  TMasterKeySchedule(TVxSSLProtocol protocol, TVxSSLCipherAlgorithm suite,
                     const THelloRandoms& randoms)
      : protocol_(protocol), suite_(suite), randoms_(randoms) {}

  // One of these three comes first. The extended one (RFC 7627) is bound to the transcript.
  void ComputeMasterSecret(ByteView pre_master_secret);
  void ComputeExtendedMasterSecret(ByteView pre_master_secret, ByteView transcript);
  void SetMasterSecret(ByteView secret) { master_secret_.assign(secret.begin(), secret.end()); }

  [[nodiscard]] const TSecureBytes& MasterSecret() const { return master_secret_; }

  // For the records that `sender` writes.
  [[nodiscard]] TCipherSuite::Direction TrafficKeys(TVxSSLConnectionEnd sender) const;
  [[nodiscard]] TDigest Finished(TVxSSLConnectionEnd sender, ByteView transcript) const;

  // Below TLS 1.2 it has 36 bytes, and is what a CertificateVerify signs.
  [[nodiscard]] TDigest TranscriptHash(ByteView transcript) const;

 private:
  [[nodiscard]] TSecureBytes Derive(ByteView secret, std::string_view label, ByteView seed,
                                    size_t count) const;

  TVxSSLProtocol protocol_;
  TVxSSLCipherAlgorithm suite_;
  THelloRandoms randoms_;
  TSecureBytes master_secret_;
};

// TLS 1.3 (RFC 8446, section 7). The steps are to be taken in their order here.
class TTls13KeySchedule {
 public:
  // Computes the early secret: without a pre-shared key, or with that of a ticket.
  explicit TTls13KeySchedule(TVxSSLCipherAlgorithm suite);
  TTls13KeySchedule(TVxSSLCipherAlgorithm suite, ByteView resumption_secret, ByteView ticket_nonce);

  // `transcript` ends where the hello's binders start.
  [[nodiscard]] TDigest ComputeBinder(ByteView transcript) const;

  // Up to the ServerHello. Both ends now have their handshake traffic secrets.
  void ComputeHandshakeSecrets(ByteView shared_secret, ByteView transcript);

  // Up to the server's Finished. Each end moves on to its new secret when it has sent its Finished.
  void ComputeApplicationSecrets(ByteView transcript);
  void EnterApplicationPhase(TVxSSLConnectionEnd sender);

  // Up to the client's Finished. The master secret is wiped.
  [[nodiscard]] TSecureBytes ComputeResumptionMasterSecret(ByteView transcript);

  void UpdateTrafficSecret(TVxSSLConnectionEnd sender);

  // Both come from the traffic secret that `sender` has now.
  [[nodiscard]] TCipherSuite::Direction TrafficKeys(TVxSSLConnectionEnd sender) const;
  [[nodiscard]] TDigest Finished(TVxSSLConnectionEnd sender, ByteView transcript) const;

  [[nodiscard]] TDigest TranscriptHash(ByteView transcript) const;

 private:
  struct Secrets {
    TSecureBytes current;
    TSecureBytes application;
  };

  [[nodiscard]] TSecureBytes Expand(ByteView secret, std::string_view label,
                                    ByteView context = {}) const;
  [[nodiscard]] TDigest Authenticate(ByteView secret, ByteView transcript) const;
  void Advance(ByteView input);

  TVxSSLCipherAlgorithm suite_;
  TVxHashAlgorithm hash_;
  TSecureBytes secret_;             // The early, then the handshake, then the master secret.
  std::array<Secrets, 2> traffic_;  // By TVxSSLConnectionEnd.
};

}  // namespace tazmir
