/*
 * Turns a connection string into settings by consuming a view from the left: each step takes a
 * piece off the front and leaves the rest for the next. A name is looked up in the key table, then
 * its value is read, quoted or bare, and stored through the key's member pointer. A key without a
 * member still has its value parsed, so a malformed one raises there too.
 */
#include "standin/engine/settings.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::standin {
namespace {

struct TKey {
  std::string_view name;
  std::string TSettings::*member = nullptr;  // Null for a key that changes nothing here.
};

constexpr TKey kKeys[] = {
    {"Server", &TSettings::server},
    {"User Id"},
    {"Password", &TSettings::password},
    {"Authentication Type"},
    {"Refresh Token", &TSettings::refresh_token},
    {"ClientId"},
    {"ClientSecret"},
    {"Proxy Host"},
    {"Proxy Port"},
    {"Proxy User"},
    {"Proxy Password"},
    {"Connection Timeout", &TSettings::timeout},
    {"UTC Dates"},
};

[[noreturn]] void RaiseMalformed() { throw Exception("The connection string is malformed"); }

// Removes and gives what comes before `end`, and removes `end`, which must be there.
std::string_view TakeUpTo(std::string_view& text, char end) {
  const size_t size = text.find(end);
  if (size == text.npos) RaiseMalformed();
  return std::exchange(text, text.substr(size + 1)).substr(0, size);
}

std::string TakeValue(std::string_view& text) {
  text = TrimLeft(text);
  if (!text.starts_with('"')) return std::string(Trim(TakeUpTo(text, ';')));
  std::string value;
  while (true) {
    // Drops the opening quote, or on a later round the second of a doubled pair: "a""b" gives a,
    // then one quote, then b.
    text.remove_prefix(1);
    value += TakeUpTo(text, '"');
    if (!text.starts_with('"')) break;
    value += '"';
  }
  // Only blanks may stand between the closing quote and the semicolon.
  if (!Trim(TakeUpTo(text, ';')).empty()) RaiseMalformed();
  return value;
}

}  // namespace

TSettings ParseSettings(std::string_view text) {
  // The added semicolon ends the last item, which TakeUpTo would otherwise reject. The views point
  // into this copy, so it must outlive the loop.
  const std::string terminated = std::string(text) + ';';
  text = terminated;
  TSettings settings;
  for (size_t start; (start = text.find_first_not_of("; ")) != text.npos;) {
    text.remove_prefix(start);
    const std::string_view name = Trim(TakeUpTo(text, '='));
    const auto* key = std::ranges::find_if(kKeys, [&](TKey k) { return SameText(k.name, name); });
    if (key == std::end(kKeys)) throw Exception(Format("Unknown connection key \"%s\"", name));
    std::string value = TakeValue(text);
    // When a key is repeated, the last value wins.
    if (key->member) settings.*key->member = std::move(value);
  }
  return settings;
}

}  // namespace tazmir::standin
