// The engine's entries, as flat functions and as the slots of objects. One function serves both: it
// finds the object by its handle and calls the method that has the entry's name.
#include "standin/exports.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/abi/entry_list.h"
#include "runtime/utf.h"
#include "standin/engine/command.h"
#include "standin/engine/crossing.h"
#include "standin/engine/probe.h"

namespace tazmir::standin {
namespace {

constexpr EngineStatus kFailure = -1;

// The class behind each group of entries.
using ProviderFactoryApi = TFactory;
using ConnectionApi = TConnection;
using TransactionApi = TTransaction;
using CommandApi = TCommand;
using DataTableApi = TDataTable;
using DataReaderApi = TReader;
using ColumnCollectionApi = TColumnCollection;
using ColumnApi = TColumn;
using ParameterCollectionApi = TParameterCollection;
using ParameterApi = TParameter;

// An entry's name as a template argument.
template <size_t kSize>
struct TName {
  constexpr TName(const char (&name)[kSize]) { std::copy_n(name, kSize, text); }
  char text[kSize];
};

bool IsObserved() { return is_observed.load(std::memory_order_relaxed); }

// Turns the exception in flight into a status and the last error of the handle.
EngineStatus ReportFailure(EngineHandle handle) noexcept {
  const auto report = [&](EngineStatus status, std::optional<std::string> text) {
    if (TCell* cell = handles.Find(handle)) handles.SetError(*cell, std::move(text));
    return status;
  };
  try {
    throw;
  } catch (const TInvalidHandle&) {
    return kEngineInvalidHandle;
  } catch (const TStagedFailure& failure) {
    return report(failure.status, failure.message);
  } catch (const std::exception& error) {
    return report(kFailure, error.what());
  } catch (...) {
    return report(kFailure, std::nullopt);
  }
}

template <TName kName, auto kMethod>
struct TMethodEntry;

template <TName kName, class Object, class Result, class... Parameters,
          Result (Object::*kMethod)(Parameters...)>
struct TMethodEntry<kName, kMethod> {
  template <class... Arguments>
  static EngineStatus Serve(EngineHandle handle, Arguments... arguments) try {
    Call(CellOf<Object>(handle), std::tuple(arguments...),
         std::index_sequence_for<Parameters...>());
    return kEngineSuccess;
  } catch (...) {
    return ReportFailure(handle);
  }

  template <class Arguments, size_t... kIndex>
  static void Call(const TCell& self, const Arguments& arguments, std::index_sequence<kIndex...>) {
    if (IsObserved()) [[unlikely]] {
      ObserveCall(kName.text,
                  {In<Parameters>::Show(ReadParameter<kIndex, Parameters...>(arguments))...});
    }
    const auto call = [&] {
      auto* object = static_cast<Object*>(self.object.get());
      return (object->*kMethod)(ReadParameter<kIndex, Parameters...>(arguments)...);
    };
    if constexpr (std::is_void_v<Result>) {
      call();
    } else {
      constexpr size_t kIns = (0 + ... + In<Parameters>::kWidth);
      constexpr size_t kOuts = std::tuple_size_v<Arguments> - kIns;
      ApplySlice<kIns, kOuts>([&](auto... out) { Put(self, call(), out...); }, arguments);
    }
  }
};

// Any Release entry frees a handle of any kind.
template <TName kName>
EngineStatus ServeRelease(EngineHandle handle) try {
  TCell* cell = handles.Find(handle);
  if (!cell) return kEngineInvalidHandle;
  handles.Remove(*cell);
  if (IsObserved()) ObserveCall(kName.text);
  return kEngineSuccess;
} catch (...) {
  return ReportFailure(handle);
}

// The entries without a status.

const char16_t* GetStringPtr(EngineHandle text, int32_t* length) {
  const TCell* cell = handles.Find(text);
  const bool found = cell && cell->kind == kPayloadKind;
  *length = found ? cell->payload_length : 0;
  return found ? cell->payload.data() : nullptr;
}

const uint8_t* GetBufferPtr(EngineHandle buffer, int32_t* count) {
  return reinterpret_cast<const uint8_t*>(GetStringPtr(buffer, count));
}

void ReleaseString(EngineHandle text) {
  if (TCell* cell = handles.Find(text)) handles.Remove(*cell);
}

void ReleaseBuffer(EngineHandle buffer) { ReleaseString(buffer); }

EngineHandle GetLastError(EngineHandle handle) noexcept try {
  const TCell* cell = handles.Find(handle);
  const auto text = cell ? handles.GetError(*cell) : std::nullopt;
  return text ? AddText(*text) : nullptr;
} catch (...) {
  return nullptr;
}

// A new factory, or else the text of the failure, if there is one.
TCell* TryCreateFactory(std::optional<std::string>& error) noexcept {
  try {
    if (IsObserved()) ObserveCall("CreateFactory");
    return &handles.Add(TFactory::kInterface, std::make_shared<TFactory>());
  } catch (const TStagedFailure& failure) {
    error = failure.message;
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  return nullptr;
}

EngineHandle CreateFactory(EngineHandle* error) noexcept try {
  std::optional<std::string> text;
  if (TCell* factory = TryCreateFactory(text)) return factory->Handle();
  *error = text ? AddText(*text) : nullptr;
  return nullptr;
} catch (...) {
  return nullptr;
}

// The slots that only objects have.

// A new object that shows the one behind `self` through another interface.
EngineHandle AddFace(const TCell& self, TEngineInterface interface) {
  TCell& face = handles.Add(self.kind, self.object);
  face.header.slots = SlotsOf(interface);
  return face.Handle();
}

uint32_t AddRef(EngineHandle object) { return ++static_cast<TCell*>(object)->references; }

uint32_t Release(EngineHandle object) {
  TCell& cell = *static_cast<TCell*>(object);
  const uint32_t left = --cell.references;
  if (left == 0) handles.Remove(cell);
  return left;
}

int32_t QueryInterface(EngineHandle object, const void* id, EngineHandle* result) noexcept {
  const TCell& self = *static_cast<TCell*>(object);
  const auto asks_for = [&](auto interface) {
    return InterfaceId(interface) == LoadUnaligned<TGUID>(id);
  };
  if (asks_for(TEngineInterface::IUnknown)) {
    AddRef(object);
    *result = object;
  } else if (asks_for(self.kind)) {
    *result = AddFace(self, self.kind);
  } else if (self.kind == TFactory::kInterface && asks_for(TEngineInterface::IAdoNetBase)) {
    *result = AddFace(self, TEngineInterface::IAdoNetBase);
  } else if (self.kind == TReader::kInterface && asks_for(TEngineInterface::IAdoNetDataRecord)) {
    *result = AddFace(self, TEngineInterface::IAdoNetDataRecord);
  } else {
    *result = nullptr;
  }
  return *result ? 0 : kEngineNoInterface;
}

EngineStatus CurrentDataReaderRecord(EngineHandle reader, EngineHandle* record) try {
  *record = AddFace(CellOf<TReader>(reader), TEngineInterface::IAdoNetDataRecord);
  return kEngineSuccess;
} catch (...) {
  return ReportFailure(reader);
}

// The list of entries, and the slots made from it.

struct TEntry {
  std::string_view group;
  std::string_view name;
  TEngineInterface interface;
  int slot;
  EngineFunction function;
};

// Naming the signature makes the compiler hold the function to it.
template <class Signature>
EngineFunction Erase(Signature* function) {
  return reinterpret_cast<EngineFunction>(function);
}

std::span<const TEntry> Entries() {
#define STANDIN_ENTRY(group, name, interface, slot, signature, ...) \
  {#group, #name, TEngineInterface::IAdoNet##interface, slot, Erase<signature>(__VA_ARGS__)},
#define STANDIN_FUNCTION(group, name, ...) STANDIN_ENTRY(group, name, __VA_ARGS__, name)
#define STANDIN_RELEASE(group, name, ...) \
  STANDIN_ENTRY(group, name, __VA_ARGS__, ServeRelease<#name>)
#define STANDIN_METHOD(group, name, ...) \
  STANDIN_ENTRY(group, name, __VA_ARGS__, TMethodEntry<#name, &group::name>::Serve)
  static const TEntry entries[] = {
      TAZMIR_ENGINE_ENTRIES(STANDIN_FUNCTION, STANDIN_RELEASE, STANDIN_METHOD)};
  static_assert(std::size(entries) == 189);
  return entries;
}

constexpr size_t kMostSlots = 62;
using TAllSlots = std::array<std::array<EngineFunction, kMostSlots>, kEngineInterfaceIds.size()>;

TAllSlots MakeSlots() {
  TAllSlots all{};
  for (const TEntry& entry : Entries()) {
    if (entry.slot != kNoSlot) all[ToUnderlying(entry.interface)].at(entry.slot) = entry.function;
  }
  for (auto& slots : all) {
    slots[kQueryInterfaceSlot] = Erase<EngineQueryInterface>(QueryInterface);
    slots[kAddRefSlot] = Erase<EngineCountReference>(AddRef);
    slots[kReleaseSlot] = Erase<EngineCountReference>(Release);
  }
  all[ToUnderlying(TReader::kInterface)][kCurrentDataReaderRecordSlot] =
      Erase<EngineCurrentDataReaderRecord>(CurrentDataReaderRecord);
  return all;
}

}  // namespace

const EngineFunction* SlotsOf(TEngineInterface interface) {
  static const TAllSlots all = MakeSlots();
  return all[ToUnderlying(interface)].data();
}

STANDIN_EXPORT void CreateIFactory(EngineHandle* factory, const char16_t** error) noexcept {
  std::optional<std::string> text;
  if (TCell* cell = TryCreateFactory(text)) {
    cell->header.slots = SlotsOf(TFactory::kInterface);
    *factory = cell->Handle();
  } else if (text) {
    thread_local std::u16string kept;
    kept = ToUtf16(*text);
    *error = kept.c_str();
  }
}

STANDIN_EXPORT int32_t standin_find_entry(const char* group, const char* name,
                                          void** function) noexcept {
  if (const auto status = TakeWithholding(name)) return *status;
  for (const TEntry& entry : Entries()) {
    if (entry.group != group || entry.name != name) continue;
    *function = reinterpret_cast<void*>(entry.function);
    return kEngineSuccess;
  }
  return kFailure;
}

STANDIN_EXPORT int32_t standin_live_handles() noexcept { return handles.Count(); }

STANDIN_EXPORT int32_t standin_live_factories() noexcept {
  return handles.Count(TFactory::kInterface);
}

}  // namespace tazmir::standin
