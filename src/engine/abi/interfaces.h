// The kinds of object that an engine hands out, and the GUIDs by which it knows them.
#pragma once

#include <array>
#include <string_view>

#include "engine/abi/engine_abi.h"
#include "runtime/guid.h"
#include "runtime/utility.h"

namespace tazmir {

#define TAZMIR_NAME(name, guid) name,
enum class TEngineInterface { TAZMIR_ENGINE_INTERFACES(TAZMIR_NAME) };
#undef TAZMIR_NAME

#define TAZMIR_GUID(name, guid) std::string_view(guid),
inline constexpr std::array kEngineInterfaceIds = {TAZMIR_ENGINE_INTERFACES(TAZMIR_GUID)};
#undef TAZMIR_GUID

[[nodiscard]] inline TGUID InterfaceId(TEngineInterface interface) {
  return TryStringToGUID(kEngineInterfaceIds[ToUnderlying(interface)]).value();
}

}  // namespace tazmir
