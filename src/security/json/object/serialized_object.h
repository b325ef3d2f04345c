// Objects that are written as JSON and filled from it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "runtime/shared_object.h"

namespace tazmir {

class TSerializedObject;
struct TPublishedProperty;

// What the serializers know of a class. published.h shows how to declare one.
struct TSerializedClass {
  std::string_view Name;
  const TSerializedClass* Base;  // Null for a direct descendant of TSerializedObject.
  std::span<const TPublishedProperty> Properties;
  Ref<TSerializedObject> (*Create)();  // Null for a class that cannot be made without arguments.
};

// Counted, so that a Variant can carry one. Objects that refer to each other in a circle stay
// alive until their owner breaks it.
class TSerializedObject : public TSharedObject {
 public:
  [[nodiscard]] virtual const TSerializedClass& Class() const = 0;
};

// A list of objects that knows the class of which to make new ones.
struct TSerializedList {
  explicit TSerializedList(const TSerializedClass& item_class) : ItemClass(&item_class) {}

  const TSerializedClass* ItemClass;
  std::vector<Ref<TSerializedObject>> Items;
};

}  // namespace tazmir
