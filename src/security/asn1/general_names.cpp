#include "security/asn1/general_names.h"

#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TVxGeneralNameType;

constexpr uint8_t kTagNumberMask = 0x1F;

DerTag TagOf(TVxGeneralNameType type) {
  const bool is_structured =
      type == OtherName || type == X400Address || type == DirectoryName || type == EDIPartyName;
  const auto number = static_cast<uint8_t>(type);
  return is_structured ? ConstructedTag(number) : PrimitiveTag(number);
}

}  // namespace

TVxGeneralNames ReadGeneralNames(TDerReader names) {
  TVxGeneralNames list;
  while (!names.AtEnd()) {
    const TDerElement name = names.ReadAny();
    const auto type = TVxGeneralNameType(ToUnderlying(name.tag) & kTagNumberMask);
    RequireWellFormed(type <= RegisteredID && name.tag == TagOf(type));
    list.push_back({type, std::string(AsText(name.content))});
  }
  return list;
}

std::optional<TVxGeneralNames> ReadDistributionPointName(TDerReader& point) {
  constexpr DerTag kName = ConstructedTag(0);
  constexpr DerTag kFullName = ConstructedTag(0);
  constexpr DerTag kRelativeName = ConstructedTag(1);

  if (!point.NextIs(kName)) return std::nullopt;
  TDerReader name = point.Enter(kName);
  if (name.NextIs(kFullName)) return ReadGeneralNames(name.EnterLast(kFullName));
  (void)name.EnterLast(kRelativeName);
  return TVxGeneralNames();
}

}  // namespace tazmir
