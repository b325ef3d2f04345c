#include "security/http/text/encoded_words.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/text/encoding.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "security/base/charsets.h"
#include "security/coders/base64_coder.h"
#include "security/coders/quoted_printable.h"

namespace tazmir {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";
constexpr std::string_view kWordSuffix = "?=";
constexpr size_t kMaxWordSize = 75;
constexpr size_t npos = std::string_view::npos;

std::string_view Take(std::string_view& text, size_t count) {
  const std::string_view head = text.substr(0, count);
  text.remove_prefix(head.size());
  return head;
}

// Writes a run of text as encoded words.
class TWordEncoder {
 public:
  TWordEncoder(std::string_view special_chars, char letter, std::string_view charset)
      : encoding_(GetEncodingByCharset(charset)),
        prefix_(Format("=?%s?%s?", charset, letter)),
        use_q_(UpCase(letter) == 'Q') {
    q_.SetSpecialChars(Format("%s=?_", special_chars), "", "");
  }

  std::string Encode(std::string_view run) {
    std::string words;
    while (!run.empty()) {
      size_t size = FirstCodePoint(run).size;
      while (size < run.size()) {
        const size_t longer = size + FirstCodePoint(run.substr(size)).size;
        if (Word(run.substr(0, longer)).size() > kMaxWordSize) break;
        size = longer;
      }
      words += Word(Take(run, size));
      if (!run.empty()) words += "\r\n ";
    }
    return words;
  }

 private:
  std::string Word(std::string_view text) {
    const TBytes bytes = encoding_.GetBytes(text);
    return Format("%s%s%s", prefix_, AsText(use_q_ ? q_.Encode(bytes) : base64_.Encode(bytes)),
                  kWordSuffix);
  }

  const Encoding& encoding_;
  const std::string prefix_;
  const bool use_q_;
  TVxCoderQuotedPrintableSpecial q_;
  TVxBase64Coder base64_;
};

struct TEncodedWord {
  std::string_view before;
  std::string_view whole;
  std::string_view charset;
  std::string_view letter;
  std::string_view text;
};

// Takes the first encoded word, and what is before it, off a token.
std::optional<TEncodedWord> TakeEncodedWord(std::string_view& token) {
  const auto find_after = [token](size_t found, size_t size, std::string_view mark) {
    return found == npos ? npos : token.find(mark, found + size);
  };
  const size_t start = token.find("=?");
  const size_t charset_end = find_after(start, 2, "?");
  const size_t letter_end = find_after(charset_end, 1, "?");
  const size_t text_end = find_after(letter_end, 1, kWordSuffix);
  if (text_end == npos) return std::nullopt;

  const auto between = [token](size_t from, size_t to) { return token.substr(from, to - from); };
  const size_t end = text_end + kWordSuffix.size();
  token.remove_prefix(end);
  return TEncodedWord{between(0, start), between(start, end), between(start + 2, charset_end),
                      between(charset_end + 1, letter_end), between(letter_end + 1, text_end)};
}

std::optional<TBytes> BytesOf(const TEncodedWord& word) {
  const ByteView text = AsBytes(word.text);
  if (SameText(word.letter, "B")) return TVxBase64Coder().Decode(text);
  if (SameText(word.letter, "Q")) return TVxCoderQuotedPrintableSpecial().Decode(text);
  if (word.letter == "8") return ToBytes(text);
  return std::nullopt;
}

}  // namespace

std::string EncodeHeaderWord(std::string_view text, std::string_view special_chars, char encoding,
                             std::string_view charset) {
  if (encoding == '8')
    return Encoding::ASCII().GetString(GetEncodingByCharset(charset).GetBytes(text));

  // What looks like an encoded word already must be encoded, or it would be decoded on arrival.
  const std::string specials = Format("%s%s", special_chars, DecodeHeader(text) == text ? "" : "=");
  const auto needs_encoding = [&](char c) {
    return c < ' ' || c > '~' || specials.find(c) != npos;
  };

  TWordEncoder encoder(special_chars, encoding, charset);
  std::string result;
  std::string run;
  while (!text.empty()) {
    const std::string_view space = Take(text, text.find_first_not_of(kWhiteSpace));
    const std::string_view word = Take(text, text.find_first_of(kWhiteSpace));
    if (std::ranges::any_of(word, needs_encoding)) {
      (run.empty() ? result : run) += space;
      run += word;
    } else {
      result.append(encoder.Encode(std::exchange(run, {}))).append(space).append(word);
    }
  }
  return result + encoder.Encode(run);
}

std::string DecodeHeader(std::string_view text) {
  std::string result;
  for (bool after_word = false; !text.empty();) {
    std::string_view space = Take(text, text.find_first_not_of(kWhiteSpace));
    std::string_view token = Take(text, text.find_first_of(kWhiteSpace));
    while (const auto word = TakeEncodedWord(token)) {
      const auto bytes = BytesOf(*word);
      if (!(after_word && word->before.empty() && bytes)) result += space;
      result += word->before;
      result +=
          bytes ? GetEncodingByCharset(word->charset).GetString(*bytes) : std::string(word->whole);
      space = {};
      after_word = true;
    }
    result.append(space).append(token);
    after_word &= token.empty();
  }
  return result;
}

}  // namespace tazmir
