// The text of a connection string: name=value pairs separated by ";".
//
// A value is trimmed unless it stands in double quotes, inside which a quote is doubled. Neither
// ";" nor "=" separates inside double quotes or between "/*" and "*/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/exception.h"

namespace tazmir {

class EConnectionStringError : public Throwable<EConnectionStringError> {
 public:
  using Throwable::Throwable;
};

struct TConnectionStringPair {
  std::string Name;
  std::string Value;
  bool Quoted = false;
};
using TConnectionStringPairs = std::vector<TConnectionStringPair>;

// In the order of the text. A segment without "=" has an empty value. Raises EConnectionStringError
// for a missing name and for one given twice.
[[nodiscard]] TConnectionStringPairs ParseToList(std::string_view text);

inline constexpr std::string_view kDefaultQuotedChars = "\";=";

// Whether the value has one of `quoted_chars`, or would not be read back as it is.
[[nodiscard]] bool NeedsQuoting(std::string_view value,
                                std::string_view quoted_chars = kDefaultQuotedChars);

// The form in which any value is read back unchanged, and cannot add a pair.
[[nodiscard]] std::string QuoteValue(std::string_view value,
                                     std::string_view quoted_chars = kDefaultQuotedChars);

// Whether the first and the last character are double quotes.
[[nodiscard]] bool IsQuoted(std::string_view value);

// Whether, moreover, every quote between them is doubled, so that the text is one single value.
[[nodiscard]] bool IsWellQuoted(std::string_view value);

[[nodiscard]] std::string UnquoteValue(std::string_view value);

// Appends a piece that is not empty, after a ";" if one is needed.
void AppendText(std::string& text, std::string_view piece);

}  // namespace tazmir
