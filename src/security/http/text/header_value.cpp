#include "security/http/text/header_value.h"

#include <algorithm>
#include <vector>

#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

struct TQuoting {
  std::string_view specials;  // Beside blanks, control characters and ";".
  std::string_view escaped;

  bool IsSpecial(char c) const {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7F' || c == ';' ||
           specials.find(c) != std::string_view::npos;
  }
};

// By TVxHeaderQuotingType.
constexpr TQuoting kQuotings[] = {
    {"", "\"\\"},
    {R"(()<>,:./@"\)", "\"\\\r"},
    {R"(()<>,:/[]?=@"\)", "\"\\\r"},
    {R"(()<>,:/[]?={}@"\)", "\"\\"},
};

struct TParam {
  std::string_view name;
  std::string_view value;
};

// The size of the quoted text that `text` starts with, or 0 when that is not closed.
size_t QuotedSize(std::string_view text) {
  for (size_t i = 1; i < text.size(); i += text[i] == '\\' ? 2 : 1) {
    if (text[i] == '"') return i + 1;
  }
  return 0;
}

std::vector<TParam> ParseParams(std::string_view rest, const TQuoting& quoting) {
  std::vector<TParam> params;
  for (size_t semicolon; (semicolon = rest.find(';')) != std::string_view::npos;) {
    rest.remove_prefix(semicolon + 1);
    const size_t mark = rest.find_first_of("=;");
    if (mark == std::string_view::npos || rest[mark] == ';') continue;
    const std::string_view name = Trim(rest.substr(0, mark));
    rest = TrimLeft(rest.substr(mark + 1));

    const auto special = std::ranges::find_if(rest, [&](char c) { return quoting.IsSpecial(c); });
    const size_t size = rest.starts_with('"') ? QuotedSize(rest) : special - rest.begin();
    if (!name.empty() && size > 0) params.push_back({name, rest.substr(0, size)});
    rest.remove_prefix(size);
  }
  return params;
}

std::string Quoted(std::string_view value, const TQuoting& quoting) {
  if (value.starts_with('"') && QuotedSize(value) == value.size()) return std::string(value);
  std::string text;
  bool needs_quotes = false;
  for (const char c : value) {
    const bool escaped = quoting.escaped.find(c) != std::string_view::npos;
    if (escaped) text += '\\';
    text += c;
    needs_quotes |= escaped || quoting.IsSpecial(c);
  }
  return needs_quotes ? '"' + text + '"' : text;
}

}  // namespace

bool MediaTypeIs(std::string_view media_type, std::string_view kind) {
  if (kind.find('/') != std::string_view::npos) return SameText(media_type, kind);
  return StartsWithText(media_type, std::string(kind) + '/');
}

std::string_view GetHeaderMainValue(std::string_view header) {
  return Trim(header.substr(0, header.find(';')));
}

std::string GetHeaderParam(std::string_view header, std::string_view name,
                           TVxHeaderQuotingType quoting) {
  std::string_view value;
  for (const TParam& param : ParseParams(header, kQuotings[ToUnderlying(quoting)])) {
    if (SameText(param.name, name)) value = param.value;
  }
  return std::string(value);
}

std::string SetHeaderParam(std::string_view header, std::string_view name, std::string_view value,
                           TVxHeaderQuotingType quoting) {
  if (header.empty() || name.empty()) return std::string(header);
  const TQuoting& rules = kQuotings[ToUnderlying(quoting)];
  const auto is_sought = [name](const TParam& param) { return SameText(param.name, name); };
  std::vector<TParam> params = ParseParams(header, rules);
  if (std::ranges::none_of(params, is_sought)) params.push_back({name, {}});

  const std::string quoted = Quoted(value, rules);
  std::string result(header.substr(0, header.find(';')));
  for (const TParam& param : params) {
    const std::string_view written = is_sought(param) ? quoted : param.value;
    if (!written.empty()) result += Format("; %s=%s", param.name, written);
  }
  return result;
}

}  // namespace tazmir
