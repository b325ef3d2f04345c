/*
 * Checks the decoding of percent escapes, %u escapes, plus signs and numeric character references,
 * and the error for malformed numbers.
 */
#include "security/http/text/url_decode.h"

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/text/encoding.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(UrlDecode, EscapesAndReferences) {
  // References may be decimal or hexadecimal, the latter after x or $: 65, x41 and $41 all give A.
  // Named ones, and a number without its semicolon, stay as they are.
  const std::pair<const char*, const char*> kCases[] = {
      {"", ""},
      {"a+b%20c", "a b c"},
      {"%41%u0042&#67;", "ABC"},
      {"%E2%82%AC", "€"},
      {"%u20AC", "€"},
      {"&#x41;&#65;&#$41;", "AAA"},
      {"&amp; a&b a& x&#12", "&amp; a&b a& x&#12"},
      {"&#-1;", "\xEF\xBF\xBF"},  // The low 16 bits.
      // Two halves of one character, in either form, make that character.
      {"%uD83D%uDE00", "😀"},
      {"&#128512;", "😀"},
      {"%ud83d&#56832;", "😀"},
  };
  for (const auto& [text, decoded] : kCases) EXPECT_EQ(UrlDecode(text), decoded) << text;
  // With this encoding the single byte E9 is é; the default reads escaped bytes as UTF-8.
  EXPECT_EQ(UrlDecode("%E9t%E9", &Encoding::GetEncoding(28591)), "été");
}

TEST(UrlDecode, RefusesWhatIsNoNumber) {
  for (const char* text : {"%G1", "&#1a;", "&#;", "%4", "%", "a%u"}) {
    EXPECT_RAISES(UrlDecode(text), EArgumentOutOfRangeException, "Unknown symbol") << text;
  }
}

}  // namespace
}  // namespace tazmir
