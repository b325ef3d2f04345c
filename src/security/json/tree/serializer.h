#pragma once

#include <string>

#include "security/json/value/value.h"

namespace tazmir {

class TCustomJSONWriter;
class TStream;

// Writes a value tree as JSON text or as BSON.
//
// A null root writes nothing, and as text neither does a bare pair or bytes node. Inside a tree
// each of them raises JSONException "Invalid value".
class TJSONSerializer {
 public:
  [[nodiscard]] static std::string ToText(const TCRJSONValue* value);

  // Writes JSON text at the stream's position.
  static void ToStream(const TCRJSONValue* value, TStream& stream);

  // Replaces the stream's content with BSON, and sets the Size of the documents in the tree. A tree
  // that has no BSON form leaves the stream as it was. A scalar root gets no document around it.
  static void ToBinaryStream(TCRJSONValue* value, TStream& stream);

  static void WriteValue(TCustomJSONWriter& writer, const TCRJSONValue* value);
};

}  // namespace tazmir
