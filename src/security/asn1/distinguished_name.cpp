#include "security/asn1/distinguished_name.h"

#include "runtime/utf.h"
#include "security/asn1/der.h"
#include "security/base/error.h"

namespace tazmir {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// From big-endian code points of `width` bytes each.
std::optional<std::string> FromFixedWidth(ByteView bytes, size_t width) {
  if (bytes.size() % width != 0) return std::nullopt;
  std::string text;
  for (; !bytes.empty(); bytes = bytes.subspan(width)) {
    const auto c = static_cast<char32_t>(LoadBigEndianNumber(bytes.first(width)));
    if (c > kLastCodePoint || IsHighSurrogate(c) || IsLowSurrogate(c)) return std::nullopt;
    AppendCodePoint(text, c);
  }
  return text;
}

std::optional<std::string> FromUtf8(std::string_view text) {
  for (std::string_view rest = text; !rest.empty();) {
    const TCodePoint first = FirstCodePoint(rest);
    if (!first.valid) return std::nullopt;
    rest.remove_prefix(first.size);
  }
  return std::string(text);
}

// Nothing is ever replaced by "?", which would make different names equal.
std::optional<std::string> TextOf(const TDerElement& value) {
  switch (value.tag) {
    case DerTag::kUtf8String:
      return FromUtf8(AsText(value.content));
    case DerTag::kPrintableString:
    case DerTag::kIa5String:
    case DerTag::kT61String:  // In practice it holds Latin-1.
      return FromFixedWidth(value.content, 1);
    case DerTag::kBmpString:
      return FromFixedWidth(value.content, 2);
    case DerTag::kUniversalString:
      return FromFixedWidth(value.content, 4);
    default:
      return std::nullopt;
  }
}

}  // namespace

void TVxDistinguishedName::DecodeNames(ByteView der) {
  std::vector<std::vector<Attribute>> groups;
  for (TDerReader name = TDerReader::OfSequence(der); !name.AtEnd();) {
    std::vector<Attribute>& group = groups.emplace_back();
    TDerReader members = name.Enter(DerTag::kSet);
    do {
      TDerReader attribute = members.Enter();
      std::string type = attribute.ReadObjectIdentifier();
      const TDerElement value = attribute.ReadAny();
      attribute.ExpectEnd();
      const std::optional<std::string> text = TextOf(value);
      group.push_back(
          {std::move(type), text.value_or(std::string(AsText(value.encoded))), text.has_value()});
    } while (!members.AtEnd());
  }
  encoded_ = ToBytes(der);
  groups_ = std::move(groups);
}

std::optional<std::string> TVxDistinguishedName::FindValueByType(std::string_view oid) const {
  for (const std::vector<Attribute>& group : groups_) {
    for (const Attribute& attribute : group)
      if (attribute.is_text && attribute.type == oid) return attribute.value;
  }
  return std::nullopt;
}

std::string TVxDistinguishedName::GetValueByType(std::string_view oid) const {
  if (std::optional<std::string> value = FindValueByType(oid)) return *value;
  throw EVxError::CreateFmtCode(TVxErrorCode::seDistinguishedNameNotFound, oid);
}

std::string TVxDistinguishedName::DisplayText() const {
  for (const std::string_view oid :
       {kOidCommonName, kOidOrganizationalUnit, kOidOrganization, kOidEmailAddress}) {
    if (std::optional<std::string> value = FindValueByType(oid)) return *value;
  }
  return {};
}

}  // namespace tazmir
