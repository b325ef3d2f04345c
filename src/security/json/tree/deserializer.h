#pragma once

#include <string_view>

#include "security/json/value/containers.h"

namespace tazmir {

class TCustomJSONReader;
class TStream;

struct TJSONReadOptions {
  void* UserData = nullptr;  // For every object, and so for all inside one.
  TJSONStringType StringType = TJSONStringType::jsAnsiString;
};

// Builds a value tree from JSON text or BSON.
//
// Each call reads one value and does not look at what follows it. Input that does not start with a
// value, such as the empty text, gives null. Text is read leniently: commas are optional and bare
// words are strings. Anything malformed, an empty member name, and nesting beyond kMaxJSONDepth
// raise JSONException; a stray control byte and an unknown BSON type raise its base, Exception.
class TJSONDeserializer {
 public:
  [[nodiscard]] static JSONValuePtr FromText(std::string_view text, TJSONReadOptions options = {});

  // Start at the stream's position. Text is taken to the stream's end, BSON to the document's.
  [[nodiscard]] static JSONValuePtr FromStream(TStream& stream, TJSONReadOptions options = {});
  [[nodiscard]] static JSONValuePtr FromBinaryStream(TStream& stream,
                                                     TJSONReadOptions options = {});

  // For a reader that has begun and stands before the value's tag.
  [[nodiscard]] static JSONValuePtr FromReader(TCustomJSONReader& reader,
                                               TJSONReadOptions options = {});

  // For a reader that has just reported the value's tag.
  [[nodiscard]] static JSONValuePtr ReadValue(TCustomJSONReader& reader,
                                              TJSONReadOptions options = {});
};

}  // namespace tazmir
