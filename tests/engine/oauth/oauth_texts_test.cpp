/*
 * Checks the text helpers of the sign-in without a network: queries, token responses, server
 * addresses, error texts and random proof values. In the query and token tests Python reads or
 * writes the other side of the exchange, so an encoder and a decoder here that shared a mistake
 * could not pass by agreeing with each other. The tests share no state and may run in any order.
 */
#include "engine/oauth/oauth_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "foundation/errors.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using testing::MatchesRegex;

TEST(OAuthTexts, QueryValuesReachAFormReaderWhole) {
  // The values hold the separators themselves, and one already looks escaped: "%2B" must come back
  // as those three characters, not as a plus sign.
  const TQueryItems items = {{"scope", "offline_access https://org.example/user_impersonation"},
                             {"code", "a&b+"},
                             {"x=y", "%2B;\"é#?"},
                             {"empty", ""}};
  const std::string query = BuildQuery(items);
  EXPECT_THAT(query, testing::HasSubstr("scope=offline_access%20https%3A%2F%2Forg"));
  const std::string parsed = test::RunPython(
      "import sys, urllib.parse\n"
      "for name, value in urllib.parse.parse_qsl(sys.stdin.read(), keep_blank_values=True):\n"
      "    print(f'{name}|{value}')",
      query);
  EXPECT_EQ(parsed,
            "scope|offline_access https://org.example/user_impersonation\ncode|a&b+\n"
            "x=y|%2B;\"é#?\nempty|\n");
}

TEST(OAuthTexts, QueryValueIsFoundByItsExactNameAndDecoded) {
  // "Code" and "codex" would catch a search that ignores case or matches a prefix. Of the two
  // exact matches the first wins, so the result is "a&b+" and not "3".
  const TQueryItems items = SplitQuery("Code=1&codex=2&state&code=a%26b%2B&code=3");
  EXPECT_EQ(GetQueryValue(items, "code"), "a&b+");
  EXPECT_EQ(GetQueryValue(items, "state"), "");
  // A missing name gives the same empty text as "state", which is present without a value, so a
  // caller can't tell the two apart here.
  EXPECT_EQ(GetQueryValue(items, "error"), "");
  EXPECT_EQ(GetQueryValue(SplitQuery("error=x+y%20z"), "error"), "x y z");
  EXPECT_THROW((void)GetQueryValue(SplitQuery("error=%zz"), "error"), EArgumentOutOfRangeException);
}

TEST(OAuthTexts, TokenResponseKeepsEveryCharacterOfAToken) {
  // Written by Python's json, which escapes "é" and may escape "/".
  const std::string body = test::RunPython(
      "import json\n"
      "print(json.dumps({'token_type': 'Bearer', 'scope': 'a b', 'expires_in': 3599,\n"
      "                  'refresh_token': '0.AB-c_d+e%2F,f/g:h\\u00e9', 'id': {'error': 'no'}})"
      ".replace('/', '\\\\/'))");
  const TQueryItems items = ParseTokenResponse(body);
  // A JSON body gets no form decoding: "+" and "%2F" stay as they are, while the plus sign in the
  // form body below becomes a space.
  EXPECT_EQ(FindItem(items, "refresh_token"), "0.AB-c_d+e%2F,f/g:h\u00e9");
  EXPECT_EQ(FindItem(items, "scope"), "a b");
  EXPECT_EQ(FindItem(items, "token_type"), "Bearer");
  EXPECT_EQ(FindItem(items, "expires_in"), "");  // Not a string.
  EXPECT_EQ(FindItem(items, "error"), "");       // Not at the top.

  const TQueryItems form = ParseTokenResponse("refresh%5Ftoken=a%2Bb+c&error=");
  EXPECT_EQ(FindItem(form, "refresh_token"), "a+b c");
  // An empty body still yields one item, not an empty list.
  EXPECT_EQ(ParseTokenResponse("").size(), 1u);
  EXPECT_ANY_THROW((void)ParseTokenResponse("{\"refresh_token\": \"unterminated}"));
}

TEST(OAuthTexts, ServerUrlKeepsSchemeHostAndPort) {
  for (const auto& [given, expected] : std::initializer_list<std::pair<const char*, const char*>>{
           {"org.crm.dynamics.com", "https://org.crm.dynamics.com"},
           {"org.crm.dynamics.com/main.aspx", "https://org.crm.dynamics.com"},
           {"http://org:8080/path/x", "http://org:8080"},
           {"https://org/", "https://org"}}) {
    EXPECT_EQ(NormalizeServerUrl(given), expected) << given;
  }
}

TEST(OAuthTexts, AuthorizationErrorHasItsHeadOnlyWhenAsked) {
  EXPECT_EQ(FormatAuthorizationError("access denied", "User declined", true),
            "Aauthorization error: access denied\r\nUser declined");
  EXPECT_EQ(FormatAuthorizationError("x", "", true), "Aauthorization error: \r\nx");
  EXPECT_EQ(FormatAuthorizationError("x", "y", false), "x\r\ny");
  EXPECT_EQ(FormatAuthorizationError("x", "", false), "x");
}

TEST(OAuthTexts, ProofKeyAndStateAreRandomAndWellFormed) {
  // RFC 7636, appendix B.
  EXPECT_EQ(MakeCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // Both kinds of value go into one set, so 20 rounds must leave 40 entries; a single repeat would
  // make it smaller.
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string verifier = MakeCodeVerifier();
    EXPECT_THAT(verifier, MatchesRegex("[A-Z]{16}[a-z]{16}[0-9]{16}"));
    const std::string state = MakeState();
    EXPECT_THAT(state, MatchesRegex("[-_A-Za-z0-9]{22}"));
    seen.insert(verifier);
    seen.insert(state);
  }
  EXPECT_EQ(seen.size(), 40u);
  EXPECT_TRUE(SameSecret("abc", "abc"));
  EXPECT_FALSE(SameSecret("abc", "abd"));
  // A comparison that stopped at the end of the shorter text would accept this prefix.
  EXPECT_FALSE(SameSecret("abc", "ab"));
}

}  // namespace
}  // namespace tazmir
