/*
 * Parses a revocation list and judges whether it speaks for a given certificate. The constructor
 * walks the whole encoding once, so malformed entries are refused there, and notes the scope and
 * any feature that is not supported. Lists then scans the entries in place. IsValidFor has to come
 * before Lists, which looks at neither signature, dates nor issuer.
 */
#include "security/keys/crl.h"

#include <algorithm>

#include "security/asn1/pem.h"
#include "security/keys/certificate.h"

namespace tazmir {
namespace {

constexpr std::string_view kOidDeltaCRLIndicator = "2.5.29.27";
constexpr std::string_view kOidIssuingDistributionPoint = "2.5.29.28";
constexpr std::string_view kOidCertificateIssuer = "2.5.29.29";

TBytes DerOf(TBytes data) {
  if (IsDer(data)) return data;
  const std::optional<TPemBlock> block = TPemReader(data).Next({TVxCRL::kPemLabel});
  RequireWellFormed(block.has_value());
  return ToBytes(block->Decode());
}

// The marks of delta and indirect lists count even if their writer forgot to make them critical.
bool MustBeUnderstood(const TRawExtension& extension) {
  return extension.critical || extension.oid == kOidDeltaCRLIndicator ||
         extension.oid == kOidCertificateIssuer;
}

}  // namespace

// Members are initialised in the order of their declaration, so der_ must stay declared before
// envelope_, which is read from it.
TVxCRL::TVxCRL(TBytes data) : der_(DerOf(std::move(data))), envelope_(TSignedData::Read(der_)) {
  TDerReader members = TDerReader::OfSequence(envelope_.content);
  if (members.NextIs(DerTag::kInteger)) RequireWellFormed(members.ReadSmallInteger() <= 1);
  envelope_.ReadRepeatedAlgorithm(members);
  issuer_.DecodeNames(members.ReadAny().encoded);
  this_update_ = members.ReadTime();
  if (members.NextIsTime()) next_update_ = members.ReadTime();
  // Without this field entries_ remains the empty reader it starts as, and Lists finds nothing.
  if (members.NextIs(DerTag::kSequence)) ReadEntries(members.Enter());
  if (!members.AtEnd()) ReadExtensions(members.EnterLast(ConstructedTag(0)).EnterLast());
}

void TVxCRL::ReadEntries(TDerReader entries) {
  // Stored before the loop, which moves its own reader to the end.
  entries_ = entries;
  while (!entries.AtEnd()) {
    TDerReader entry = entries.Enter();
    entry.ReadSignedInteger();
    entry.ReadTime();
    // One such entry marks the whole list, since its meaning for the other entries is unknown.
    if (!entry.AtEnd() &&
        std::ranges::any_of(ReadRawExtensions(entry.EnterLast()), MustBeUnderstood))
      is_unsupported_ = true;
  }
}

void TVxCRL::ReadExtensions(TDerReader list) {
  for (const TRawExtension& extension : ReadRawExtensions(list)) {
    // Tested first, so that a critical mark on this extension, which ReadScope understands, does
    // not make the list unsupported.
    if (extension.oid == kOidIssuingDistributionPoint) {
      ReadScope(TDerReader::OfSequence(extension.value));
    } else if (MustBeUnderstood(extension)) {
      is_unsupported_ = true;
    }
  }
}

void TVxCRL::ReadScope(TDerReader scope) {
  only_point_ = ReadDistributionPointName(scope);
  only_end_entities_ = scope.ReadOptionalFlag(PrimitiveTag(1));
  only_authorities_ = scope.ReadOptionalFlag(PrimitiveTag(2));
  const bool only_some_reasons = scope.ReadOptional(PrimitiveTag(3)).has_value();
  const bool is_indirect = scope.ReadOptionalFlag(PrimitiveTag(4));
  const bool only_attribute_certificates = scope.ReadOptionalFlag(PrimitiveTag(5));
  scope.ExpectEnd();
  if (only_some_reasons || is_indirect || only_attribute_certificates) is_unsupported_ = true;
}

bool TVxCRL::Covers(const TVxCertificate& certificate,
                    const TVxGeneralNames& distribution_point) const {
  if (issuer_ != certificate.GetIssuerName()) return false;
  if (certificate.IsAuthority() ? only_end_entities_ : only_authorities_) return false;
  // A list that names no point covers them all. Otherwise one shared name is enough: a list for
  // {a, b} covers the point {b, c} through b.
  return !only_point_ ||
         std::ranges::find_first_of(*only_point_, distribution_point) != only_point_->end();
}

bool TVxCRL::IsValidFor(const TVxCertificate& certificate, const TVxCertificate& issuer,
                        const TVxGeneralNames& distribution_point, TDateTime now) const {
  // A list that names no next update would stay in the cache for ever.
  const bool is_current = this_update_ <= now && next_update_ && now <= *next_update_;
  // The signature check runs over the whole list and comes last, after the cheaper tests have had
  // their chance to fail.
  return is_current && !is_unsupported_ && Covers(certificate, distribution_point) &&
         issuer.GetExtensions().AllowsKeyUsage(TVxKeyUsageFlag::kfCRLSign) &&
         !envelope_.algorithm.IsForbidden() && envelope_.IsSignedBy(issuer.GetKey());
}

bool TVxCRL::Lists(const TVxCertificate& certificate) const {
  // Each call moves a reader of its own, so several threads can scan at once.
  for (TDerReader entries = entries_; !entries.AtEnd();) {
    if (std::ranges::equal(entries.Enter().ReadSignedInteger(), certificate.GetSerialNumber()))
      return true;
  }
  return false;
}

}  // namespace tazmir
