#pragma once

#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/abi/entry_list.h"

namespace tazmir {

// One function for each entry of the engine, whichever way it is hosted.
struct TEngineEntries {
#define TAZMIR_MEMBER(group, name, interface, slot, signature) \
  std::add_pointer_t<signature> name = nullptr;
  TAZMIR_ENGINE_ENTRIES(TAZMIR_MEMBER, TAZMIR_MEMBER, TAZMIR_MEMBER)
#undef TAZMIR_MEMBER

  // Null among flat entries, where a reader's handle also serves for its current record.
  EngineCurrentDataReaderRecord* CurrentDataReaderRecord = nullptr;
  std::add_pointer_t<ENGINE_CALL()> ReleaseDataRecord = nullptr;
};

// Gives the flat function of an entry, or raises.
using TEntryFinder = std::function<void*(std::string_view group, const char* name)>;

// The flat functions, asked for in the order of the list.
[[nodiscard]] TEngineEntries BindEntryPoints(const TEntryFinder& find);

// Functions that call the slot of the object they are given. Those that take no object are the
// slots of `base`, the engine's IAdoNetBase.
[[nodiscard]] TEngineEntries BindObjectSlots(EngineHandle base);

// The function in a slot of an engine object.
template <class Signature>
[[nodiscard]] Signature* SlotOf(EngineHandle object, int slot) {
  return reinterpret_cast<Signature*>(static_cast<EngineObject*>(object)->slots[slot]);
}

// Gives up one reference to an engine object.
EngineStatus ReleaseObject(EngineHandle object);

}  // namespace tazmir
