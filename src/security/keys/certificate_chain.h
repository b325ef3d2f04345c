#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "security/keys/certificate.h"
#include "security/keys/certificate_status.h"
#include "security/keys/crl.h"

namespace tazmir {

// Has the last word on a peer's certificates: it may add to `errors` and take from them.
// `certificate` is null when the peer sent none.
using TVxRemoteCertificateValidationEvent =
    std::function<void(void* sender, const TVxCertificatePtr& certificate,
                       const TVxCertificateArray& chain, TVxCertificateStatusSet& errors)>;

// Checks certificates against their issuers. Times are in UTC.
//
// Revocation is checked only with an `on_obtain_crl`, which gets a null sender, and only while the
// status has neither csUntrustedRoot nor csInvalidSignature: a forger must not choose what is
// downloaded. What the event raises passes through.
class TVxCertificateChain {
 public:
  // Smaller keys can be broken, and then forge whatever they signed.
  static constexpr size_t kMinRsaBits = 1024;
  static constexpr size_t kMinCurveBits = 224;

  TVxCertificateChain() = delete;

  // All that is wrong with `chain`, in which each certificate is followed by its issuer.
  //
  // A self-signed last certificate is TRUSTED, so it must never be one that a peer supplied. Any
  // other end gives csUntrustedRoot. The issuers must allow `purpose`, unless that is empty; the
  // names and usages of the first certificate are for the caller to check.
  [[nodiscard]] static TVxCertificateStatusSet GetChainStatus(
      const TVxObtainCRLEvent& on_obtain_crl, std::span<const TVxCertificatePtr> chain,
      std::string_view purpose = {}, TDateTime now = NowUTC());

  // Adds to `status` what is wrong with one certificate and its link to `issuer`. Without an
  // issuer, a self-signed certificate takes csUntrustedRoot out. Path lengths and purposes are
  // matters of the whole chain.
  //
  // An RSA key under kMinRsaBits or a curve under kMinCurveBits gives csForbiddenSignature, as a
  // forbidden hash does; unlike the hash, this counts for a trusted anchor too.
  static void VerifyCertificate(const TVxCertificate& certificate,
                                const TVxObtainCRLEvent& on_obtain_crl,
                                const TVxCertificate* issuer, TVxCertificateStatusSet& status,
                                TDateTime now = NowUTC());
};

}  // namespace tazmir
