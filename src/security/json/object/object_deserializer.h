// Objects from JSON.
//
// A member fills the published property of its name, in any letter case; a member without one is
// ignored. A value that does not suit its property raises JSONException, and a text that is no
// number or date EConvertError. An empty array leaves its property as it was. Lists of strings and
// of objects are added to, while other arrays are replaced.
#pragma once

#include <string_view>

#include "runtime/variant.h"
#include "security/json/object/serialized_object.h"

namespace tazmir {

class TCRJSONValue;

// Reads JSON text. An extended form such as "$numberLong" cannot fill a property.
class TTextToObjectDeserializer {
 public:
  [[nodiscard]] static Ref<TSerializedObject> ToObject(std::string_view text,
                                                       const TSerializedClass* object_class);
  [[nodiscard]] static TSerializedList ToList(std::string_view text,
                                              const TSerializedClass& item_class);
};

// Reads a value tree. A value that only BSON has counts as a string that holds its JSON text.
class TJSONToObjectDeserializer {
 public:
  // Raises ArgumentException without a class, or when the value is no object.
  [[nodiscard]] static Ref<TSerializedObject> ToObject(const TCRJSONValue& value,
                                                       const TSerializedClass* object_class);

  // Converts for a receiver of the kind `type`; varSharedObject makes an object of `object_class`.
  // JSON's null is always Null. An integer comes as int32_t, or int64_t for the 64-bit kinds, and
  // is unsigned only where the kind and the value call for it. A value that does not convert raises
  // InvalidDataException; so does a date-time outside the years 1 to 9999 ("Invalid DateTime") as a
  // date, while as text it raises the text writer's JSONException.
  [[nodiscard]] static Variant JSONValueToVariant(const TCRJSONValue& value, TVarType type,
                                                  const TSerializedClass* object_class = nullptr);
};

}  // namespace tazmir
