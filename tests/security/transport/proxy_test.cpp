/*
 * Tests the client side of HTTP and SOCKS proxies, the server side of SOCKS, and the choice of a
 * proxy from the environment. Real proxies carry bulk data, scripted peers check or forge the
 * handshake byte by byte, and curl acts as the client of the SOCKS server. The other end runs
 * beside the test, so a peer or listener has to exist before the transport can be given its port.
 * Failures are compared by the text of the SocketException.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "fixtures.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "security/transport/proxy/system_proxy.h"
#include "support/proxies.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

using namespace std::string_literals;
using enum TCRSocksVersion;
using testing::StartsWith;

TProxyOptions Proxy(TCRSocksVersion version, std::string user = {}, std::string password = {}) {
  return {.Hostname = kLoopback, .Username = user, .Password = password, .SocksVersion = version};
}

TProxyOptions At(int port, TProxyOptions proxy) {
  proxy.Port = port;
  return proxy;
}

// With this off, SOCKS 5 gets the host name itself and leaves the lookup to the proxy; otherwise
// the name is resolved here and an address is sent.
TProxyOptions Unresolving(TProxyOptions proxy) {
  proxy.ResolveDNS = false;
  return proxy;
}

std::string Hex(std::string_view digits) { return std::string(AsText(FromHex(digits))); }

void ExpectEchoThrough(const TProxyOptions& proxy) {
  const std::string data = Noise(3 << 20);
  const ScriptedPeer target([&](TcpStream& client) { client.Echo(); });
  TCRVioTcp vio(proxy, "agent", "localhost", target.Port());
  vio.Connect();
  // The socket itself is connected to the proxy, so the remote port is the proxy's and not the
  // target's.
  EXPECT_EQ(vio.GetRemotePort(), proxy.Port);
  // The 3 MiB come back while they are still being sent. One thread that wrote everything before
  // it read could block for good once the buffers in both directions were full.
  const TThread writer([&] { EXPECT_EQ(vio.Write(AsBytes(data)), data.size()); });
  EXPECT_TRUE(ReadText(vio, data.size()) == data);
}

// Returns the text of the error that Connect raises, and checks that a failed handshake leaves the
// transport disconnected.
std::string ConnectError(const TProxyOptions& proxy, const std::string& host = kLoopback,
                         const std::string& agent = {}) {
  TCRVioTcp vio(proxy, agent, host, 443);
  const std::string message = MessageOf<SocketException>([&] { vio.Connect(); });
  EXPECT_FALSE(vio.GetConnected());
  return message;
}

TEST(Proxy, TunnelsThroughTinyproxy) {
  const TinyProxy open, guarded("ann", "secret");
  ExpectEchoThrough(At(open.Port(), Proxy(svNoSocks)));
  ExpectEchoThrough(At(guarded.Port(), Proxy(svNoSocks, "ann", "secret")));
  EXPECT_THAT(ConnectError(At(guarded.Port(), Proxy(svNoSocks))), StartsWith("HTTP error: 407"));
}

TEST(Proxy, TunnelsThroughMicrosocks) {
  const MicroSocks open, guarded("ann", "secret");
  ExpectEchoThrough(At(open.Port(), Proxy(svSocks5)));
  ExpectEchoThrough(At(guarded.Port(), Unresolving(Proxy(svSocks5, "ann", "secret"))));
  EXPECT_EQ(ConnectError(At(guarded.Port(), Proxy(svSocks5, "ann", "x"))), "Socks access denided");
}

TEST(Proxy, HandshakesSendTheirMessagesAndLeaveWhatFollowsTheReply) {
  struct Exchange {
    std::string request, reply;
  };
  // A blank agent without credentials gives a bare HTTP/1.0 request; an IPv6 host is put in
  // brackets. In the SOCKS messages 01bb is port 443, and 616e6e is the user "ann", ended by a
  // zero. With a user, SOCKS 5 offers two methods, 00 and 02, and without one just 00. The second
  // HTTP reply holds a near miss of the blank line, which must not end it early.
  const struct {
    TProxyOptions proxy;
    std::string host, agent;
    std::vector<Exchange> exchanges;
  } cases[] = {
      {Proxy(svNoSocks),
       "a.test",
       " \t",
       {{"CONNECT a.test:443 HTTP/1.0\r\n\r\n", "HTTP/1.0 200\r\n\r\n"}}},
      {Proxy(svNoSocks, "ann", "pw"),
       "::1",
       "Agent/1",
       {{"CONNECT [::1]:443 HTTP/1.1\r\nUser-Agent: Agent/1\r\n"
         "Proxy-Authorization: Basic YW5uOnB3\r\n\r\n",
         "HTTP/1.1 200 OK\r\nVia: x\r\n\r\r\n\r\n"}}},
      {Proxy(svSocks4, "ann"),
       "localhost",
       "",
       {{Hex("04 01 01bb 7f000001 616e6e 00"), Hex("00 5a 0000 00000000")}}},
      {Proxy(svSocks5),
       "::1",
       "",
       {{Hex("05 01 00"), Hex("05 00")},
        {Hex("05 01 00 04 00000000000000000000000000000001 01bb"),
         Hex("05 00 00 04 00000000000000000000000000000001 0001")}}},
      {Unresolving(Proxy(svSocks5, "u", "pw")),
       "ab",
       "",
       {{Hex("05 02 00 02"), Hex("05 02")},
        {Hex("01 01 75 02 7077"), Hex("01 00")},
        {Hex("05 01 00 03 02 6162 01bb"), Hex("05 00 00 03 01 78 0001")}}},
  };
  for (const auto& test : cases) {
    // Bytes may come right behind the other replies; a SOCKS 5 reply must stand alone.
    const std::string early = test.proxy.SocksVersion == svSocks5 ? "" : "early";
    // Sent whole, the reply arrives together with the early bytes, which the handshake must leave
    // for the first Read. Sent bytewise, it can break off at any point, and the handshake must go
    // on reading.
    for (const auto write : {&TcpStream::Write, &TcpStream::WriteBytewise}) {
      const ScriptedPeer peer([&](TcpStream& client) {
        for (const Exchange& exchange : test.exchanges) {
          EXPECT_EQ(client.Read(exchange.request.size()), exchange.request);
          (client.*write)(exchange.reply + (&exchange == &test.exchanges.back() ? early : ""));
        }
        // A byte sent beyond the expected requests would show up here in front of "go".
        EXPECT_EQ(client.Read(2), "go");
        client.Write("later");
      });
      TCRVioTcp vio(At(peer.Port(), test.proxy), test.agent, test.host, 443, TIPVersion::ivIPBoth);
      // A SOCKS 4 request has room only for an IPv4 address, so "localhost" must not resolve to
      // ::1.
      if (test.proxy.SocksVersion == svSocks4) vio.SetIPVersion(TIPVersion::ivIPv4);
      vio.Connect();
      EXPECT_EQ(vio.Write(AsBytes("go")), 2u);
      EXPECT_EQ(ReadText(vio, early.size() + 5), early + "later") << test.host;
    }
  }
}

TEST(Proxy, BadRepliesRaise) {
  // Some replies are complete but refused, and others are cut short: "03 09 78" promises a name of
  // nine bytes and brings one. 1020 bytes without a blank line exceed the limit for an HTTP
  // response. A SOCKS 5 reply with even one byte behind it is refused as too large.
  const struct {
    TCRSocksVersion version;
    std::string reply, message;
  } cases[] = {
      {svNoSocks, "HTTP/1.1 407 Who\r\nA: b\r\n\r\n", "HTTP error: 407 Who\r\nA: b"},
      {svNoSocks, "HTTP/2 200\r\n\r\n", "Unknown HTTP version: HTTP/2 20"},
      {svNoSocks, "\r\n\r\n", "Unknown HTTP version: "},
      {svNoSocks, std::string(1020, 'x'), "HTTP response is too large"},
      {svNoSocks, "HTTP/1.1 200 OK\r\n\r", "Unknown socket error"},
      {svSocks4, Hex("00 5b 0000 00000000"), "Socks access denided"},
      {svSocks4, Hex("00 5a 00"), "Unknown socket error"},
      {svSocks5, Hex("05 ff"), "Socks access denided"},
      {svSocks5, Hex("04 00"), "Socks access denided"},
      {svSocks5, Hex("05 00  05 05 00 01 00000000 0000"), "Socks access denided [5]"},
      {svSocks5, Hex("05 00  05 00 00 02"), "Unknown Socks address type [2]"},
      {svSocks5, Hex("05 00  05 00 00 03 09 78"), "Unknown socket error"},
      {svSocks5, Hex("05 00  05 00 00 01 7f000001 01bb 00"), "Socks response is too large"},
      {svSocks5, Hex("05 00  05 00 00 03 01 78 01bb") + "HTTP/1.1 200 OK\r\n\r\n",
       "Socks response is too large"},
  };
  for (const auto& test : cases) {
    const ScriptedPeer peer([&](TcpStream& client) {
      client.Write(test.reply);
      // The end of the stream turns a reply that is cut short into an error instead of an endless
      // wait. Reading to the end afterwards matters too: closing a socket with unread data can
      // reset the connection and lose the reply.
      client.EndWriting();
      client.ReadToEnd();
    });
    EXPECT_EQ(ConnectError(At(peer.Port(), Proxy(test.version))), test.message);
  }
}

TEST(Proxy, ArgumentsThatWouldChangeTheMessageAreNeverSent) {
  // SOCKS 5 gives lengths in one byte, so 255 is the most it can express.
  const std::string too_long(256, 'a');
  // A space or line break would split the HTTP request, and a zero byte would end the SOCKS 4 user
  // too early. The s suffix keeps that zero, which a plain literal would lose on its way into a
  // string.
  const struct {
    TProxyOptions proxy;
    std::string host, agent;
  } cases[] = {
      {Proxy(svNoSocks), "a b"},
      {Proxy(svNoSocks), "a\r\nX:y"},
      {Proxy(svNoSocks), "a", "x\nX: y"},
      {Proxy(svNoSocks), "a", "x\0"s},
      {Proxy(svSocks4, "a\0b"s), kLoopback},
      {Proxy(svSocks5, too_long), kLoopback},
      {Proxy(svSocks5, "a", too_long), kLoopback},
      {Unresolving(Proxy(svSocks5)), too_long},
  };
  for (const auto& test : cases) {
    // The peer must see the stream end without a single byte, so the arguments are checked before
    // the first message goes out.
    const ScriptedPeer peer([](TcpStream& client) { EXPECT_EQ(client.ReadToEnd(), ""); });
    EXPECT_EQ(ConnectError(At(peer.Port(), test.proxy), test.host, test.agent),
              "Invalid input arguments");
  }
}

TEST(Proxy, CloseEndsAHandshake) {
  TcpListener listener;
  TCRVioTcp vio(At(listener.Port(), Proxy(svSocks5)), "", kLoopback, 443);
  const TThread closer([&] {
    TcpStream client = listener.Accept();
    // Once the three bytes of the greeting have arrived, no answer follows, so Connect can end
    // only through the Close from this thread.
    client.Read(3);
    vio.Close();
  });
  EXPECT_RAISES(vio.Connect(), SocketException, "Socket was aborted");
}

TEST(Proxy, IsBypassedWhenTheCallerSpeaksHttpToItItself) {
  const ScriptedPeer target([](TcpStream& client) { EXPECT_EQ(client.ReadToEnd(), ""); });
  // Port 1 is not the target's, so the peer above sees a connection only if the proxy is passed
  // by.
  TProxyOptions proxy = At(1, Proxy(svNoSocks));
  proxy.IgnoreHttpProxy = true;
  proxy.SystemProxyFound = true;  // Left over in a copy of another transport's options.
  TCRVioTcp(proxy, "", kLoopback, target.Port()).Connect();
}

TEST(SocksServer, ServesCurl) {
  // With socks5 curl sends an address, and an IPv6 one is reported with all eight groups written
  // out; with socks5h it sends the name for the server to resolve.
  const struct {
    std::string scheme, host;
    TCRSocksVersion version;
    std::string target;
  } cases[] = {
      {"socks4", "127.0.0.2", svSocks4, "127.0.0.2"},
      {"socks5", "127.0.0.2", svSocks5, "127.0.0.2"},
      {"socks5", "[::1]", svSocks5, "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"socks5h", "a.test", svSocks5, "a.test"},
  };
  TCRVioTcp listener;
  ListenOnLoopback(listener);
  for (const auto& test : cases) {
    // The listener is already bound and listening, so curl may connect before Accept is called.
    Process curl({"curl", "-qsS", "--noproxy", "", "--proxy",
                  Format("%s://ann:pw@127.0.0.1:%d", test.scheme, listener.GetLocalPort()),
                  Format("http://%s:8080/", test.host)});
    const auto client = listener.CreateAcceptedVio(listener.Accept());
    const TEndpoint target = client->AcceptSocksRequest();
    EXPECT_EQ(target.Host, test.target);
    EXPECT_EQ(target.Port, 8080);
    EXPECT_EQ(client->ServerSocksVersion(), test.version);
    client->SendSocksReply({kLoopback, 1});
    EXPECT_EQ(ReadText(*client, 5), "GET /");
    // The length lets curl finish while the connection is still open.
    client->Write(AsBytes("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"));
    EXPECT_EQ(curl.ReadToEnd(), "hello");
  }
}

TEST(SocksServer, BadRequestsRaise) {
  // The user name of 2000 letters has no closing zero, so only the size limit stops the reading.
  // The last request breaks off inside the address and ends with the stream.
  const std::pair<std::string, std::string> cases[] = {
      {Hex("06"), "Unknown Socks version"},
      {Hex("04 02 0050 7f000001 00"), "Unsupported Socks command type"},
      {Hex("04 01 0050 7f000001") + std::string(2000, 'a'), "Socks response is too large"},
      {Hex("05 01 01"), "Unsupported Socks auth type"},
      {Hex("05 01 00  05 02 00 01"), "Unsupported Socks command type"},
      {Hex("05 01 00  05 01 00 09"), "Unknown Socks address type"},
      {Hex("05 01 00  05 01 00 01 7f"), "Unknown socket error"},
  };
  for (const auto& [request, message] : cases) {
    TCRVioTcp vio;
    TcpStream peer = ConnectToPeer(vio);
    peer.Write(request);
    peer.EndWriting();
    EXPECT_RAISES(vio.AcceptSocksRequest(), SocketException, message);
  }
}

TEST(SystemProxy, AddressLosesSchemeUserAndPath) {
  // A password may contain a slash or an at sign, so the user part ends at the at sign nearest the
  // host, and a colon in the path starts no port. A port that is missing or not a number becomes
  // 0.
  const std::pair<const char*, TEndpoint> cases[] = {
      {"http://proxy:8080/", {"proxy", 8080}},
      {"user:pw@proxy:8080", {"proxy", 8080}},
      {"socks5://user:p/@w@proxy:1080/a:b", {"proxy", 1080}},
      {"[::1]:1080", {"::1", 1080}},
      {"[::1]", {"::1", 0}},
      {"proxy", {"proxy", 0}},
      {"proxy:x", {"proxy", 0}},
  };
  for (const auto& [text, endpoint] : cases) EXPECT_EQ(ParseProxyAddress(text), endpoint) << text;
  for (const char* text : {"", "http://", ":80", "[]:80"}) EXPECT_FALSE(ParseProxyAddress(text));
}

// Variables belong to the whole process, so they are cleared both before each test and after it,
// in lower and upper case, to keep the machine's own settings out and the test's from leaking.
class ProxyEnvironment : public testing::Test {
 protected:
  ProxyEnvironment() { Clear(); }
  ~ProxyEnvironment() override { Clear(); }

  static void Clear() {
    for (const std::string_view type : ProxyTypeNames) {
      const std::string name = Format("%s_proxy", type);
      unsetenv(name.c_str());
      unsetenv(UpperCase(name).c_str());
    }
  }
};

TEST_F(ProxyEnvironment, OwnKindComesBeforeAllAndLowerCaseBeforeUpper) {
  TProxyOptions options;
  setenv("http_proxy", "http", 1);
  EXPECT_FALSE(GetSystemProxy(options));
  // The names go from the weakest to the strongest and none is unset, so each new one must win
  // over those before it. Each value is the variable's own name, which tells which one was read.
  for (const char* name : {"ALL_PROXY", "all_proxy", "SOCKS_PROXY", "socks_proxy"}) {
    setenv(name, name, 1);
    EXPECT_EQ(GetSystemProxy(options).value().Host, name);
  }
  // Until the callback names the HTTP kind, http_proxy does not count; afterwards it comes before
  // all four others, which are still set.
  options.OnGetProxyType = [] { return TCRProxyType::ptHttp; };
  EXPECT_EQ(GetSystemProxy(options).value().Host, "http");
}

TEST_F(ProxyEnvironment, TransportSendsConnectWhateverTheScheme) {
  TcpListener listener;
  setenv("all_proxy", Format("socks5://127.0.0.1:%d/", listener.Port()).c_str(), 1);
  // Connect blocks until the proxy has answered, so the proxy's part runs in its own thread.
  const TThread proxy([&] {
    TcpStream client = listener.Accept();
    EXPECT_EQ(client.ReadUntil("\r\n\r\n"), "CONNECT a.test:443 HTTP/1.0\r\n\r\n");
    client.Write("HTTP/1.0 200 OK\r\n\r\n");
  });
  // IgnoreHttpProxy does not bypass a proxy that the system settings supply, and the socks5 scheme
  // in the variable does not change the CONNECT request.
  TCRVioTcp vio({.UseSystemSettings = true, .IgnoreHttpProxy = true}, "", "a.test", 443);
  vio.Connect();
  EXPECT_TRUE(vio.ProxyOptions().SystemProxyFound);
}

}  // namespace
}  // namespace tazmir::test
