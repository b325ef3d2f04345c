// The names of hosts, people and places in certificate extensions (RFC 5280, section 4.2.1.6).
#pragma once

#include <string>
#include <vector>

#include "security/asn1/der.h"

namespace tazmir {

// By the number of its tag.
enum class TVxGeneralNameType {
  OtherName,
  RFC822Name,
  DNSName,
  X400Address,
  DirectoryName,
  EDIPartyName,
  UniformResourceIdentifier,
  IPAddress,
  RegisteredID,
};

struct TVxGeneralName {
  TVxGeneralNameType Type;

  // The content as it was written, NULs included: a text, the 4 or 16 bytes of an IP address, or
  // DER for the structured types.
  std::string Value;

  bool operator==(const TVxGeneralName&) const = default;
};

using TVxGeneralNames = std::vector<TVxGeneralName>;

// Reads `names` to its end.
[[nodiscard]] TVxGeneralNames ReadGeneralNames(TDerReader names);

// Reads the optional name that starts a distribution point. Nothing if it is absent, and an empty
// list if it is only relative to the name of the CRL's issuer.
[[nodiscard]] std::optional<TVxGeneralNames> ReadDistributionPointName(TDerReader& point);

}  // namespace tazmir
