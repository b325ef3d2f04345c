#pragma once

#include <span>
#include <string>

#include "runtime/variant.h"
#include "security/json/object/serialized_object.h"

namespace tazmir {

class TCustomJSONWriter;

// Writes objects and variants as JSON text. An object shows its published properties, those of its
// base classes first; a null object is "{}".
//
// A property without a JSON form, and objects nested beyond kMaxJSONDepth, as in a circle, raise
// JSONException. What was written until then stays in the writer.
class TObjectSerializer {
 public:
  [[nodiscard]] static std::string ObjectToJSON(const TSerializedObject* object);
  [[nodiscard]] static std::string ListToJSON(std::span<const Ref<TSerializedObject>> list);

  static void WriteObject(TCustomJSONWriter& writer, const TSerializedObject* object);

  // A 64-bit integer becomes "$numberLong", unless it is too large for that. A kind that JSON lacks
  // becomes its text; one without a text raises EVariantError.
  static void WriteVariant(TCustomJSONWriter& writer, const Variant& value);
};

}  // namespace tazmir
