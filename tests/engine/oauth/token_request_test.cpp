// The token request of a sign-in, through the browser stand-in and the redirect listener, against
// a provider on loopback that refuses the code.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <future>
#include <string>

#include "engine/oauth/oauth.h"
#include "runtime/format.h"
#include "runtime/utility.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tcp_peer.h"

namespace tazmir {
namespace {

using test::ScriptedPeer;
using test::TcpStream;

constexpr std::string_view kEndOfHead = "\r\n\r\n";

// Posts the code, and leaves a failed request to the sign-in's own report, which reads the
// provider's error from the body of the failure.
class TTokenRequestOAuth final : public TAdoNetOAuth {
 public:
  TTokenRequestOAuth(std::string token_url, TAdoNetOAuthCallback callback)
      : TAdoNetOAuth("Agent/1", std::move(callback), {.LandingUrl = "https://landing.example/"}),
        token_url_(std::move(token_url)) {}
  ~TTokenRequestOAuth() override { Stop(); }

 private:
  void ExchangeAuthorizationCode(const TQueryItems& items) override {
    const TQueryItems answer =
        PostForm(token_url_, BuildQuery({{"code", GetQueryValue(items, "code")}}));
    ReportResult(FindItem(answer, "refresh_token"));
  }

  const std::string token_url_;
};

// Sends the browser back to the listener with a code and the state it was given.
ScriptedPeer::Script Authorize() {
  return [](TcpStream& client) {
    const std::string head = client.ReadUntil(kEndOfHead);
    const size_t query = head.find('?');
    const TQueryItems items = SplitQuery(head.substr(query + 1, head.find(' ', query) - query - 1));
    const std::string back =
        GetQueryValue(items, "redirect_uri") + "/?" +
        BuildQuery({{"code", "c0de"}, {"state", GetQueryValue(items, "state")}});
    client.Write(Format("HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n", back));
  };
}

// Takes the form, and refuses it with `answer`.
ScriptedPeer::Script Refuse(std::string answer) {
  return [answer = std::move(answer)](TcpStream& client) {
    const std::string head = client.ReadUntil(kEndOfHead);
    const size_t length_at = head.find("Content-Length: ");
    ASSERT_NE(length_at, std::string::npos);
    (void)client.Read(std::stoul(head.substr(length_at + 16)));
    client.Write(answer);
  };
}

TEST(TokenRequest, AProvidersJsonErrorOfTwoKibibytesReachesTheReport) {
  ::setenv("BROWSER", test::TestFile("module/signin/browser.py").c_str(), 1);
  ::setenv("SIGNIN_BROWSER", "{}", 1);
  const ScopeExit restore([] {
    ::unsetenv("BROWSER");
    ::unsetenv("SIGNIN_BROWSER");
  });
  // The error comes last, where a body cut short would lose it.
  const std::string tail = R"(","error":"invalid_grant"})";
  std::string error = R"({"error_description":")";
  while (error.size() + tail.size() < 2048) error += "The code has expired: ask for a new one, ";
  error = error.substr(0, 2048 - tail.size()) + tail;
  const ScriptedPeer provider(Authorize());
  const ScriptedPeer token(Refuse(Format(
      "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n%s",
      error.size(), error)));

  std::promise<TAdoNetOAuthResult> report;
  std::future<TAdoNetOAuthResult> reported = report.get_future();
  TTokenRequestOAuth oauth(
      Format("http://127.0.0.1:%d/token", token.Port()),
      [&report](const TAdoNetOAuthResult& result) { report.set_value(result); });
  const int ports[] = {test::FreePort()};
  oauth.StartListener({.Endpoint = Format("http://127.0.0.1:%d/authorize", provider.Port())},
                      ports);
  ASSERT_EQ(reported.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const TAdoNetOAuthResult result = reported.get();
  EXPECT_EQ(result.Result, "");
  EXPECT_EQ(result.Error, "Aauthorization error: Bad Request\r\ninvalid_grant");
}

}  // namespace
}  // namespace tazmir
