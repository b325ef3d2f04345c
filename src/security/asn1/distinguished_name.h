#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"

namespace tazmir {

inline constexpr std::string_view kOidCommonName = "2.5.4.3";
inline constexpr std::string_view kOidOrganization = "2.5.4.10";
inline constexpr std::string_view kOidOrganizationalUnit = "2.5.4.11";
inline constexpr std::string_view kOidEmailAddress = "1.2.840.113549.1.9.1";

// The name of a certificate's subject or issuer (X.501), as a value.
//
// Texts are UTF-8, whichever string type held them, and may contain NULs.
class TVxDistinguishedName {
 public:
  TVxDistinguishedName() = default;
  explicit TVxDistinguishedName(ByteView der) { DecodeNames(der); }

  // Raises seWrongDataFormat, and then changes nothing.
  void DecodeNames(ByteView der);

  // The bytes that were decoded.
  [[nodiscard]] const TBytes& Encode() const { return encoded_; }

  // The same attributes in the same groups and order, with exactly the same texts.
  [[nodiscard]] bool Equals(const TVxDistinguishedName& other) const { return *this == other; }
  bool operator==(const TVxDistinguishedName& other) const { return groups_ == other.groups_; }

  // The text of the first attribute of a type. Get raises seDistinguishedNameNotFound.
  [[nodiscard]] std::optional<std::string> FindValueByType(std::string_view oid) const;
  [[nodiscard]] std::string GetValueByType(std::string_view oid) const;

  // The first there is of common name, organisational unit, organisation and e-mail address.
  [[nodiscard]] std::string DisplayText() const;

 private:
  struct Attribute {
    std::string type;
    std::string value;  // Its DER encoding unless it is a well-formed text.
    bool is_text;

    bool operator==(const Attribute&) const = default;
  };

  std::vector<std::vector<Attribute>> groups_;
  TBytes encoded_ = {0x30, 0x00};
};

using TVxDistinguishedNameList = std::vector<TVxDistinguishedName>;

}  // namespace tazmir
