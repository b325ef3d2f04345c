#pragma once

#include <optional>

#include "security/base/error.h"
#include "security/tls/security_options.h"

namespace tazmir {

// Decides how far the certificates that a peer sent can be trusted. Thread-safe.
class TVxTLSCertificateChain {
 public:
  TVxTLSCertificateChain() = delete;

  // All that is wrong with them, once the options' validation event has had its say. The leaf comes
  // first; with the options of a server it is a client's. None raise seCertificateNotExists.
  //
  // The chain ends at the first certificate that a trusted one has signed. Whatever else the peer
  // sent is ignored, its own roots above all.
  [[nodiscard]] static TVxCertificateStatusSet VerifyChain(const TVxCertificateArray& certificates,
                                                           const TVxSecurityOptions& options);

  // The statuses that the options' Ignore switches let pass.
  [[nodiscard]] static TVxCertificateStatusSet Forgiven(const TVxSecurityOptions& options);

  // The error of the gravest status, if there is one.
  [[nodiscard]] static std::optional<TVxErrorCode> ErrorOf(TVxCertificateStatusSet status);
};

}  // namespace tazmir
