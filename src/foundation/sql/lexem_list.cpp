#include "foundation/sql/lexem_list.h"

#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr auto kSymbols = [] {
  constexpr std::string_view kCharacters = R"(!"#$%&'()*+,-./:;<=>?@[\]^_`)";
  std::array<TLexemEntry, kCharacters.size()> entries{};
  for (int code = lxExclamation; code <= lxGrave; ++code) {
    entries[code - 1] = {kCharacters.substr(code - 1, 1), code};
  }
  return entries;
}();

constexpr auto kKeywords =
    SortedLexems({{"AND", lxDefaultAND}, {"NOT", lxDefaultNOT}, {"OR", lxDefaultOR}});

}  // namespace

constinit const TLexemList DefaultSymbolLexems = kSymbols;
constinit const TLexemList DefaultKeywordLexems = kKeywords;

const TLexemEntry* TLexemList::Find(std::string_view text) const {
  if (text.size() > max_length_) return nullptr;
  const auto found = std::ranges::partition_point(
      entries_, [text](const TLexemEntry& entry) { return CompareText(entry.Text, text) < 0; });
  return found != entries_.end() && SameText(found->Text, text) ? &*found : nullptr;
}

std::string_view TLexemList::TextOf(int code) const {
  const auto found = std::ranges::find(entries_, code, &TLexemEntry::Code);
  return found == entries_.end() ? std::string_view() : found->Text;
}

}  // namespace tazmir
