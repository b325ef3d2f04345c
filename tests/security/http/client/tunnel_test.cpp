// The HTTP tunnel over this client, through a small relay script in Python.
#include <gtest/gtest.h>

#include <string>

#include "runtime/number_text.h"
#include "security/http/http_services.h"
#include "security/transport/tunnel/vio_http.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tcp_peer.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;

TEST(HttpTunnel, CarriesBytesBothWaysAfterAFailedFirstAttempt) {
  InstallHttpServices();
  test::Process relay(
      {test::kSystemPython, test::TestFile("security/http/client/tunnel_relay.py")});
  const int relay_port = StrToInt(relay.ReadLine().value_or(""));

  const test::ScriptedPeer target([](test::TcpStream& client) { client.Echo(); });
  THttpOptions http;
  http.Enabled = true;
  http.Url = "http://127.0.0.1:" + std::to_string(relay_port) + "/tunnel";
  {
    TCRVioHttp tunnel(http, {}, "127.0.0.1", target.Port());
    tunnel.SetConnectionTimeout(10);
    tunnel.SetReceiveTimeout(10);
    tunnel.Connect();
    ASSERT_TRUE(tunnel.GetConnected());

    for (const std::string& message : {std::string("hello"), std::string(100000, 'x')}) {
      EXPECT_EQ(tunnel.Write(AsBytes(message)), message.size());
      std::string echoed;
      while (echoed.size() < message.size()) {
        ASSERT_TRUE(tunnel.WaitForData(10s));
        TBytes buffer(70000);
        const size_t count = tunnel.ReadNoWait(buffer);
        ASSERT_GT(count, 0);
        echoed += AsText(ByteView(buffer).first(count));
      }
      EXPECT_EQ(echoed, message);
    }
    EXPECT_FALSE(tunnel.WaitForData(300ms));  // Nothing more is on its way.
    tunnel.Close();
    EXPECT_FALSE(tunnel.GetConnected());
  }
  relay.CloseInput();
  EXPECT_EQ(relay.ReadLine(), "2");  // Each attempt made a connect request of its own.
}

}  // namespace
}  // namespace tazmir
