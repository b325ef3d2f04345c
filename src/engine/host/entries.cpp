#include "engine/host/entries.h"

namespace tazmir {
namespace {

template <int kSlot, class... Args>
EngineStatus CallSlot(EngineHandle object, Args... args) {
  return SlotOf<EngineStatus(EngineHandle, Args...)>(object, kSlot)(object, args...);
}

template <int kSlot, class... Args>
void BindMethod(EngineStatus (*&entry)(EngineHandle, Args...)) {
  if constexpr (kSlot != kNoSlot) entry = CallSlot<kSlot, Args...>;
}

template <int kSlot, class Signature>
void BindFunction(Signature*& entry, EngineHandle base) {
  if constexpr (kSlot != kNoSlot) entry = SlotOf<Signature>(base, kSlot);
}

}  // namespace

TEngineEntries BindEntryPoints(const TEntryFinder& find) {
  TEngineEntries entries;
  const auto bind = [&]<class Signature>(Signature*& entry, const char* group, const char* name) {
    entry = reinterpret_cast<Signature*>(find(group, name));
  };
#define TAZMIR_BIND(group, name, ...) bind(entries.name, #group, #name);
  TAZMIR_ENGINE_ENTRIES(TAZMIR_BIND, TAZMIR_BIND, TAZMIR_BIND)
#undef TAZMIR_BIND
  return entries;
}

TEngineEntries BindObjectSlots(EngineHandle base) {
  TEngineEntries entries;
#define TAZMIR_FUNCTION(group, name, interface, slot, ...) BindFunction<slot>(entries.name, base);
#define TAZMIR_RELEASE(group, name, ...) entries.name = ReleaseObject;
#define TAZMIR_METHOD(group, name, interface, slot, ...) BindMethod<slot>(entries.name);
  TAZMIR_ENGINE_ENTRIES(TAZMIR_FUNCTION, TAZMIR_RELEASE, TAZMIR_METHOD)
#undef TAZMIR_FUNCTION
#undef TAZMIR_RELEASE
#undef TAZMIR_METHOD
  BindMethod<kCurrentDataReaderRecordSlot>(entries.CurrentDataReaderRecord);
  entries.ReleaseDataRecord = ReleaseObject;
  return entries;
}

EngineStatus ReleaseObject(EngineHandle object) {
  SlotOf<EngineCountReference>(object, kReleaseSlot)(object);
  return kEngineSuccess;
}

}  // namespace tazmir
