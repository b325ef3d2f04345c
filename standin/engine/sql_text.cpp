/*
 * Scans SQL just closely enough to tell comments and quoted text from the rest, and copies it with
 * the name after each free-standing colon respelt. ParameterKey puts a parameter's name through
 * the same respelling, so that it can meet its marker. SkipFiller and MayChangeRows look only at
 * how a text begins.
 */
#include "standin/engine/sql_text.h"

#include <algorithm>
#include <utility>

#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::standin {
namespace {

using TBrackets = std::pair<std::string_view, std::string_view>;

constexpr TBrackets kComments[] = {{"--", "\n"}, {"/*", "*/"}};
constexpr TBrackets kQuotes[] = {{"'", "'"}, {"\"", "\""}, {"`", "`"}, {"[", "]"}};

// The size of the enclosed text that `sql` starts with, or 0.
template <size_t kCount>
size_t EnclosedSize(std::string_view sql, const TBrackets (&kinds)[kCount]) {
  for (const auto& [open, close] : kinds) {
    if (!sql.starts_with(open)) continue;
    const size_t end = sql.find(close, open.size());
    // Text left open runs to the end of the SQL. A doubled quote needs no case of its own: 'a''b'
    // passes as two enclosed texts in a row.
    return end == sql.npos ? sql.size() : end + close.size();
  }
  return 0;
}

bool IsNameChar(char c) {
  const auto code = static_cast<uint8_t>(c);
  return IsAsciiLetter(code) || IsDigit(code) || c == '_' || c == '$' || code >= 0x80;
}

// A name with only the characters that SQLite allows in a marker.
std::string Respell(std::string_view name) {
  std::string result;
  for (const char& c : name) {
    if (IsNameChar(c)) {
      result += c;
    } else {
      // The byte's code in hex, so a#1 becomes a$231 and "a b" becomes a$20b.
      result += Format("$%.2x", static_cast<uint8_t>(c));
    }
  }
  return result;
}

// Removes the name that follows a colon from `sql`, and gives it without its quotes.
std::string_view TakeMarkerName(std::string_view& sql) {
  // A quote without a partner starts no name: the loop below then takes nothing, and the colon is
  // copied alone.
  if (const size_t end = sql.starts_with('"') ? sql.find('"', 1) : sql.npos; end != sql.npos) {
    return std::exchange(sql, sql.substr(end + 1)).substr(1, end - 1);
  }
  size_t size = 0;
  while (size < sql.size() && (IsNameChar(sql[size]) || sql[size] == '#')) ++size;
  return std::exchange(sql, sql.substr(size)).substr(0, size);
}

}  // namespace

std::string RewriteMarkers(std::string_view sql) {
  std::string result;
  while (!sql.empty()) {
    // At least one character is taken, so the loop ends. A colon within a comment or quotes is
    // part of a longer piece, and so is not taken for a marker.
    const size_t size =
        std::max({EnclosedSize(sql, kComments), EnclosedSize(sql, kQuotes), size_t{1}});
    const std::string_view piece = std::exchange(sql, sql.substr(size)).substr(0, size);
    result += piece;
    if (piece == ":") result += Respell(TakeMarkerName(sql));
  }
  return result;
}

std::string ParameterKey(std::string_view name) { return UnicodeUpperCase(Respell(name)); }

std::string_view SkipFiller(std::string_view sql) {
  while (true) {
    sql = TrimLeft(sql);
    const size_t size = sql.starts_with(';') ? 1 : EnclosedSize(sql, kComments);
    if (size == 0) return sql;
    sql.remove_prefix(size);
  }
}

bool MayChangeRows(std::string_view sql) {
  // WITH can also open a plain query, so the answer means something only for a statement that
  // SQLite does not call read-only.
  constexpr std::string_view kKeywords[] = {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"};
  sql = SkipFiller(sql);
  return std::ranges::any_of(kKeywords, [&](auto word) { return StartsWithText(sql, word); });
}

}  // namespace tazmir::standin
