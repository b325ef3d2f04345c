// The extensions of certificates and CRLs (RFC 5280, sections 4.2 and 5.2).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "runtime/enum_set.h"
#include "security/asn1/der.h"
#include "security/asn1/general_names.h"

namespace tazmir {

// Purposes, as extKeyUsage lists them.
inline constexpr std::string_view kOidServerAuth = "1.3.6.1.5.5.7.3.1";
inline constexpr std::string_view kOidClientAuth = "1.3.6.1.5.5.7.3.2";
inline constexpr std::string_view kOidAnyExtendedKeyUsage = "2.5.29.37.0";

// An extension whose value has not been looked at. The value is a view of the reader's bytes.
struct TRawExtension {
  std::string oid;
  bool critical;
  ByteView value;
};

// Reads `list` to its end, without keeping the order. A duplicate raises seWrongDataFormat.
[[nodiscard]] std::vector<TRawExtension> ReadRawExtensions(TDerReader list);

struct TVxCertificateExtension {
  bool Critical = false;
};

struct TVxCertBasicConstraintsExtension : TVxCertificateExtension {
  static constexpr std::string_view kOid = "2.5.29.19";

  bool CertificateAuthority = false;
  std::optional<size_t> PathLengthConstraint;  // How many authorities may follow below this one.
};

// By the number of its bit.
enum class TVxKeyUsageFlag {
  kfDigitalSignature,
  kfNonRepudiation,
  kfKeyEncipherment,
  kfDataEncipherment,
  kfKeyAgreement,
  kfKeyCertSign,
  kfCRLSign,
  kfEncipherOnly,
  kfDecipherOnly,
};

struct TVxCertKeyUsageExtension : TVxCertificateExtension {
  static constexpr std::string_view kOid = "2.5.29.15";

  TEnumSet<TVxKeyUsageFlag> KeyUsages;
};

struct TVxCertExtendedKeyUsageExtension : TVxCertificateExtension {
  static constexpr std::string_view kOid = "2.5.29.37";

  std::vector<std::string> ExtendedKeyUsages;
};

struct TVxCertSubjectAlternativeNameExtension : TVxCertificateExtension {
  static constexpr std::string_view kOid = "2.5.29.17";

  TVxGeneralNames GeneralNames;
};

struct TVxCertPoliciesExtension : TVxCertificateExtension {
  static constexpr std::string_view kOid = "2.5.29.32";

  // Empty if the extension is malformed, which does not keep its certificate from loading.
  std::vector<std::string> Policies;
};

struct TVxCertCRLDistributionPointsExtension : TVxCertificateExtension {
  static constexpr std::string_view kOid = "2.5.29.31";

  std::vector<TVxGeneralNames> DistributionPoints;  // Each is the names of one CRL.
};

// The extensions of one certificate, as a value.
class TVxExtensions {
 public:
  TVxExtensions() = default;

  // Reads `list` to its end. Raises seWrongDataFormat.
  explicit TVxExtensions(TDerReader list);

  // Null if there is none.
  template <class Extension>
  [[nodiscard]] const Extension* FindByClass() const {
    const auto& extension = std::get<std::optional<Extension>>(known_);
    return extension ? &*extension : nullptr;
  }

  // True also without a keyUsage or an extKeyUsage, since only these restrict a key.
  [[nodiscard]] bool AllowsKeyUsage(TVxKeyUsageFlag usage) const;
  [[nodiscard]] bool AllowsPurpose(std::string_view purpose) const;

  // Whether one of no class above is critical. Name constraints always count: they bind whether
  // they are critical or not, and are not evaluated.
  [[nodiscard]] bool HasUnknownCritical() const { return has_unknown_critical_; }

 private:
  template <class... Extensions>
  using Slots = std::tuple<std::optional<Extensions>...>;

  Slots<TVxCertBasicConstraintsExtension, TVxCertKeyUsageExtension,
        TVxCertExtendedKeyUsageExtension, TVxCertSubjectAlternativeNameExtension,
        TVxCertPoliciesExtension, TVxCertCRLDistributionPointsExtension>
      known_;
  bool has_unknown_critical_ = false;
};

}  // namespace tazmir
