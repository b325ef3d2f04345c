/*
 * Gathers what is wrong with a certificate or an ordered chain into a status set instead of
 * stopping at the first fault. GetChainStatus checks each certificate and its link to the next,
 * then the rules that span the path, and asks about revocation last. The order matters, because
 * the revocation step reads the status gathered so far and does nothing once the root is untrusted
 * or a signature is invalid.
 */
#include "security/keys/certificate_chain.h"

namespace tazmir {
namespace {

using enum TVxCertificateStatus;

void CheckContent(const TVxCertificate& certificate, TDateTime now,
                  TVxCertificateStatusSet& status) {
  // A certificate whose period has not begun yet gets csExpired too.
  if (now < certificate.GetNotBefore() || now > certificate.GetNotAfter())
    status.Include(csExpired);

  const TVxExtensions& extensions = certificate.GetExtensions();
  const auto* policies = extensions.FindByClass<TVxCertPoliciesExtension>();
  if (policies && policies->Policies.empty()) status.Include(csInvalidPolicies);
  if (extensions.HasUnknownCritical()) status.Include(csUnknownCriticalExtension);
}

void CheckKeyStrength(const TVxCertificate& certificate, TVxCertificateStatusSet& status) {
  using enum TVxKeyKind;
  const TVxKey& key = certificate.GetKey();
  const TVxKeyKind kind = key.GetKind();
  // Kinds without a minimum get 0, and no size is below that, so a key of unknown kind passes
  // here. An RSA key of 1023 bits fails and one of 1024 passes.
  const size_t floor = kind == kRsa || kind == kRsaPss ? TVxCertificateChain::kMinRsaBits
                       : kind == kEcdsa                ? TVxCertificateChain::kMinCurveBits
                                                       : 0;
  if (key.GetBitCount() < floor) status.Include(csForbiddenSignature);
}

void CheckSignatureHash(const TVxCertificate& certificate, TVxCertificateStatusSet& status) {
  const TVxSignatureAlgorithmIdentifier& algorithm = certificate.GetSignatureAlgorithm();
  if (algorithm.HashAlgorithm == TVxHashAlgorithm::haSHA1) status.Include(csInsecureSignature);
  if (algorithm.IsForbidden()) status.Include(csForbiddenSignature);
}

void CheckLink(const TVxCertificate& certificate, const TVxCertificate& issuer,
               TVxCertificateStatusSet& status) {
  if (certificate.GetIssuerName() != issuer.GetSubjectName())
    status.Include(csIssuerNotEqualSubject);
  if (!certificate.IsSignedBy(issuer)) status.Include(csInvalidSignature);

  // Version 1 had no way to say that a root is an authority.
  const bool is_old_root = issuer.GetVersion() == 1 && issuer.GetSelfSigned();
  if (!issuer.IsAuthority() && !is_old_root) status.Include(csInvalidBasicConstraints);
  if (!issuer.GetExtensions().AllowsKeyUsage(TVxKeyUsageFlag::kfKeyCertSign))
    status.Include(csInvalidKeyUsage);
}

// What each issuer demands of all that lies below it.
void CheckPath(std::span<const TVxCertificatePtr> chain, std::string_view purpose,
               TVxCertificateStatusSet& status) {
  // In a chain of leaf, A, B and root, the count is 0 at A, 1 at B and 2 at the root, if none of
  // them is self-issued. A limit of 0 in B is therefore exceeded, while a limit of 1 is kept.
  size_t authorities_below = 0;
  for (size_t i = 1; i < chain.size(); ++i) {
    const TVxCertificate& issuer = *chain[i];
    const TVxExtensions& extensions = issuer.GetExtensions();
    const auto* constraints = extensions.FindByClass<TVxCertBasicConstraintsExtension>();
    const bool is_last = i + 1 == chain.size();
    // A missing limit becomes SIZE_MAX, which the count cannot exceed. An issuer without basic
    // constraints passes only at the end of the chain, where CheckLink decides whether it is an
    // acceptable old root.
    if (constraints ? authorities_below > constraints->PathLengthConstraint.value_or(SIZE_MAX)
                    : !is_last)
      status.Include(csInvalidBasicConstraints);
    if (!purpose.empty() && !extensions.AllowsPurpose(purpose)) status.Include(csInvalidKeyUsage);
    // Self-issued certificates do not use up path length, as in RFC 5280. The count goes up after
    // the check, so an issuer does not count itself.
    if (!issuer.IsSelfIssued()) ++authorities_below;
  }
}

// The first valid CRL decides.
TVxCertificateStatusSet RevocationStatus(const TVxCertificate& certificate,
                                         const TVxCertificate& issuer,
                                         const TVxObtainCRLEvent& on_obtain_crl, TDateTime now) {
  const auto* extension =
      certificate.GetExtensions().FindByClass<TVxCertCRLDistributionPointsExtension>();
  if (!extension || extension->DistributionPoints.empty()) return {};

  // Stays csCRLNotFound while each answer is null. One list that fails its check turns it into
  // csCRLIsNotValid, and a later null does not turn it back.
  TVxCertificateStatus failure = csCRLNotFound;
  for (const TVxGeneralNames& point : extension->DistributionPoints) {
    // The first round takes whatever list is at hand, and the second asks for a fresh one only if
    // that was not valid. A null answer moves on to the next point.
    for (const bool update : {false, true}) {
      const TVxCRLPtr crl = on_obtain_crl(nullptr, point, update);
      if (!crl) break;
      if (crl->IsValidFor(certificate, issuer, point, now)) {
        if (crl->Lists(certificate)) return {csCertificateIsRevoked};
        return {};
      }
      failure = csCRLIsNotValid;
    }
  }
  return {failure};
}

void CheckRevocation(const TVxCertificate& certificate, const TVxCertificate& issuer,
                     const TVxObtainCRLEvent& on_obtain_crl, TDateTime now,
                     TVxCertificateStatusSet& status) {
  if (on_obtain_crl && !status.Contains(csUntrustedRoot) && !status.Contains(csInvalidSignature))
    status = status | RevocationStatus(certificate, issuer, on_obtain_crl, now);
}

}  // namespace

TVxCertificateStatusSet TVxCertificateChain::GetChainStatus(
    const TVxObtainCRLEvent& on_obtain_crl, std::span<const TVxCertificatePtr> chain,
    std::string_view purpose, TDateTime now) {
  // Guilty until an anchor is found: an empty chain runs none of the loops and comes back with
  // this status.
  TVxCertificateStatusSet status = {csUntrustedRoot};
  for (size_t i = 0; i < chain.size(); ++i) {
    const TVxCertificate* issuer = i + 1 < chain.size() ? chain[i + 1].get() : nullptr;
    // The null event keeps VerifyCertificate from looking at revocation, so nothing is fetched
    // before all signatures of the chain have been judged.
    VerifyCertificate(*chain[i], nullptr, issuer, status, now);
  }
  CheckPath(chain, purpose, status);
  // The last certificate is left out, as it has no issuer here whose list could speak about it.
  for (size_t i = 0; i + 1 < chain.size(); ++i)
    CheckRevocation(*chain[i], *chain[i + 1], on_obtain_crl, now, status);
  return status;
}

void TVxCertificateChain::VerifyCertificate(const TVxCertificate& certificate,
                                            const TVxObtainCRLEvent& on_obtain_crl,
                                            const TVxCertificate* issuer,
                                            TVxCertificateStatusSet& status, TDateTime now) {
  CheckContent(certificate, now, status);
  CheckKeyStrength(certificate, status);

  // An anchor is trusted for where it came from, so the hash of its signature does not matter.
  if (!issuer && certificate.GetSelfSigned()) return status.Exclude(csUntrustedRoot);

  CheckSignatureHash(certificate, status);
  if (!issuer) return;
  CheckLink(certificate, *issuer, status);
  CheckRevocation(certificate, *issuer, on_obtain_crl, now, status);
}

}  // namespace tazmir
