// The kinds of nodes and tokens, and what the text form and BSON call each of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tazmir {

enum class TCRJSONTag : uint8_t {
  jtNone,
  jtObject,
  jtObjectEnd,
  jtPair,
  jtArray,
  jtArrayEnd,
  jtString,
  jtNumber,
  jtBoolean,
  jtNull,
  jtComma,
  jtColon,
  jtObjectId,
  jtInt32,
  jtInt64,
  jtDateTime,
  jtJavaCode,
  jtUndefined,
  jtJavaScopeCode,
  jtRegex,
  jtTimestamp,
  jtBinary,
  jtDouble,
  jtBytes,
  jtMinKey,
  jtMaxKey,
  jtDBPointer,
  jtDecimal128,
};

// How deep objects and arrays may lie inside each other in anything that is read.
inline constexpr int kMaxJSONDepth = 512;

struct TJSONTagInfo {
  TCRJSONTag Tag;
  std::string_view Name;            // The enumerator's, such as "jtNumber".
  std::string_view ClassName;       // The node class; empty for a mere token.
  std::string_view Error;           // What a malformed one raises.
  std::optional<uint8_t> BsonType;  // The element's type byte.
  std::string_view ExtendedKey;     // The first key of its object in the text form, if it has one.
};

[[nodiscard]] const TJSONTagInfo& InfoOf(TCRJSONTag tag);
[[nodiscard]] std::optional<TCRJSONTag> TagOfBsonType(uint8_t type);
// Ignores letter case.
[[nodiscard]] std::optional<TCRJSONTag> TagOfExtendedKey(std::string_view key);

// Raises JSONException with the tag's Error. That of jtNone is "Invalid value".
[[noreturn]] void RaiseInvalidJSON(TCRJSONTag tag = TCRJSONTag::jtNone);

inline void CheckJSON(bool condition, TCRJSONTag tag = TCRJSONTag::jtNone) {
  if (!condition) [[unlikely]]
    RaiseInvalidJSON(tag);
}

// For a tag or type byte that `operation` has no rule for.
[[noreturn]] void RaiseUnknownTag(std::string_view operation, std::string_view subject, int value);

}  // namespace tazmir
