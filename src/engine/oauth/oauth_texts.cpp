#include "engine/oauth/oauth_texts.h"

#include <array>

#include "runtime/platform/system.h"
#include "runtime/text.h"
#include "security/base/base64.h"
#include "security/base/text_utils.h"
#include "security/crypto/hash/sha2.h"
#include "security/http/text/url_decode.h"
#include "security/json/tree/deserializer.h"

namespace tazmir {
namespace {

constexpr size_t kStateBytes = 16;

const TQueryItem* Find(const TQueryItems& items, std::string_view name) {
  for (const TQueryItem& item : items) {
    if (item.first == name) return &item;
  }
  return nullptr;
}

TQueryItems ParseJSONObject(std::string_view text) {
  TQueryItems items;
  const JSONValuePtr root = TJSONDeserializer::FromText(text);
  const auto* object = root ? root->As<TCRJSONObject>() : nullptr;
  if (!object) return items;
  for (const auto& pair : object->Pairs()) {
    const TCRJSONValue* value = pair->Value();
    if (value && value->Tag() == TCRJSONTag::jtString) {
      items.emplace_back(pair->NameText(), value->GetAsString());
    }
  }
  return items;
}

// Each character drawn alone, without the bias that a modulus of a byte would give.
char RandomCharacter(char first, uint8_t count) {
  const uint8_t limit = 256 - 256 % count;
  while (true) {
    uint8_t byte = 0;
    GetSystemRandom({&byte, 1});
    if (byte < limit) return static_cast<char>(first + byte % count);
  }
}

}  // namespace

std::string BuildQuery(const TQueryItems& items) {
  std::string query;
  for (const auto& [name, value] : items) {
    if (!query.empty()) query += '&';
    query += UrlEncode(name);
    query += '=';
    query += UrlEncode(value);
  }
  return query;
}

TQueryItems SplitQuery(std::string_view query) {
  TQueryItems items;
  while (true) {
    const size_t end = query.find('&');
    const std::string_view item = query.substr(0, end);
    const size_t equals = item.find('=');
    items.emplace_back(item.substr(0, equals),
                       equals == item.npos ? std::string_view() : item.substr(equals + 1));
    if (end == query.npos) return items;
    query.remove_prefix(end + 1);
  }
}

std::string GetQueryValue(const TQueryItems& items, std::string_view name) {
  const TQueryItem* item = Find(items, name);
  return item ? UrlDecode(item->second) : std::string();
}

TQueryItems ParseTokenResponse(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.starts_with('{')) return ParseJSONObject(trimmed);
  TQueryItems items;
  for (auto& [name, value] : SplitQuery(trimmed)) {
    items.emplace_back(UrlDecode(name), UrlDecode(value));
  }
  return items;
}

std::string FindItem(const TQueryItems& items, std::string_view name) {
  const TQueryItem* item = Find(items, name);
  return item ? item->second : std::string();
}

std::string NormalizeServerUrl(std::string_view server) {
  std::string url(server);
  size_t scheme_end = url.find("//");
  if (scheme_end == url.npos) {
    url.insert(0, "https://");
    scheme_end = 6;
  }
  const size_t path = url.find('/', scheme_end + 2);
  if (path != url.npos) url.resize(path);
  return url;
}

std::string FormatAuthorizationError(std::string_view first, std::string_view second, bool prefix) {
  const std::string_view head = prefix ? "Aauthorization error: " : "";
  if (!second.empty()) return std::string(head) + std::string(first) + "\r\n" + std::string(second);
  return prefix ? "Aauthorization error: \r\n" + std::string(first) : std::string(first);
}

std::string MakeState() {
  std::array<uint8_t, kStateBytes> bytes;
  GetSystemRandom(bytes);
  return Base64UrlEncode(bytes);
}

std::string MakeCodeVerifier() {
  std::string verifier;
  for (const auto& [first, count] : {std::pair{'A', 26}, {'a', 26}, {'0', 10}}) {
    for (int i = 0; i < 16; ++i) verifier += RandomCharacter(first, static_cast<uint8_t>(count));
  }
  return verifier;
}

std::string MakeCodeChallenge(std::string_view verifier) {
  return Base64UrlEncode(THash_SHA2_256().ComputeHash(AsBytes(verifier)));
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace tazmir
