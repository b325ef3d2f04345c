#include "security/http/headers/typed_headers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "security/http/text/encoded_words.h"
#include "security/http/text/header_value.h"
#include "support/files.h"
#include "support/process.h"

namespace tazmir {
namespace {

using enum TVxHeaderQuotingType;

TEST(HeaderValue, SetsAParameter) {
  struct Case {
    const char *header, *value, *result;
    TVxHeaderQuotingType quoting = qtHTTP;
  };
  const Case kCases[] = {
      {"text/html", "utf-8", "text/html; p=utf-8"},
      {R"(a;P="x\";y";q=1)", "", "a; q=1"},
      {"a; flag; P=1; =2; open=\"x; q=3", "b c", "a; P=\"b c\"; q=3"},
      {"a;q=1;r=2", "x;y", "a; q=1; r=2; p=\"x;y\"", qtPlain},
      {"a", R"("x"; q="y")", R"(a; p="\"x\"; q=\"y\"")"},
      {"a", "\"x y\"", "a; p=\"x y\""},
      {"", "x", ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(SetHeaderParam(c.header, "p", c.value, c.quoting), c.result);
  EXPECT_EQ(GetHeaderParam("a; p=1; P = \"2\"", "p", qtMIME), "\"2\"");
}

TEST(EncodedWords, AreExchangedWithPython) {
  std::string text = "plain =?a?Q?b?= ";
  for (int i = 0; i < 20; ++i) text += "Grüße 😀";
  text += " end";
  for (const char letter : {'B', 'Q'}) {
    const std::string header = EncodeHeaderWord(text, "", letter, "utf-8");
    EXPECT_EQ(DecodeHeader(header), text);
    // Each word is decoded by itself, so that one that ends inside a character fails.
    EXPECT_EQ(test::RunPython(R"(
import email.header, sys
header = sys.stdin.read()
for word in header.split()[1:-1]:
    assert len(word) <= 75
    email.header.decode_header(word)[0][0].decode()
print(email.header.make_header(email.header.decode_header(header)), end="")
)",
                              header),
              text);
  }
  for (const char* charset : {"utf-8", "iso-8859-1"}) {
    const std::string header = test::RunPython(
        "import email.header; print(email.header.Header('Grüße ' * 30, input()).encode(), end='')",
        charset);
    EXPECT_EQ(test::Split(DecodeHeader(header), ' '), std::vector<std::string>(30, "Grüße"));
  }
}

TEST(EncodedWords, LeaveOtherTextAlone) {
  EXPECT_EQ(EncodeHeaderWord("Grüße aus a,b", ",", 'Q', "utf-8"),
            "=?utf-8?Q?Gr=C3=BC=C3=9Fe?= aus =?utf-8?Q?a=2Cb?=");
  EXPECT_EQ(DecodeHeader("a=?x?q?b?=-=?x?8?c?= d =?x?Z?e?= =?open"), "ab-c d =?x?Z?e?= =?open");
}

TEST(TypedHeaders, TextTypesGetACharset) {
  const std::pair<const char*, const char*> kCases[] = {
      {"text/html", "text/html; charset=ISO-8859-1"},
      {"TEXT/svg+XML", "TEXT/svg+XML; charset=us-ascii"},
      {"application/json;v=1", "application/json; v=1"},
      {"text/xml;charset=x", "text/xml;charset=x"},
      {"", ""}};
  TVxGeneralHeaderCollection headers;
  for (const auto& [given, stored] : kCases) {
    headers.SetContentType(given);
    EXPECT_EQ(headers.GetContentType(), stored);
  }
  headers.SetCharset("utf-8");
  EXPECT_EQ(headers.GetHeadersText(), "Content-Type: text/plain; charset=utf-8\r\n");
}

TEST(TypedHeaders, ContentRangeIsWrittenInAnyOrder) {
  std::string order = "0123";
  do {
    TVxGeneralHeaderCollection headers;
    for (const char part : order) {
      if (part == '0') headers.SetContentRangeFirst(0);
      if (part == '1') headers.SetContentRangeLast(99);
      if (part == '2') headers.SetContentRangeInstanceLength(1000);
      if (part == '3') headers.SetContentRangeUnits("rows");
      EXPECT_EQ(headers.GetHeadersText().find("-1"), std::string::npos);
    }
    EXPECT_EQ(headers.GetValue(headers.ContentRange), "rows 0-99/1000") << order;
  } while (std::ranges::next_permutation(order).found);
}

TEST(TypedHeaders, RangesFollowTheHeader) {
  TVxRequestHeaderCollection headers;
  headers.SetRange("bytes=1-2, 5-");
  headers.GetRanges().Add({.LastPos = 9});
  EXPECT_EQ(headers.GetRange(), "bytes=1-2,5-,-9");
  headers.SetValue("range", "rows=3-4");
  EXPECT_EQ(headers.GetRanges().Items().at(0).LastPos, 4);
  headers.GetRanges().Delete(0);
  EXPECT_EQ(headers.GetCount(), 0u);
}

TEST(TypedHeaders, Dates) {
  TVxRequestHeaderCollection headers;
  headers.Add("Last-Modified", "Sunday, 06-Nov-94 09:49:37 +0100");
  headers.SetLastModified(headers.GetLastModified());
  EXPECT_EQ(headers.GetHeaderLine(1), "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT");
  headers.SetValue("Expires", "86400");
  EXPECT_NEAR(headers.GetExpires().days, Now().days + 1, 0.1);
  headers.SetExpires({});
  EXPECT_EQ(headers.GetCount(), 2u);
}

TEST(TypedHeaders, AuthenticateListsWriteBack) {
  TVxResponseHeaderCollection headers;
  headers.SetValue("WWW-Authenticate", "a=1\na=2\rb");
  headers.WWWAuthenticate().SetValue("c", "3");
  EXPECT_EQ(headers.GetHeadersText(),
            "Server: Wardenlocker/11.0.1\r\nWWW-Authenticate: a=1\r\na=2\r\nb=\r\nc=3\r\n\r\n");
}

}  // namespace
}  // namespace tazmir
