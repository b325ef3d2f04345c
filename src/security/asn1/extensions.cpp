#include "security/asn1/extensions.h"

#include <algorithm>

#include "security/base/error.h"

namespace tazmir {
namespace {

constexpr std::string_view kOidNameConstraints = "2.5.29.30";

bool HasDuplicates(std::vector<std::string> oids) {
  std::ranges::sort(oids);
  return std::ranges::adjacent_find(oids) != oids.end();
}

void Decode(ByteView value, TVxCertBasicConstraintsExtension& extension) {
  TDerReader members = TDerReader::OfSequence(value);
  extension.CertificateAuthority = members.ReadOptionalFlag();
  if (!members.AtEnd()) extension.PathLengthConstraint = members.ReadSmallInteger();
  members.ExpectEnd();
}

void Decode(ByteView value, TVxCertKeyUsageExtension& extension) {
  TDerReader reader(value);
  const TDerBitString bits = reader.ReadBitString();
  reader.ExpectEnd();
  for (size_t bit = 0; bit <= static_cast<size_t>(TVxKeyUsageFlag::kfDecipherOnly); ++bit)
    if (bits.Test(bit)) extension.KeyUsages.Include(TVxKeyUsageFlag(bit));
}

void Decode(ByteView value, TVxCertExtendedKeyUsageExtension& extension) {
  for (TDerReader purposes = TDerReader::OfSequence(value); !purposes.AtEnd();)
    extension.ExtendedKeyUsages.push_back(purposes.ReadObjectIdentifier());
}

void Decode(ByteView value, TVxCertSubjectAlternativeNameExtension& extension) {
  extension.GeneralNames = ReadGeneralNames(TDerReader::OfSequence(value));
}

std::string ReadPolicy(TDerReader policy) {
  std::string oid = policy.ReadObjectIdentifier();
  if (policy.AtEnd()) return oid;
  for (TDerReader qualifiers = policy.EnterLast(); !qualifiers.AtEnd();) {
    TDerReader qualifier = qualifiers.Enter();
    qualifier.ReadObjectIdentifier();
    qualifier.ReadAny();
    qualifier.ExpectEnd();
  }
  return oid;
}

void Decode(ByteView value, TVxCertPoliciesExtension& extension) {
  try {
    for (TDerReader policies = TDerReader::OfSequence(value); !policies.AtEnd();)
      extension.Policies.push_back(ReadPolicy(policies.Enter()));
    RequireWellFormed(!HasDuplicates(extension.Policies));
  } catch (const EVxError&) {
    extension.Policies.clear();
  }
}

void Decode(ByteView value, TVxCertCRLDistributionPointsExtension& extension) {
  for (TDerReader points = TDerReader::OfSequence(value); !points.AtEnd();) {
    TDerReader point = points.Enter();
    extension.DistributionPoints.push_back(
        ReadDistributionPointName(point).value_or(TVxGeneralNames()));
    point.ReadOptional(PrimitiveTag(1));    // reasons
    point.ReadOptional(ConstructedTag(2));  // cRLIssuer
    point.ExpectEnd();
  }
}

template <class Extension>
bool TryFill(std::optional<Extension>& slot, const TRawExtension& raw) {
  if (raw.oid != Extension::kOid) return false;
  slot = Extension();
  slot->Critical = raw.critical;
  Decode(raw.value, *slot);
  return true;
}

}  // namespace

std::vector<TRawExtension> ReadRawExtensions(TDerReader list) {
  std::vector<TRawExtension> extensions;
  while (!list.AtEnd()) {
    TDerReader extension = list.Enter();
    extensions.push_back({extension.ReadObjectIdentifier(), extension.ReadOptionalFlag(),
                          extension.Read(DerTag::kOctetString).content});
    extension.ExpectEnd();
  }
  std::ranges::sort(extensions, {}, &TRawExtension::oid);
  RequireWellFormed(std::ranges::adjacent_find(extensions, {}, &TRawExtension::oid) ==
                    extensions.end());
  return extensions;
}

TVxExtensions::TVxExtensions(TDerReader list) {
  for (const TRawExtension& raw : ReadRawExtensions(list)) {
    const bool is_known =
        std::apply([&](auto&... slots) { return (TryFill(slots, raw) || ...); }, known_);
    if (!is_known && (raw.critical || raw.oid == kOidNameConstraints)) has_unknown_critical_ = true;
  }
}

bool TVxExtensions::AllowsKeyUsage(TVxKeyUsageFlag usage) const {
  const auto* extension = FindByClass<TVxCertKeyUsageExtension>();
  return !extension || extension->KeyUsages.Contains(usage);
}

bool TVxExtensions::AllowsPurpose(std::string_view purpose) const {
  const auto* extension = FindByClass<TVxCertExtendedKeyUsageExtension>();
  return !extension || std::ranges::any_of(extension->ExtendedKeyUsages, [&](const auto& listed) {
    return listed == purpose || listed == kOidAnyExtendedKeyUsage;
  });
}

}  // namespace tazmir
