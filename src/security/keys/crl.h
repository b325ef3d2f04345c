#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "runtime/date_time.h"
#include "security/asn1/distinguished_name.h"
#include "security/asn1/extensions.h"
#include "security/keys/signature_algorithm.h"

namespace tazmir {

class TVxCertificate;

// A certificate revocation list (RFC 5280, section 5). Immutable, and safe across threads.
//
// Real ones have a million entries, so these stay in the encoding and are scanned there.
class TVxCRL {
 public:
  static constexpr std::string_view kPemLabel = "X509 CRL";

  // DER, or the first CRL of a PEM text. Raises seWrongDataFormat.
  explicit TVxCRL(TBytes data);
  TVxCRL(const TVxCRL&) = delete;
  TVxCRL& operator=(const TVxCRL&) = delete;

  [[nodiscard]] const TBytes& GetRawData() const { return der_; }

  // Whether this list is the word of `issuer` on `certificate` at the time `now`, in UTC: signed by
  // it, current, complete, and meant for that kind of certificate and that distribution point.
  [[nodiscard]] bool IsValidFor(const TVxCertificate& certificate, const TVxCertificate& issuer,
                                const TVxGeneralNames& distribution_point, TDateTime now) const;

  // Whether the serial number is listed. That means nothing unless the list is valid.
  [[nodiscard]] bool Lists(const TVxCertificate& certificate) const;

 private:
  void ReadEntries(TDerReader entries);
  void ReadExtensions(TDerReader list);
  void ReadScope(TDerReader scope);
  [[nodiscard]] bool Covers(const TVxCertificate& certificate,
                            const TVxGeneralNames& distribution_point) const;

  TBytes der_;
  TSignedData envelope_;
  TVxDistinguishedName issuer_;
  TDateTime this_update_;
  std::optional<TDateTime> next_update_;
  TDerReader entries_{{}};

  std::optional<TVxGeneralNames> only_point_;
  bool only_end_entities_ = false;
  bool only_authorities_ = false;
  bool is_unsupported_ = false;  // Partial, indirect, or with an unknown critical extension.
};

using TVxCRLPtr = std::shared_ptr<const TVxCRL>;

// Supplies the CRL of a distribution point, or null. `update` asks for a fresh one, because the
// last answer was not valid.
using TVxObtainCRLEvent =
    std::function<TVxCRLPtr(void* sender, const TVxGeneralNames& distribution_point, bool update)>;

}  // namespace tazmir
