#include "dataaccess/expression/pattern.h"

#include <optional>

#include "foundation/text/strings.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

// What is left to match.
struct Rest {
  std::string_view text;
  std::string_view pattern;

  bool TakeRunWildcard() {
    if (!pattern.starts_with('%') && !pattern.starts_with('*')) return false;
    pattern.remove_prefix(1);
    return true;
  }

  void SkipCharacter() { text.remove_prefix(FirstCodePoint(text).size); }

  // Matches one "_" or one plain byte against a text that is not empty.
  bool TakeMatch() {
    if (pattern.empty()) return false;
    if (pattern[0] == '_') {
      SkipCharacter();
    } else {
      const bool escaped =
          pattern[0] == '\\' && pattern.size() > 1 && CharInStr(pattern[1], "%*_\\");
      if (escaped) pattern.remove_prefix(1);
      if (pattern[0] != text[0]) return false;
      text.remove_prefix(1);
    }
    pattern.remove_prefix(1);
    return true;
  }
};

}  // namespace

bool MatchesPattern(std::string_view text, std::string_view pattern) {
  Rest rest{text, pattern};
  std::optional<Rest> after_wildcard;  // Only the latest one ever needs to take more.
  while (true) {
    if (rest.TakeRunWildcard()) {
      after_wildcard = rest;
    } else if (rest.text.empty()) {
      return rest.pattern.empty();
    } else if (!rest.TakeMatch()) {
      if (!after_wildcard) return false;
      after_wildcard->SkipCharacter();
      rest = *after_wildcard;
    }
  }
}

}  // namespace tazmir
