#pragma once

namespace tazmir {

// What a string stands for in a document, which decides its form.
enum class TJSONStringRole {
  kValue,    // A string or a code text.
  kName,     // The name of a member.
  kPattern,  // The pattern or the options of a regular expression.
  kRef,      // The collection that a DB pointer refers to.
};

// In BSON such a string follows its length; the others just end at a zero byte.
[[nodiscard]] constexpr bool HasLengthPrefix(TJSONStringRole role) {
  return role == TJSONStringRole::kValue || role == TJSONStringRole::kRef;
}

// In the text form such a string has "\/" for "/".
[[nodiscard]] constexpr bool EscapesSlash(TJSONStringRole role) {
  return role == TJSONStringRole::kValue || role == TJSONStringRole::kPattern;
}

}  // namespace tazmir
