#include "security/asn1/pem.h"

#include <algorithm>

#include "runtime/text.h"
#include "security/asn1/der.h"
#include "security/base/base64.h"
#include "security/base/error.h"

namespace tazmir {
namespace {

constexpr std::string_view kDashes = "-----";
constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr size_t kBytesPerLine = 48;

// Steps up to `mark`, or to the end if there is none, and returns what lay before.
std::string_view TakeUntil(std::string_view& text, std::string_view mark) {
  const std::string_view taken = text.substr(0, text.find(mark));
  text.remove_prefix(taken.size());
  return taken;
}

bool Skip(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool IsBase64OrSpace(char c) {
  return IsAsciiLetter(c) || IsDigit(c) ||
         std::string_view("+/= \t\r\n").find(c) != std::string_view::npos;
}

}  // namespace

bool TPemBlock::HasLabel(std::initializer_list<std::string_view> labels) const {
  return std::ranges::find(labels, label) != labels.end();
}

bool TPemBlock::IsEncrypted() const { return TrimLeft(body).starts_with("Proc-Type: 4,ENCRYPTED"); }

TSecureBytes TPemBlock::Decode() const {
  RequireWellFormed(std::ranges::all_of(body, IsBase64OrSpace));
  TSecureBytes der(TBase64::MaxDecodedSize(body.size()));
  der.resize(TBase64::DecodeBlock(body, der, true).written);
  return der;
}

std::optional<TPemBlock> TPemReader::Next() {
  for (;;) {
    TakeUntil(rest_, kBegin);
    if (!Skip(rest_, kBegin)) return std::nullopt;
    const std::string_view label = TakeUntil(rest_, kDashes);
    if (label.find('\n') != label.npos || !Skip(rest_, kDashes)) continue;
    const std::string_view body = TakeUntil(rest_, kDashes);
    if (Skip(rest_, kEnd) && Skip(rest_, label) && Skip(rest_, kDashes))
      return TPemBlock{label, body};
  }
}

std::optional<TPemBlock> TPemReader::Next(std::initializer_list<std::string_view> labels) {
  std::optional<TPemBlock> block = Next();
  while (block && !block->HasLabel(labels)) block = Next();
  return block;
}

bool IsDer(ByteView data) {
  if (!TDerReader(data).NextIs(DerTag::kSequence)) return false;
  try {
    (void)TDerReader::OfSequence(data);
    return true;
  } catch (const EVxError&) {
    return false;
  }
}

std::string PemEncode(std::string_view label, ByteView der) {
  std::string text = Format("%s%s%s\n", kBegin, label, kDashes);
  while (!der.empty()) {
    const ByteView line = der.first(std::min(der.size(), kBytesPerLine));
    text += TBase64::EncodeBytes(line);
    text += '\n';
    der = der.subspan(line.size());
  }
  text += Format("%s%s%s\n", kEnd, label, kDashes);
  return text;
}

}  // namespace tazmir
