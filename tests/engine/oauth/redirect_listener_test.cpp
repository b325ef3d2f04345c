/*
 * Drives the listener that waits on loopback for the browser's redirect, using real clients:
 * Python, openssl and plain sockets. A listener test constructs TOAuthThread, installs the
 * callbacks that Redirects supplies, sends requests to BoundPort() and then compares Queries()
 * with the queries that should have been accepted. Other tests feed the request parser and the
 * page builder directly with text. The rest covers which addresses and ports are taken, and that
 * destroying the listener ends its threads and connections.
 */
#include "engine/oauth/redirect_listener.h"

#include <arpa/inet.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/oauth/oauth_texts.h"
#include "engine/oauth/redirect_request.h"
#include "runtime/format.h"
#include "security/transport/socket_exception.h"
#include "support/pki.h"
#include "support/process.h"
#include "support/tcp_peer.h"

namespace tazmir {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kLanding = "https://landing.example/";

// The threads of this process. A sanitizer starts a thread of its own beside the first one that the
// program starts, so one is started and joined before the first count.
size_t ThreadCount() {
  // The initializer of a local static runs on the first call only, so later calls start no thread
  // and go straight to the count.
  static const bool warmed_up = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)warmed_up;
  // Linux keeps one directory here for each thread of the process, and the iterator skips "." and
  // "..", so the number of entries is the number of threads.
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// Holds a port on [::1] alone, as another program might, until its input ends.
constexpr const char* kHoldIPv6Loopback = R"(import socket, sys
holder = socket.socket(socket.AF_INET6)
holder.bind(("::1", 0))
holder.listen()
print(holder.getsockname()[1], flush=True)
sys.stdin.read()
)";

// The addresses that listen on the port in this network, from the kernel's tables. Each row has the
// local address as hexadecimal words in host order, then its port, and the state 0A for listening.
std::vector<std::string> ListeningAddresses(int port) {
  // Addresses are added in the order of the tables, IPv4 before IPv6, which lets the tests compare
  // the result with ElementsAre.
  std::vector<std::string> addresses;
  for (const auto& [table, family] :
       {std::pair{"/proc/self/net/tcp", AF_INET}, std::pair{"/proc/self/net/tcp6", AF_INET6}}) {
    std::ifstream file(table);
    for (std::string line; std::getline(file, line);) {
      std::istringstream row(line);
      std::string slot, local, remote, state;
      row >> slot >> local >> remote >> state;
      const size_t colon = local.find(':');
      // This also drops the heading row of each table, whose fourth column is a title and not a
      // state.
      if (state != "0A" || colon == std::string::npos) continue;
      // The table writes the port as four uppercase hexadecimal digits, so 8080 is looked up as
      // "1F90".
      if (local.substr(colon + 1) != Format("%.4X", port)) continue;
      std::array<uint8_t, 16> bytes{};
      for (size_t word = 0; word * 8 < colon; ++word) {
        const auto value =
            static_cast<uint32_t>(std::stoul(local.substr(word * 8, 8), nullptr, 16));
        std::memcpy(&bytes[word * 4], &value, sizeof value);
      }
      std::array<char, INET6_ADDRSTRLEN> text{};
      addresses.emplace_back(::inet_ntop(family, bytes.data(), text.data(), text.size()));
    }
  }
  return addresses;
}

// The status that a browser gets which comes back to the host with the query.
std::string Visit(const std::string& host, int port, const std::string& query) {
  // The script splits its input at whitespace into exactly three parts, so the query must be
  // neither empty nor contain a space. The result ends with the newline of print, hence "200\n" in
  // the tests.
  return test::RunPython(
      "import http.client, sys\n"
      "host, port, query = sys.stdin.read().split()\n"
      "connection = http.client.HTTPConnection(host, int(port), timeout=30)\n"
      "connection.request('GET', '/?' + query)\n"
      "print(connection.getresponse().status)",
      Format("%s %d %s", host, port, query));
}

// Accepts the queries whose state is "good", and keeps them.
class Redirects {
 public:
  // The Handle callback keeps a pointer to this object, which must therefore outlive the listener.
  // In the fixture it does: redirects_ is a member, while each listener is local to a test body
  // and goes first.
  TRedirectHandler Handler(std::string immediate_url = {}) {
    return {.Accepts =
                [](std::string_view query) {
                  return GetQueryValue(SplitQuery(query), "state") == "good";
                },
            .Handle =
                [this, immediate_url](std::string_view query, bool prefix) {
                  // The listener may call this on a thread of its own while the test reads the
                  // list, so both sides take the lock, and Queries() returns a copy.
                  const std::lock_guard lock(mutex_);
                  queries_.emplace_back(query);
                  EXPECT_TRUE(prefix);
                  return immediate_url;
                }};
  }

  std::vector<std::string> Queries() {
    const std::lock_guard lock(mutex_);
    return queries_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> queries_;
};

TEST(RedirectRequest, QueryComesFromTheTargetOfTheRequestLineAlone) {
  // The query starts at the first "?" and ends at "#" or a space, so "/path?a=b?c#frag" gives
  // "a=b?c", and a "?" behind the "#" counts for nothing. A query in the Referer header is
  // ignored, and a line without a version or with a bare line feed is still read.
  for (const auto& [request, query] : std::initializer_list<std::pair<const char*, const char*>>{
           {"GET /?code=1&state=2 HTTP/1.1\r\nHost: x\r\n\r\n", "code=1&state=2"},
           {"GET /?code=1 HTTP/1.0\r\nX: y\r\n\r\n", "code=1"},
           {"GET /path?a=b?c#frag HTTP/1.1\r\n\r\n", "a=b?c"},
           {"GET /favicon.ico HTTP/1.1\r\nReferer: http://localhost/?code=1\r\n\r\n", ""},
           {"GET /#x?code=1 HTTP/1.1\r\n\r\n", ""},
           {"GET /?code=1\r\n\r\n", "code=1"},
           {"GET /?code=1\nHost: x\n\n", "code=1"},
           {"GET\r\n\r\n", ""}}) {
    EXPECT_EQ(ParseRequestTarget(request), query) << request;
  }
  EXPECT_TRUE(IsGetRequestLine(AsBytes("GET /")));
  EXPECT_FALSE(IsGetRequestLine(AsBytes("HEAD /")));
  EXPECT_FALSE(IsGetRequestLine(AsBytes("GET")));
  // The result is where the blank line's terminator begins, not where it ends: "GET / HTTP/1.1" is
  // 14 characters long. With the last line feed still to come there is no end yet.
  EXPECT_EQ(FindHeaderEnd(AsBytes("GET / HTTP/1.1\r\n\r\n")), 14u);
  EXPECT_EQ(FindHeaderEnd(AsBytes("GET / HTTP/1.1\r\n\r")), std::string_view::npos);
}

TEST(RedirectRequest, PageSendsTheBrowserOn) {
  // The flag selects a delay of 0 seconds and an empty body; without it the page waits 10 seconds
  // and shows a text.
  EXPECT_EQ(ResponsePage("https://a/?b=c&d", true),
            "HTTP/1.1 200 OK\r\n\r\n<html><head><meta http-equiv='refresh' "
            "content='0;url=https://a/?b=c&d'></head><body></body></html>");
  EXPECT_THAT(ResponsePage(kLanding, false),
              HasSubstr("content='10;url=https://landing.example/'></head><body>Please return to "
                        "the application.</body>"));
}

class RedirectListener : public testing::Test {
 protected:
  // Members are initialised in the order of their declaration: root_ needs pki_, and leaf_ needs
  // both, so these lines can't be swapped.
  const test::Pki pki_;
  const test::Identity root_ = pki_.Root("Root");
  const test::Identity leaf_ = pki_.Leaf(root_, "localhost", {.key = "RSA"});
  Redirects redirects_;
};

TEST_F(RedirectListener, OnlyTheFirstAnswerWithTheRightStateReachesTheHandler) {
  TOAuthThread listener(kLanding, {}, true);
  listener.SetSyncCallback(redirects_.Handler());
  // All requests that must not count come before the real one, and several carry the good state,
  // so a listener that took any of them would record the wrong code. "refused" means that TLS was
  // answered, but with a certificate the client doesn't trust. The raw requests, one with a header
  // of over a mebibyte and one cut off before its blank line, print 0 because they get no
  // response.
  const std::string output = test::RunPython(
      R"(import http.client, socket, ssl, sys
port = int(sys.stdin.read())

def ask(method, target, headers={}):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request(method, target, headers=headers)
    response = connection.getresponse()
    body = response.read().decode()
    print(method, target, response.status, "return" in body, "landing.example" in body)

def raw(data):
    with socket.create_connection(("127.0.0.1", port)) as client:
        try:
            client.sendall(data)
            client.shutdown(socket.SHUT_WR)
            print(len(client.recv(100000)))
        except OSError:
            print(0)

ask("HEAD", "/?state=good&code=head")
socket.create_connection(("127.0.0.1", port)).close()
ask("GET", "/favicon.ico", {"Referer": "http://localhost/?state=good&code=icon"})
ask("GET", "/?state=bad&code=forged")
ask("GET", "/?code=stateless")
try:
    with socket.create_connection(("127.0.0.1", port)) as client:
        ssl.create_default_context().wrap_socket(client, server_hostname="localhost")
except ssl.SSLCertVerificationError:
    print("refused")
raw(b"GET /?state=good&code=huge HTTP/1.1\r\nX: " + b"x" * (1 << 20) + b"\r\n\r\n")
raw(b"GET /?state=good&code=cut HTTP/1.1\r\n")
ask("GET", "/?state=good&code=real")
ask("GET", "/?state=good&code=again")
)",
      std::to_string(listener.BoundPort()));
  EXPECT_EQ(output,
            "HEAD /?state=good&code=head 200 False False\n"
            "GET /favicon.ico 200 True True\n"
            "GET /?state=bad&code=forged 200 True True\n"
            "GET /?code=stateless 200 True True\n"
            "refused\n"
            "0\n"
            "0\n"
            "GET /?state=good&code=real 200 True True\n"
            "GET /?state=good&code=again 200 True True\n");
  // The later "again" has the right state too, and gets its page, but is not handed over.
  EXPECT_THAT(redirects_.Queries(), ElementsAre("state=good&code=real"));
}

TEST_F(RedirectListener, ServesTlsWithTheConfiguredIdentityOnTheSamePort) {
  TOAuthThread listener(kLanding, {}, true, {leaf_.key, leaf_.certificate});
  listener.SetSyncCallback(redirects_.Handler("https://next.example/?a=b"));
  const std::string port = std::to_string(listener.BoundPort());
  // With -ign_eof the client goes on reading after its input has ended; otherwise it could leave
  // before the page arrives.
  const std::string output =
      test::RunProgram({"openssl", "s_client", "-connect", "127.0.0.1:" + port, "-servername",
                        "localhost", "-CAfile", root_.certificate, "-verify_return_error",
                        "-verify_hostname", "localhost", "-ign_eof"},
                       "GET /?state=good&code=tls HTTP/1.1\r\nHost: localhost\r\n\r\n",
                       test::Process::Stderr::kIntoOutput);
  EXPECT_THAT(output, HasSubstr("Verify return code: 0 (ok)"));
  // The address returned by the handler replaces the landing page and is opened without delay.
  EXPECT_THAT(output, HasSubstr("content='0;url=https://next.example/?a=b'"));
  EXPECT_THAT(redirects_.Queries(), ElementsAre("state=good&code=tls"));

  // The same port also takes plain HTTP. An answer was already accepted over TLS, so this one gets
  // the waiting page and not the handler's address.
  const std::string plain = test::RunPython(
      "import http.client, sys\n"
      "connection = http.client.HTTPConnection('127.0.0.1', int(sys.stdin.read()))\n"
      "connection.request('GET', '/?state=good&code=plain')\n"
      "print(connection.getresponse().read().decode())",
      port);
  EXPECT_THAT(plain, HasSubstr("Please return to the application."));
}

TEST_F(RedirectListener, MakesALocalhostCertificateWhenNoneIsConfigured) {
  // A key without a certificate is not a complete identity, so the listener has to supply a
  // certificate itself.
  TOAuthThread listener(kLanding, {}, true, {.KeyFile = leaf_.key});
  listener.SetSyncCallback(redirects_.Handler());
  // The client turns verification off because it has no root for a generated certificate. Its loop
  // reads until the connection closes, so the test also relies on the listener closing it after
  // the page.
  const std::string output = test::RunPython(
      R"(import socket, ssl, sys
context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
with socket.create_connection(("127.0.0.1", int(sys.stdin.read()))) as raw:
    with context.wrap_socket(raw, server_hostname="localhost") as client:
        client.sendall(b"GET /?state=good&code=generated HTTP/1.1\r\n\r\n")
        page = b""
        while chunk := client.recv(4096):
            page += chunk
        der = client.getpeercert(binary_form=True)
        print(len(der) > 500, "return" in page.decode())
)",
      std::to_string(listener.BoundPort()));
  EXPECT_EQ(output, "True True\n");
  EXPECT_THAT(redirects_.Queries(), ElementsAre("state=good&code=generated"));
}

// A browser resolves localhost for itself, and may come back on either loopback address: a port
// that another program holds on one of them is taken.
TEST_F(RedirectListener, ListensOnBothLoopbackAddressesOfTheFirstPortFreeOnBoth) {
  const test::TcpListener held_on_ipv4;
  test::Process holder({test::kSystemPython, "-c", kHoldIPv6Loopback});
  // The holder prints its port only after listen(), so once this line has been read the port is
  // really taken.
  const int held_on_ipv6 = std::stoi(holder.ReadLine().value());
  const int free = test::FreePort();
  const std::vector<int> ports = {held_on_ipv4.Port(), held_on_ipv6, free};
  TOAuthThread listener(kLanding, ports, true);
  EXPECT_EQ(listener.BoundPort(), free);
  EXPECT_THAT(ListeningAddresses(free), ElementsAre("127.0.0.1", "::1"));

  listener.SetSyncCallback(redirects_.Handler());
  // A forged answer on one address must not use up the sign-in: the good one on the other address
  // is still accepted.
  EXPECT_EQ(Visit("127.0.0.1", free, "state=bad&code=forged"), "200\n");
  EXPECT_EQ(Visit("::1", free, "state=good&code=six"), "200\n");
  EXPECT_THAT(redirects_.Queries(), ElementsAre("state=good&code=six"));

  // Once a port listens, a second sign-in cannot have it too.
  const std::vector<int> taken = {held_on_ipv4.Port(), free};
  // Each port in this list is in use, and the constructor reports that by throwing.
  EXPECT_THROW(TOAuthThread(kLanding, taken, true), SocketException);
}

TEST_F(RedirectListener, ServesIPv4AloneWhereTheMachineHasNoIPv6Loopback) {
  if (!test::InOwnNetwork({.IPv6Loopback = false})) return;
  const test::TcpListener taken;
  const int free = test::FreePort();
  const std::vector<int> ports = {taken.Port(), free};
  TOAuthThread listener(kLanding, ports, true);
  EXPECT_EQ(listener.BoundPort(), free);
  EXPECT_THAT(ListeningAddresses(free), ElementsAre("127.0.0.1"));
  listener.SetSyncCallback(redirects_.Handler());
  EXPECT_EQ(Visit("127.0.0.1", free, "state=good&code=four"), "200\n");
  EXPECT_THAT(redirects_.Queries(), ElementsAre("state=good&code=four"));

  // With an empty list the listener picks the port itself, and must manage without IPv6 in that
  // case too.
  const TOAuthThread chosen(kLanding, {}, true);
  EXPECT_THAT(ListeningAddresses(chosen.BoundPort()), ElementsAre("127.0.0.1"));
}

TEST_F(RedirectListener, StopsPromptlyAndLeavesNoThread) {
  const size_t threads_before = ThreadCount();
  // Held by pointer so that the test decides when the destructor runs and can time it.
  auto listener = std::make_unique<TOAuthThread>(kLanding, std::vector<int>{}, true);
  listener->SetSyncCallback(redirects_.Handler());
  // One client sends nothing, and the other sends a good state without the blank line. A listener
  // that waited for either to finish would hang in its destructor.
  test::TcpStream idle = test::TcpStream::ConnectTo(listener->BoundPort());
  test::TcpStream halfway = test::TcpStream::ConnectTo(listener->BoundPort());
  halfway.Write("GET /?state=good&code=late HTTP/1.1\r\n");

  const auto start = std::chrono::steady_clock::now();
  listener.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Empty text means that the connection was closed without a response.
  EXPECT_EQ(idle.ReadToEnd(), "");
  EXPECT_EQ(halfway.ReadToEnd(), "");
  EXPECT_EQ(ThreadCount(), threads_before);
  // Contains(_) matches a list with at least one element, so its negation demands an empty one:
  // the unfinished request was never handed over.
  EXPECT_THAT(redirects_.Queries(), Not(testing::Contains(testing::_)));
}

}  // namespace
}  // namespace tazmir
