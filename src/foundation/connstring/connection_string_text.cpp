#include "foundation/connstring/connection_string_text.h"

#include <algorithm>

#include "foundation/sql/parser.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

class TConnectionStringParser final : public TParser {
 public:
  explicit TConnectionStringParser(std::string_view text)
      : TParser(text), last_quote_(text.rfind('"')), last_comment_end_(text.rfind("*/")) {
    DisableLineComments = true;
    KeywordLexems = {};
  }

  // The trimmed source text up to a ";", the end, or the code `other`; and the code that ended it.
  TLexem ReadUntil(int other) {
    const size_t start = CurrPos();
    int code = lxEnd;
    do {
      code = Next();
    } while (code != lxEnd && code != lxSemicolon && code != other);
    return {code, Trim(CopyText(start, LexemPos() - start))};
  }

 private:
  // A quote or "/*" that is never closed is ordinary text, or it would swallow the later pairs.
  bool IsStringQuote(char c) const override { return c == '"' && CurrPos() < last_quote_; }

  int Next() {
    const int code = GetNext().Code;
    const bool closed = last_comment_end_ != std::string_view::npos &&
                        last_comment_end_ >= LexemPos() + CommentBegin.size();
    if (code != lxComment || closed) return code;
    Back();
    CommentBegin = {};
    return GetNext().Code;
  }

  size_t last_quote_;
  size_t last_comment_end_;
};

std::string_view InsideQuotes(std::string_view value) { return value.substr(1, value.size() - 2); }

}  // namespace

TConnectionStringPairs ParseToList(std::string_view text) {
  TConnectionStringParser parser(Trim(text));
  TConnectionStringPairs pairs;
  for (bool more = true; more;) {
    const TLexem name = parser.ReadUntil(lxEqual);
    const TLexem value = name.Code == lxEqual ? parser.ReadUntil(lxEnd) : TLexem{name.Code, ""};
    more = value.Code != lxEnd;

    if (name.Text.empty()) {
      if (name.Code == lxEqual) throw EConnectionStringError("Connection parameter name missing");
      continue;
    }
    if (std::ranges::any_of(pairs, [&](auto& pair) { return SameText(pair.Name, name.Text); })) {
      throw EConnectionStringError(
          Format("Connection parameter can't be added twice: %s", name.Text));
    }
    pairs.push_back({std::string(name.Text), UnquoteValue(value.Text), IsQuoted(value.Text)});
  }
  return pairs;
}

bool NeedsQuoting(std::string_view value, std::string_view quoted_chars) {
  return value.find_first_of(quoted_chars) != std::string_view::npos ||
         value.find("/*") != std::string_view::npos || Trim(value) != value ||
         std::ranges::any_of(value, [](unsigned char c) { return c < ' '; });
}

std::string QuoteValue(std::string_view value, std::string_view quoted_chars) {
  if (!NeedsQuoting(value, quoted_chars)) return std::string(value);
  return '"' + ReplaceAll(value, "\"", "\"\"") + '"';
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

bool IsWellQuoted(std::string_view value) {
  return IsQuoted(value) &&
         ReplaceAll(InsideQuotes(value), "\"\"", "").find('"') == std::string::npos;
}

std::string UnquoteValue(std::string_view value) {
  return IsQuoted(value) ? ReplaceAll(InsideQuotes(value), "\"\"", "\"") : std::string(value);
}

void AppendText(std::string& text, std::string_view piece) {
  if (piece.empty()) return;
  if (!text.empty()) text += ';';
  text += piece;
}

}  // namespace tazmir
