// How the arguments and results of the engine's methods cross the C boundary.
#pragma once

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/abi/codes.h"
#include "runtime/bytes.h"
#include "standin/engine/handle_table.h"

namespace tazmir::standin {

// Thrown for a handle that is unknown, released, or of another kind than the entry takes.
struct TInvalidHandle {};

template <class Object>
[[nodiscard]] inline TCell& CellOf(EngineHandle handle) {
  TCell* cell = handles.Find(handle);
  if (!cell || cell->kind != Object::kInterface) [[unlikely]]
    throw TInvalidHandle();
  return *cell;
}

// The slots of an interface. It is defined with the exports.
[[nodiscard]] const EngineFunction* SlotsOf(TEngineInterface interface);

[[nodiscard]] EngineHandle AddText(std::string_view text);
[[nodiscard]] EngineHandle AddBuffer(ByteView bytes);

// In<T> reads a parameter of type T from kWidth arguments, and shows it for the call log.

template <class T>
struct In {
  static constexpr size_t kWidth = 1;

  static T Read(auto raw) { return static_cast<T>(raw); }
  static std::string Show(T value) {
    if constexpr (std::is_enum_v<T>) {
      return std::to_string(ToUnderlying(value));
    } else if constexpr (std::is_same_v<T, char16_t>) {
      return {static_cast<char>(value)};
    } else {
      return std::to_string(value);
    }
  }
};

template <>
struct In<std::string> {
  static constexpr size_t kWidth = 2;

  static std::string Read(const char16_t* text, int32_t length);
  static std::string Show(const std::string& text) { return text; }
};

template <>
struct In<ByteView> {
  static constexpr size_t kWidth = 2;

  static ByteView Read(const uint8_t* bytes, int32_t count);
  static std::string Show(ByteView bytes) { return std::to_string(bytes.size()) + " bytes"; }
};

// The restrictions of a schema collection.
template <>
struct In<std::vector<std::string>> {
  static constexpr size_t kWidth = 1;

  static std::vector<std::string> Read(const void* block);
  static std::string Show(const std::vector<std::string>& restrictions);
};

template <class Object>
struct In<std::shared_ptr<Object>> {
  static constexpr size_t kWidth = 1;

  static std::shared_ptr<Object> Read(EngineHandle handle) {
    return std::static_pointer_cast<Object>(CellOf<Object>(handle).object);
  }
  static std::string Show(const std::shared_ptr<Object>&) { return "object"; }
};

// Put gives the result of a call on `self` to the out-arguments.

template <class T, class Raw>
requires std::is_scalar_v<T>
void Put(const TCell&, T value, Raw* out) { *out = static_cast<Raw>(value); }

template <class Time>
void Put(const TCell&, TZoned<Time> value, Time* local, int32_t* offset_minutes) {
  *local = value.local;
  *offset_minutes = value.offset_minutes;
}

inline void Put(const TCell&, std::string_view text, EngineHandle* out) { *out = AddText(text); }
inline void Put(const TCell&, ByteView bytes, EngineHandle* out) { *out = AddBuffer(bytes); }

// Objects beget objects, and flat handles flat handles.
template <class Object>
void Put(const TCell& self, std::shared_ptr<Object> object, EngineHandle* out) {
  *out = nullptr;
  if (!object) return;
  TCell& cell = handles.Add(Object::kInterface, std::move(object));
  if (self.header.slots) cell.header.slots = SlotsOf(Object::kInterface);
  *out = cell.Handle();
}

// Calls `action` with kCount of the arguments, from kFirst on.
template <size_t kFirst, size_t kCount, class Action, class Arguments>
auto ApplySlice(Action action, const Arguments& arguments) {
  return [&]<size_t... kIndex>(std::index_sequence<kIndex...>) {
    return action(std::get<kFirst + kIndex>(arguments)...);
  }
  (std::make_index_sequence<kCount>());
}

// The parameter at kIndex, read from the arguments that stand for it.
template <size_t kIndex, class... Parameters, class Arguments>
auto ReadParameter(const Arguments& arguments) {
  using TIn = In<std::tuple_element_t<kIndex, std::tuple<Parameters...>>>;
  constexpr size_t kWidths[] = {In<Parameters>::kWidth...};
  constexpr size_t kFirst = std::accumulate(kWidths, kWidths + kIndex, size_t{0});
  return ApplySlice<kFirst, TIn::kWidth>([](auto... raw) { return TIn::Read(raw...); }, arguments);
}

}  // namespace tazmir::standin
