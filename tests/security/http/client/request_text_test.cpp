// The texts that a request is made of and the choice of what follows an answer: nothing here
// touches a socket.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text/encoding.h"
#include "security/http/client/digest.h"
#include "security/http/client/next_step.h"
#include "security/http/client/request_message.h"
#include "security/http/text/http_parser.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using testing::HasSubstr;
using testing::Not;
using enum TVxRequestMethod;

// Parses the message's own CurrentUri and formats with the result, so a test sets the address in
// one place. An exception from either step reaches the test.
std::string Head(const TRequestMessage& message) {
  return FormatRequestHead(message, ParseRequestUri(message.CurrentUri));
}

// Sets nothing but the address, so the GET and the keep-alive that tests expect come from the
// defaults of TRequestMessage.
TRequestMessage Get(std::string uri) {
  TRequestMessage message;
  message.CurrentUri = std::move(uri);
  return message;
}

TEST(RequestHead, HasNoFragmentAndEncodesSpacesInThePath) {
  // A space becomes %20 in the path but + in the query, and the text from # on is dropped. Port 81
  // stays in the Host field.
  EXPECT_EQ(Head(Get("http://h:81/a b/c.txt?x=1 2#frag")),
            "GET /a%20b/c.txt?x=1+2 HTTP/1.1\r\nHost: h:81\r\nConnection: keep-alive\r\n\r\n");
}

TEST(RequestHead, ABracketedAddressKeepsItsBracketsOnlyInTheHostField) {
  const TVxUrlParts url = ParseRequestUri("https://[::1]:8443/x");
  // Host and Port keep the punctuation of the address, the brackets and the colon, while
  // HostName() and PortNumber() give the bare values: ::1 and 8443.
  EXPECT_EQ(url.Host, "[::1]");
  EXPECT_EQ(url.Port, ":8443");
  EXPECT_EQ(url.HostName(), "::1");
  EXPECT_EQ(url.PortNumber(), 8443);
  // With no port in the address, the number comes from the scheme, 80 for http.
  EXPECT_EQ(ParseRequestUri("http://[fe80::1]/").PortNumber(), 80);
  EXPECT_THAT(Head(Get("http://[::1]:8080/")), HasSubstr("\r\nHost: [::1]:8080\r\n"));
}

TEST(RequestHead, CookiesAreJoinedAsTheyAre) {
  TRequestMessage message = Get("http://h/");
  message.Cookies = {"a=1", "b=\"x y\""};
  // The separator is a bare semicolon without a space, and quotes and spaces within a value are
  // neither encoded nor escaped.
  EXPECT_THAT(Head(message), HasSubstr("\r\nCookie: a=1;b=\"x y\"\r\n"));
}

TEST(RequestHead, LineBreaksAnywhereRaiseBeforeAnythingIsSent) {
  // Builds a new message for each change, so that a raise can only come from the one field that
  // the change spoiled.
  const auto with = [](auto change) {
    TRequestMessage message = Get("http://h/");
    change(message);
    return message;
  };
  // A lone CR and a lone LF count as much as the pair. The text with the NUL needs its explicit
  // length of 3, since the literal alone would end after the a.
  for (const std::string& bad :
       std::vector<std::string>{"a\r\nX: y", "a\nb", std::string("a\0b", 3), "a\rb"}) {
    EXPECT_THROW(Head(with([&](auto& m) { m.UserAgent = bad; })), ArgumentException);
    EXPECT_THROW(Head(with([&](auto& m) { m.Cookies = {bad}; })), ArgumentException);
    EXPECT_THROW(Head(with([&](auto& m) { m.Host = bad; })), ArgumentException);
    EXPECT_THROW(Head(with([&](auto& m) { m.Headers.Add("X-A", bad); })), ArgumentException);
    EXPECT_THROW(Head(with([&](auto& m) { m.Headers.Add(bad, "v"); })), ArgumentException);
    // Here the address itself is bad, so the exception may come from parsing it or from
    // formatting; the test accepts both.
    EXPECT_THROW(Head(Get("http://h/" + bad)), ArgumentException);
  }
  // A colon within a name would move its end: the line "X:Y: v" reads as the field X with the
  // value "Y: v".
  EXPECT_THROW(Head(with([](auto& m) { m.Headers.Add("X:Y", "v"); })), ArgumentException);
}

TEST(RequestHead, OnlyTheTunnelCarriesTheProxyFields) {
  TRequestMessage message = Get("https://server:8443/p");
  message.Proxy.Address = "proxy";
  message.Proxy.Credentials.UserName = "pu";
  message.Proxy.Credentials.Password = "pp";
  message.Credentials.UserName = "su";
  message.Credentials.Password = "sp";
  message.UserAgent = "agent";
  const TVxUrlParts url = ParseRequestUri(message.CurrentUri);

  // The request line and Host both name the server with its port, not the proxy. The Basic value
  // is the Base64 of pu:pp, so the server's own su:sp does not show up in the tunnel head.
  EXPECT_EQ(FormatTunnelHead(message, url),
            "CONNECT server:8443 HTTP/1.1\r\nHost: server:8443\r\n"
            "Proxy-Connection: keep-alive\r\nPort: 8443\r\n"
            "Proxy-Authorization: Basic cHU6cHA=\r\nUser-Agent: agent\r\n\r\n");
  const std::string head = FormatRequestHead(message, url);
  // The bare word Proxy covers Proxy-Connection and Proxy-Authorization at once. What goes through
  // the tunnel reaches the server, which must not learn the proxy's password.
  EXPECT_THAT(head, Not(HasSubstr("Proxy")));
  EXPECT_THAT(head, Not(HasSubstr("Port:")));
  EXPECT_THAT(head, HasSubstr("\r\nAuthorization: Basic c3U6c3A=\r\n"));
}

TEST(RequestHead, ChunkedIsTheLastTransferCoding) {
  TRequestMessage message = Get("http://h/");
  message.Method = rmPOST;
  message.SendChunked = true;
  // The caller's order puts chunked first, and formatting has to move it. The receiver finds the
  // end of the body by the chunks, so they must be the outermost coding.
  message.TransferEncoding = "chunked, gzip";
  EXPECT_THAT(Head(message), HasSubstr("\r\nTransfer-Encoding: gzip, chunked\r\n"));
  // A length beside the chunks would tell the receiver of two different ends for one body.
  EXPECT_THAT(Head(message), Not(HasSubstr("Content-Length")));
}

TEST(RequestCheck, ABufferedBodyNeedsItsLength) {
  // PATCH and DELETE are held to the same rule, although the message names only POST and PUT.
  for (const TVxRequestMethod method : {rmPOST, rmPUT, rmPATCH, rmDELETE}) {
    TRequestMessage message = Get("http://h/");
    message.Method = method;
    message.RequestBuffer = {1, 2, 3};
    EXPECT_RAISES(CheckRequest(message), HttpException,
                  "ContentLength must be set for POST or PUT requests");
    message.ContentLength = 3;
    EXPECT_NO_THROW(CheckRequest(message));
  }
  TRequestMessage get = Get("http://h/");
  // A length of 0 is still a length that was set, so it is refused for GET too; unset and zero are
  // different states.
  get.ContentLength = 0;
  EXPECT_RAISES(CheckRequest(get), HttpException,
                "Cannot send a content-body with the GET verb-type");
}

TEST(Url, ReferencesResolveAsInTheExamplesOfRfc3986) {
  // The query and the last segment d;p give way to a relative path, so g joins /b/c/ and becomes
  // /b/c/g, while ../g drops c as well and becomes /b/g.
  constexpr std::string_view kBase = "http://a/b/c/d;p?q";
  // Steps above the root are dropped: ../../../g has one .. too many for /b/c/ and still gives /g.
  // Dot segments count only in the path, so those after ? or # stay as written. A reference with a
  // scheme of its own, such as http:g, takes nothing from the base.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},
  };
  for (const auto& [reference, expected] : cases) {
    EXPECT_EQ(ResolveUrl(kBase, reference), expected) << reference;
  }
}

TEST(Url, FormsEncodeWholeCharactersInTheirCodePage) {
  // In code page 1252 é is the one byte E9. The space turns into +, ~ is encoded and * is left as
  // it is.
  EXPECT_EQ(TVxHttpParser::UrlEncode("é ~*", &Encoding::GetEncoding(1252)), "%E9+%7E*");
  // Without an encoding the text goes out as UTF-8, two bytes for é and three for €. A character's
  // bytes are encoded together, not each char as a character of its own.
  EXPECT_EQ(TVxHttpParser::UrlEncode("é€"), "%C3%A9%E2%82%AC");
  // Code page 1252 has no Ж, so its decimal number, 1046 for U+0416, goes out as a character
  // reference, whose own & # and ; are not percent-encoded.
  EXPECT_EQ(TVxHttpParser::UrlEncode("Ж", &Encoding::GetEncoding(1252)), "&#1046;");
}

TEST(HeaderParameters, TheFirstSeparatorEndsTheNameAndBackslashesEscapeInQuotes) {
  // Name and value part at the first = or colon, whichever comes first, so nonce keeps the second
  // = in its value. The comma inside the quotes of opaque does not end that parameter.
  const TStrValueStringList list =
      TVxHttpParser::ParseParameters(R"(realm="a \"b\" \\c", nonce=x=y, opaque:"o,p")");
  EXPECT_EQ(list.GetValue("realm"), R"(a "b" \c)");
  EXPECT_EQ(list.GetValue("nonce"), "x=y");
  EXPECT_EQ(list.GetValue("opaque"), "o,p");
}

TEST(NextStep, FollowsOnlyWhatTheStatusAllows) {
  using enum TNextStep::TKind;
  // One redirect and one retry are left, and the server may ask for a wait of at most 5 seconds.
  const TAttemptBudget budget{.RedirectsLeft = 1, .RetriesLeft = 1, .LongestRetryAfter = 5};
  struct Case {
    TAnswerSummary answer;
    TNextStep step;
  };
  // A 502 is tried again after one second unasked, but a 503 only if it names a wait within the
  // budget: 3 fits, 6 does not, and none at all fails. A refusal by the proxy outweighs the
  // status, so that even a 200 or a redirect with a location fails.
  const Case cases[] = {
      {{.Status = 200}, {kDone}},
      {{.Status = 204}, {kDone}},
      {{.Status = 302, .HasNewLocation = true}, {kRedirect}},
      {{.Status = 302}, {kFail}},
      {{.Status = 305, .HasNewLocation = true}, {kFail}},
      {{.Status = 304}, {kFail}},
      {{.Status = 401}, {kAuthenticate}},
      {{.Status = 404}, {kFail}},
      {{.Status = 502}, {kRetry, std::chrono::seconds(1)}},
      {{.Status = 503, .RetryAfter = 3}, {kRetry, std::chrono::seconds(3)}},
      {{.Status = 503, .RetryAfter = 6}, {kFail}},
      {{.Status = 503}, {kFail}},
      {{.Status = 407, .RefusedByProxy = true}, {kFail}},
      {{.Status = 302, .HasNewLocation = true, .RefusedByProxy = true}, {kFail}},
      {{.Status = 200, .RefusedByProxy = true}, {kFail}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseNextStep(c.answer, budget), c.step) << c.answer.Status;
  }
  // An empty budget allows neither redirects nor retries, so statuses that could otherwise lead on
  // end in failure.
  EXPECT_EQ(ChooseNextStep({.Status = 302, .HasNewLocation = true}, {}), TNextStep{kFail});
  EXPECT_EQ(ChooseNextStep({.Status = 504}, {}), TNextStep{kFail});
}

// The example of RFC 7616, section 3.9.1.
TEST(Digest, AnswersTheExampleOfRfc7616WithEitherHash) {
  const TVxNetworkCredential credentials{.UserName = "Mufasa", .Password = "Circle of Life"};
  // The %s is a plain marker that the loop replaces with the name of the hash; the rest of the
  // challenge is the same for both.
  const std::string challenge =
      R"(Digest realm="http-auth@example.org", qop="auth, auth-int", algorithm=%s, )"
      R"(nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", )"
      R"(opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS")";
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"MD5", "8ca523f5e9506fed4657c9700eebdbec"},
      {"SHA-256", "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"}};
  for (const auto& [algorithm, response] : cases) {
    std::string text = challenge;
    text.replace(text.find("%s"), 2, algorithm);
    // The last argument fixes the client nonce. It goes into the hash, so without it the response
    // could not be compared with a known value.
    const std::optional<std::string> answer =
        AnswerDigestChallenge(text, credentials, "GET", "/dir/index.html",
                              "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ");
    ASSERT_TRUE(answer) << algorithm;
    // Of the offered "auth, auth-int" the answer takes auth. The values of qop, nc and algorithm
    // stand without quotes, the others within them.
    EXPECT_EQ(*answer,
              std::string(R"(Digest username="Mufasa", realm="http-auth@example.org", )"
                          R"(uri="/dir/index.html", )"
                          R"(nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", qop=auth, )"
                          R"(nc=00000001, cnonce="f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ", )"
                          R"(response=")") +
                  std::string(response) +
                  R"(", opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS", algorithm=)" +
                  std::string(algorithm));
  }
}

TEST(Digest, QuotesAreEscapedAndOtherChallengesAreLeftAlone) {
  const TVxNetworkCredential credentials{.UserName = R"(a"b\c)", .Password = "p"};
  const auto answer = AnswerDigestChallenge(R"(Digest realm="r", qop="auth", nonce="n")",
                                            credentials, "GET", "/", "c");
  ASSERT_TRUE(answer);
  // The quote and the backslash of the name each get a backslash; a bare quote would end the value
  // early.
  EXPECT_THAT(*answer, HasSubstr(R"(username="a\"b\\c")"));
  // The challenge named no algorithm, so the answer names none either.
  EXPECT_THAT(*answer, Not(HasSubstr("algorithm")));
  EXPECT_FALSE(AnswerDigestChallenge(R"(Basic realm="r")", credentials, "GET", "/"));
  // The hash for auth-int covers the body, which is not among the arguments, so a challenge that
  // offers nothing else gets no answer.
  EXPECT_FALSE(AnswerDigestChallenge(R"(Digest realm="r", qop="auth-int", nonce="n")", credentials,
                                     "GET", "/"));
  // None of these challenges carries a nonce, which each response is computed from, and the last
  // has no parameters at all.
  for (const char* challenge : {R"(Digest realm="r", qop="auth", algorithm=SHA-1)",
                                R"(Digest realm="r", qop="auth", algorithm=MD5-sess)",
                                R"(Digest realm="r", qop="auth-int,auth")", "Digest"}) {
    EXPECT_FALSE(AnswerDigestChallenge(challenge, credentials, "GET", "/")) << challenge;
  }
}

}  // namespace
}  // namespace tazmir
