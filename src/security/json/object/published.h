// The table by which a class shows its members to the serializers:
//
//   class TPerson : public TSerializedObject {
//    public:
//     static const TSerializedClass kClass;
//     const TSerializedClass& Class() const override { return kClass; }
//
//     int32_t Id = 0;
//     TColor Eyes = TColor::Blue;
//     Ref<TPerson> Mother;
//   };
//
//   constexpr std::array kPersonProperties = {Published<&TPerson::Id>("Id"),
//                                             Published<&TPerson::Eyes, TColor::Last>("Eyes"),
//                                             Published<&TPerson::Mother>("Mother")};
//   constinit const TSerializedClass TPerson::kClass =
//       DescribeClass<TPerson>("TPerson", kPersonProperties);
#pragma once

#include <array>
#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/currency.h"
#include "security/json/object/nullable.h"
#include "security/json/object/serialized_object.h"

namespace tazmir {

// An integer or enumeration member of any width.
struct TOrdinalField {
  void* field;
  int64_t min;
  int64_t max;
  int64_t (*get)(const void* field);
  void (*set)(void* field, int64_t value);
};

// A Ref to an object of the declared class.
struct TObjectField {
  void* field;
  const TSerializedClass* declared;
  const TSerializedObject* (*get)(const void* field);
  void (*set)(void* field, Ref<TSerializedObject> object);
};

// A member of a type that has no JSON form. Reading or writing it raises.
struct TUnsupportedField {};

// One member of one object. Arrays of dates and of nullables can be read from JSON, but dates are
// written as day counts and nullables not at all.
using TPropertyField =
    std::variant<TUnsupportedField, TOrdinalField, TObjectField, bool*, float*, double*, TCurrency*,
                 TDateTime*, std::string*, std::u16string*, IntegerNullable*, DoubleNullable*,
                 BooleanNullable*, StringNullable*, DateTimeNullable*, TIntArrNullable*,
                 std::vector<bool>*, std::vector<int32_t>*, std::vector<int64_t>*,
                 std::vector<double>*, std::vector<TDateTime>*, std::vector<IntegerNullable>*,
                 std::vector<DoubleNullable>*, std::vector<BooleanNullable>*,
                 std::vector<std::string>*, std::unique_ptr<TSerializedList>*>;

struct TPublishedProperty {
  std::string_view Name;
  TPropertyField (*Locate)(TSerializedObject& object);
};

namespace published_detail {

template <class T>
TOrdinalField OrdinalField(T& field, int64_t min, int64_t max) {
  return {&field, min, max,
          [](const void* at) { return static_cast<int64_t>(*static_cast<const T*>(at)); },
          [](void* at, int64_t value) { *static_cast<T*>(at) = static_cast<T>(value); }};
}

template <class T>
TPropertyField FieldOf(T& field) {
  static_assert(!std::is_enum_v<T>, "an enumeration is published with its last value");
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_constructible_v<TPropertyField, std::in_place_type_t<T*>, T*>) {
    return &field;
  } else if constexpr (std::integral<T> && !std::same_as<T, char> && Limits::digits < 64) {
    return OrdinalField(field, Limits::min(), Limits::max());
  } else {
    return TUnsupportedField();
  }
}

template <std::derived_from<TSerializedObject> T>
TPropertyField FieldOf(Ref<T>& field) {
  return TObjectField{&field, &T::kClass,
                      [](const void* at) -> const TSerializedObject* {
                        return static_cast<const Ref<T>*>(at)->get();
                      },
                      [](void* at, Ref<TSerializedObject> object) {
                        *static_cast<Ref<T>*>(at) = Ref<T>::Adopt(static_cast<T*>(object.Detach()));
                      }};
}

template <class Owner, class T>
T& MemberOf(TSerializedObject& object, T Owner::*member) {
  return static_cast<Owner&>(object).*member;
}

}  // namespace published_detail

template <auto kMember>
constexpr TPublishedProperty Published(std::string_view name) {
  using namespace published_detail;
  return {name, [](TSerializedObject& object) { return FieldOf(MemberOf(object, kMember)); }};
}

// For an enumeration whose values run from 0 to `kLast`.
template <auto kMember, auto kLast>
constexpr TPublishedProperty Published(std::string_view name) {
  using namespace published_detail;
  return {name, [](TSerializedObject& object) -> TPropertyField {
            return OrdinalField(MemberOf(object, kMember), 0, static_cast<int64_t>(kLast));
          }};
}

// `properties` are those that T adds to `base`.
template <std::derived_from<TSerializedObject> T>
constexpr TSerializedClass DescribeClass(std::string_view name,
                                         std::span<const TPublishedProperty> properties,
                                         const TSerializedClass* base = nullptr) {
  TSerializedClass description{name, base, properties, nullptr};
  if constexpr (std::default_initializable<T>) {
    description.Create = []() -> Ref<TSerializedObject> { return MakeRef<T>(); };
  }
  return description;
}

}  // namespace tazmir
