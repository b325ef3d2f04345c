#pragma once

#include "runtime/shared_object.h"
#include "runtime/variant.h"

namespace tazmir {

// The value of a dtVariant field.
class TVariantObject final : public TSharedObject {
 public:
  Variant Value;
};

// The variant owns a reference of its own. `object` may be null.
[[nodiscard]] inline Variant SharedObjectToVariant(TSharedObject* object) {
  return Ref<TSharedObject>::Retain(object);
}

// The object that `value` holds; none for Empty and Null. The variant keeps its reference.
[[nodiscard]] inline TSharedObject* VariantToSharedObject(const Variant& value) {
  if (value.IsEmptyOrNull()) return nullptr;
  const auto* object = value.GetIf<Ref<TSharedObject>>();
  TAZMIR_CHECK(object, "Invalid SharedObject");
  return object->get();
}

}  // namespace tazmir
