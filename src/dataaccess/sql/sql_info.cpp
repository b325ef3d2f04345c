/*
 * Quotes, unquotes, folds and splits identifiers by the rules of a dialect. NormalizeName cuts a
 * dotted name into parts with FirstPartSize and brings each into the wanted form through
 * NormalizePart, which leaves the case of quoted parts alone. This rests on QuotedSize, which
 * finds where a quoted name ends, so that a point inside quotes separates nothing. The list
 * functions at the end cut at their separators without looking at quotes.
 */
#include "dataaccess/sql/sql_info.h"

#include <algorithm>

#include "runtime/text.h"

namespace tazmir {
namespace {

// The size of the well-formed quoted name at the start of `text`, or 0.
size_t QuotedSize(std::string_view text, TQuoteChars quotes) {
  if (!text.starts_with(quotes.Left)) return 0;
  for (size_t i = 1; i < text.size(); ++i) {
    // A doubled right quote is part of the name, and both are stepped over. For "a""b".c the
    // result is 6, the size up to and with the closing quote.
    if (text[i] == quotes.Right && (++i == text.size() || text[i] != quotes.Right)) return i;
  }
  return 0;
}

bool IsQuotedChain(std::string_view text, TQuoteChars quotes) {
  // True for "a"."b", but not for "a".b, whose second part is unquoted.
  while (const size_t size = QuotedSize(text, quotes)) {
    if (size == text.size()) return true;
    if (text[size] != '.') break;
    text.remove_prefix(size + 1);
  }
  return false;
}

std::string Enclosed(std::string_view name, TQuoteChars quotes) {
  const std::string right(1, quotes.Right);
  return quotes.Left + ReplaceAll(name, right, right + right) + right;
}

size_t FirstPartSize(std::string_view name, TQuoteChars quotes) {
  if (!name.starts_with(quotes.Left)) return std::min(name.find('.'), name.size());
  const size_t size = QuotedSize(name, quotes);
  // A quoted part ends here only if a point follows it; otherwise the whole rest is taken as one
  // part.
  return size > 0 && name.substr(size).starts_with('.') ? size : name.size();
}

std::string_view TakePiece(std::string_view& text, std::string_view separators) {
  const std::string_view piece = text.substr(0, text.find_first_of(separators));
  // One more for the separator, limited by the end of the text. Nothing is left after the last
  // separator, so "a;" yields one piece.
  text.remove_prefix(std::min(piece.size() + 1, text.size()));
  return Trim(piece);
}

}  // namespace

bool TSQLInfo::IsCursorKeyword(int code) const {
  return std::ranges::find(dialect_.CursorKeywords, code) != dialect_.CursorKeywords.end();
}

bool TSQLInfo::IsQuoted(std::string_view name) const {
  // Without the first test an empty name would count as quoted, since both sizes are 0.
  return !name.empty() && QuotedSize(name, dialect_.Quotes) == name.size();
}

bool TSQLInfo::QuotesNeeded(std::string_view name) const {
  const auto is_letter = [this](char c) {
    // In a dialect that folds to upper case, Emp needs quotes, for without them it would become
    // EMP.
    if (IdentCase() == TIdentCase::icUpper && c != UpCase(c)) return false;
    if (IdentCase() == TIdentCase::icLower && c != LowCase(c)) return false;
    return IsAsciiLetter(c);
  };
  const auto is_plain = [&](char c) { return is_letter(c) || IsDigit(c) || c == '_' || c == '$'; };
  return !name.empty() && !(is_letter(name[0]) && std::ranges::all_of(name, is_plain));
}

std::string TSQLInfo::Quote(std::string_view name, TQuoteChars quotes) const {
  // What is already quoted comes back unchanged instead of being quoted twice.
  return IsQuotedChain(name, dialect_.Quotes) ? std::string(name) : Enclosed(name, quotes);
}

std::string TSQLInfo::UnQuote(std::string_view name) const {
  if (!IsQuoted(name)) return std::string(name);
  const std::string right(1, RightQuote());
  return ReplaceAll(name.substr(1, name.size() - 2), right + right, right);
}

std::string TSQLInfo::NormalizeName(std::string_view name, TQuoteChars quotes, bool quote_names,
                                    bool unquoted) const {
  std::string result;
  while (true) {
    const size_t size = FirstPartSize(name, quotes);
    // An empty part adds nothing but keeps its point, so db..t stays in three parts.
    if (size > 0) result += NormalizePart(name.substr(0, size), quotes, quote_names, unquoted);
    if (size == name.size()) return result;
    result += '.';
    name.remove_prefix(size + 1);
  }
}

std::string TSQLInfo::NormalizePart(std::string_view part, TQuoteChars quotes, bool quote_names,
                                    bool unquoted) const {
  std::string name(part);
  // With quote_names the case is kept, since quoting makes it significant.
  if (!quote_names && !IsQuoted(name)) {
    if (IdentCase() == TIdentCase::icUpper) name = UnicodeUpperCase(name);
    if (IdentCase() == TIdentCase::icLower) name = UnicodeLowerCase(name);
  }
  if (!unquoted && (quote_names || QuotesNeeded(name))) return Quote(name, quotes);
  name = UnQuote(name);
  // Both flags together mean quotes only where they are needed: with upper-case folding "EMP"
  // becomes EMP, while "Emp" is quoted again.
  return quote_names && QuotesNeeded(name) ? Enclosed(name, quotes) : name;
}

TSQLObjectInfo TSQLInfo::SplitObjectName(std::string_view name) const {
  TSQLObjectInfo info;
  for (std::string* part : {&info.Name, &info.Schema, &info.Catalog}) {
    size_t start = name.size();
    // Goes from right to left, so a right quote opens a quoted stretch and a left one closes it.
    // For s."a.b" the name is "a.b", still quoted, and the schema is s. Parts beyond the third
    // from the right are dropped.
    for (bool quoted = false; start > 0 && (quoted || name[start - 1] != '.'); --start) {
      if (name[start - 1] == (quoted ? LeftQuote() : RightQuote())) quoted = !quoted;
    }
    *part = name.substr(start);
    name = name.substr(0, start > 0 ? start - 1 : 0);
  }
  return info;
}

std::string TSQLInfo::JoinNames(std::span<const std::string> names, bool normalize,
                                std::string_view separator) const {
  std::string result;
  for (const std::string& name : names) {
    if (&name != names.data()) result += separator;
    result += normalize ? NormalizeName(name) : name;
  }
  return result;
}

std::vector<std::string> TSQLInfo::SplitNames(std::string_view text, bool normalize) const {
  std::vector<std::string> names;
  while (!text.empty()) {
    std::string name(TakePiece(text, ",;"));
    if (normalize) name = NormalizeName(name, /*quote_names=*/false, /*unquoted=*/true);
    // Empty pieces are left out, so "a, b;;c" gives three names.
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

// Only ";" separates here. A blank item comes back empty, so a caller must test the list for the
// end, not the item.
std::string_view NextListItem(std::string_view& list) { return TakePiece(list, ";"); }

}  // namespace tazmir
