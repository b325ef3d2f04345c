// SetProp and GetProp as tables:
//
//   using P = TProperty<TCar>;
//   static constexpr P kTable[] = {P::Stored<&TCar::Colour>(prColour), P::Ignored(prWings)};
//   if (!TrySetProp(kTable, *this, id, value)) TVehicle::SetProp(id, value);
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "dataaccess/provider/property_ids.h"
#include "runtime/variant.h"

namespace tazmir {

// An enumeration travels as a 64-bit integer, of which the low byte counts.
template <class T>
[[nodiscard]] T FromPropValue(const Variant& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(static_cast<uint8_t>(value.To<int64_t>()));
  } else {
    return value.To<T>();
  }
}

template <class T>
[[nodiscard]] Variant ToPropValue(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int64_t>(value);
  } else {
    return value;
  }
}

template <class Owner>
struct TProperty {
  int Id;
  void (*Set)(Owner&, const Variant&);  // Null where the id cannot be set,
  Variant (*Get)(const Owner&);         // or read.

  template <auto Member>
  static constexpr TProperty Stored(int id) {
    return {id,
            [](Owner& owner, const Variant& value) {
              owner.*Member =
                  FromPropValue<std::remove_reference_t<decltype(owner.*Member)>>(value);
            },
            [](const Owner& owner) { return ToPropValue(owner.*Member); }};
  }

  template <auto Member>
  static constexpr TProperty SetOnly(int id) {
    return {id, Stored<Member>(id).Set, nullptr};
  }

  template <auto Member>
  static constexpr TProperty GetOnly(int id) {
    return {id, nullptr, Stored<Member>(id).Get};
  }

  // These two halves combine: an id may have a row of each.
  static constexpr TProperty Ignored(int id) {
    return {id, [](Owner&, const Variant&) {}, nullptr};
  }

  template <auto Value>
  static constexpr TProperty Constant(int id) {
    return {id, nullptr, [](const Owner&) { return Variant(Value); }};
  }
};

template <class Owner>
using TPropertyTable = std::span<const TProperty<std::type_identity_t<Owner>>>;

template <class Owner>
bool TrySetProp(TPropertyTable<Owner> table, Owner& owner, int id, const Variant& value) {
  for (const auto& property : table) {
    if (property.Id != id || !property.Set) continue;
    property.Set(owner, value);
    return true;
  }
  return false;
}

template <class Owner>
[[nodiscard]] std::optional<Variant> TryGetProp(TPropertyTable<Owner> table, const Owner& owner,
                                                int id) {
  for (const auto& property : table) {
    if (property.Id == id && property.Get) return property.Get(owner);
  }
  return std::nullopt;
}

// The failures that the provider classes share. `operation` is a qualified name.
[[noreturn]] void RaiseInvalidProp(std::string_view operation, int id);
[[noreturn]] void RaiseOperationNotSupported();

}  // namespace tazmir
