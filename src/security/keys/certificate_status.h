#pragma once

#include "runtime/enum_set.h"

namespace tazmir {

// What can be wrong with a certificate, the gravest last.
enum class TVxCertificateStatus {
  csValid,
  csOtherError,
  csExpired,
  csInsecureSignature,
  csForbiddenSignature,
  csInvalidPolicies,
  csUnknownCriticalExtension,
  csCRLNotFound,
  csCRLIsNotValid,
  csCertificateIsRevoked,
  csInvalidBasicConstraints,
  csInvalidKeyUsage,
  csIssuerNotEqualSubject,
  csInvalidSubjectName,
  csUntrustedRoot,
  csInvalidSignature,
};

// Empty when nothing is wrong.
using TVxCertificateStatusSet = TEnumSet<TVxCertificateStatus>;

}  // namespace tazmir
