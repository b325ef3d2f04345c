/*
 * Builds a chain from the peer's leaf towards a trusted root and gathers everything that is wrong
 * with it as a set of statuses. Trusted certificates are tried before those the peer sent, so the
 * chain leaves the peer's list as soon as a trusted signer is found. The general chain check then
 * judges the links, and the checks that concern only the leaf are added to its result. VerifyChain
 * does not apply Forgiven itself: its result still holds the statuses that the options excuse.
 * ErrorOf reduces a set to a single error.
 */
#include "security/tls/verify/certificate_chain.h"

#include <algorithm>

#include "security/tls/verify/host_name.h"

namespace tazmir {
namespace {

using enum TVxCertificateStatus;
using enum TVxErrorCode;

// Each link costs a signature check, and trusted certificates may sign each other in a circle.
constexpr size_t kMaxChainLength = 16;

// The gravest first.
constexpr std::pair<TVxCertificateStatus, TVxErrorCode> kStatusErrors[] = {
    {csInvalidSignature, seCertSignatureNotValid},
    {csUntrustedRoot, seCertNotTrusted},
    {csInvalidSubjectName, seInvalidSubjectName},
    {csIssuerNotEqualSubject, seIssuerNotEqualSubject},
    {csInvalidKeyUsage, seCertKeyUsageNotValid},
    {csInvalidBasicConstraints, seCertCANotValid},
    {csCertificateIsRevoked, seCertificateIsRevoked},
    {csCRLIsNotValid, seCRLIsNotValid},
    {csCRLNotFound, seCRLNotFound},
    {csUnknownCriticalExtension, seUnknownCriticalExtension},
    {csInvalidPolicies, seInvalidPolicies},
    {csForbiddenSignature, seForbiddenSignature},
    {csInsecureSignature, seInsecureSignature},
    {csExpired, seCertNotValidityPeriod},
    {csOtherError, seCertificateNotValid},
};

// The candidates are matched by name only; whether one really signed the certificate is left to
// FindSigner or the chain check.
TVxCertificateArray TrustedWithSubject(const TVxDistinguishedName& subject,
                                       const TVxSecurityOptions& options) {
  // A set CACertificate ends the search even if its subject differs, so neither the system's roots
  // nor TrustedStorage can step in for it.
  if (const TVxCertificatePtr& only = options.CACertificate) {
    return only->GetSubjectName() == subject ? TVxCertificateArray{only} : TVxCertificateArray();
  }
  TVxCertificateArray trusted =
      SystemRootStorage().Certificates().FindCertificatesBySubject(subject);
  if (options.TrustedStorage) {
    const TVxCertificateArray own =
        options.TrustedStorage->Certificates().FindCertificatesBySubject(subject);
    // A certificate that is in both stores appears twice. BuildChain then counts two candidates
    // and has FindSigner check the signature.
    trusted.insert(trusted.end(), own.begin(), own.end());
  }
  return trusted;
}

// A root may have been issued again with the same key, so one that is valid now is preferred.
TVxCertificatePtr FindSigner(const TVxCertificate& certificate,
                             const TVxCertificateArray& candidates) {
  const TDateTime now = NowUTC();
  TVxCertificatePtr signer;
  for (const TVxCertificatePtr& candidate : candidates) {
    if (!certificate.IsSignedBy(*candidate)) continue;
    signer = candidate;
    // The search stops only at a signer that is valid now. With an expired signer first and a
    // valid one second, the second is returned; if both have expired, the last one is, and the
    // chain check can still report the dates.
    if (signer->GetNotBefore() <= now && now <= signer->GetNotAfter()) break;
  }
  return signer;
}

// Never a self-issued one, which the chain check would take for a trusted root.
TVxCertificatePtr TakeIssuer(const TVxCertificate& certificate, TVxCertificateArray& unused,
                             bool by_name) {
  // Without `by_name` the first certificate left that is not self-issued is taken, whatever its
  // subject.
  const auto found = std::ranges::find_if(unused, [&](const TVxCertificatePtr& candidate) {
    return !candidate->IsSelfIssued() &&
           (!by_name || candidate->GetSubjectName() == certificate.GetIssuerName());
  });
  if (found == unused.end()) return nullptr;
  TVxCertificatePtr issuer = *found;
  // Each certificate of the peer is used once at most, so names that point at each other cannot
  // keep the chain growing. The pointer is copied first because erasing invalidates `found`.
  unused.erase(found);
  return issuer;
}

// The leaf is not self-signed, so the chain ends in a self-signed certificate only if that is
// trusted.
TVxCertificateArray BuildChain(const TVxCertificateArray& certificates,
                               const TVxSecurityOptions& options) {
  TVxCertificateArray chain = {certificates.front()};
  TVxCertificateArray unused(certificates.begin() + 1, certificates.end());
  while (chain.size() < kMaxChainLength && !chain.back()->GetSelfSigned()) {
    // This refers to the certificate and not to the element of the vector, so it does not depend
    // on where push_back moves the elements.
    const TVxCertificate& last = *chain.back();
    const TVxCertificateArray trusted = TrustedWithSubject(last.GetIssuerName(), options);

    // If there is no other way on, the chain check finds out about the signature.
    TVxCertificatePtr issuer =
        trusted.size() == 1 && unused.empty() ? trusted.front() : FindSigner(last, trusted);
    // The peer's certificates come second. An intermediate that the peer sent is passed over when
    // a trusted certificate with the issuer's name has signed `last`.
    if (!issuer) issuer = TakeIssuer(last, unused, options.OrderCertificateChain);
    if (issuer) {
      chain.push_back(std::move(issuer));
      continue;
    }
    // The root that should have signed shows what is wrong with the last link.
    const TVxCertificatePtr root = trusted.empty() ? options.CACertificate : trusted.front();
    // The comparison keeps the same certificate from being added twice in a row. Without a
    // candidate and without a CACertificate the chain simply ends unanchored.
    if (root && root != chain.back()) chain.push_back(root);
    break;
  }
  return chain;
}

}  // namespace

TVxCertificateStatusSet TVxTLSCertificateChain::VerifyChain(const TVxCertificateArray& certificates,
                                                            const TVxSecurityOptions& options) {
  if (certificates.empty()) throw EVxError(seCertificateNotExists);
  const TVxCertificatePtr& leaf = certificates.front();
  // The purpose is that of the peer, so a server asks for client authentication and a client for
  // server authentication.
  const std::string_view purpose =
      options.ConnectionEnd == TVxSSLConnectionEnd::ceServer ? kOidClientAuth : kOidServerAuth;

  const TVxCertificateArray chain = BuildChain(certificates, options);
  TVxCertificateStatusSet status =
      TVxCertificateChain::GetChainStatus(options.OnObtainCRL, chain, purpose);
  // For a self-signed leaf BuildChain adds nothing, and the chain is the leaf alone. No trusted
  // certificate vouches for it, so unless the options accept that, it is marked as untrusted here.
  if (leaf->GetSelfSigned() && !options.TrustSelfSignedCertificate) {
    status = status | TVxCertificateStatusSet{csOtherError, csUntrustedRoot};
  }

  // Without a host name in the options the leaf's names are not compared at all.
  if (options.CertificateHostName && !IsIssuedFor(*leaf, *options.CertificateHostName)) {
    status.Include(csInvalidSubjectName);
  }
  const TVxExtensions& extensions = leaf->GetExtensions();
  if (!extensions.AllowsKeyUsage(TVxKeyUsageFlag::kfDigitalSignature) ||
      !extensions.AllowsPurpose(purpose)) {
    status.Include(csInvalidKeyUsage);
  }

  // The event comes last, so that it sees the statuses of the chain and of the leaf together.
  if (options.OnRemoteCertificateValidation) {
    options.OnRemoteCertificateValidation(nullptr, leaf, chain, status);
  }
  return status;
}

TVxCertificateStatusSet TVxTLSCertificateChain::Forgiven(const TVxSecurityOptions& options) {
  using Set = TVxCertificateStatusSet;
  Set forgiven;
  // csOtherError goes with csExpired. A self-signed leaf that was marked above still keeps
  // csUntrustedRoot, which no switch here covers.
  if (options.IgnoreRemoteCertificateValidity) forgiven = {csOtherError, csExpired};
  if (options.IgnoreRemoteCertificateConstraints) {
    forgiven = forgiven | Set{csInvalidBasicConstraints, csInvalidKeyUsage};
  }
  if (options.IgnoreRemoteCertificateInsecurity) forgiven.Include(csInsecureSignature);
  return forgiven;
}

std::optional<TVxErrorCode> TVxTLSCertificateChain::ErrorOf(TVxCertificateStatusSet status) {
  // The order of the table decides, not the order in which statuses were found: {csExpired,
  // csUntrustedRoot} gives seCertNotTrusted. A status without a row in the table yields no error.
  for (const auto& [cause, error] : kStatusErrors) {
    if (status.Contains(cause)) return error;
  }
  return std::nullopt;
}

}  // namespace tazmir
