/*
 * Tests the socket transport and its address helpers against real loopback sockets. The first
 * tests cover address parsing and name resolution, the next ones connecting, binding, accepting,
 * timeouts and resets, where a failure shows up as an exception or as a short count with the last
 * error set. The final group puts a call to sleep on a second thread, interrupts it with a signal
 * and then closes the transport from the test thread, which must wake the call. Descriptor counts
 * taken before and after reveal sockets left open.
 */
#include "security/transport/vio_tcp.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <future>

#include "fixtures.h"
#include "runtime/format.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

using namespace std::chrono_literals;
using testing::StartsWith;

size_t OpenDescriptors() {
  // The iterator's own descriptor is part of the count. It is there each time, so it cancels out
  // when two counts are compared.
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

// Runs a call on a thread, and returns from the constructor once the thread sleeps inside it.
class BlockedCall {
 public:
  explicit BlockedCall(std::function<void()> call) {
    std::promise<pid_t> id;
    thread_ = TThread([this, &id, call = std::move(call)] {
      // Stored before the id is handed over, so the constructor, which waits for the id, cannot
      // return until Interrupt has a valid handle to use.
      handle_ = pthread_self();
      id.set_value(gettid());
      call();
    });
    status_file_ = Format("/proc/self/task/%d/status", id.get_future().get());
    AwaitSleep();
  }

  ~BlockedCall() {
    // Waits for the call to end, so whatever wakes it has to happen before this object goes out of
    // scope. An exception that escaped from the call counts as a failure.
    thread_.Join();
    EXPECT_FALSE(thread_.FatalException());
  }

  void Interrupt() {
    static std::atomic<bool> handled;
    // The flag is static and outlives the object, so it must be cleared before each signal.
    handled = false;
    // The flags stay zero, without SA_RESTART, so a system call that the kernel would otherwise
    // resume returns EINTR. The transport has to carry on by itself, and the second AwaitSleep
    // checks that it went back to sleep.
    struct sigaction action = {};
    action.sa_handler = [](int) { handled = true; };
    sigaction(SIGUSR1, &action, nullptr);
    pthread_kill(handle_, SIGUSR1);
    while (!handled) std::this_thread::yield();
    AwaitSleep();
  }

 private:
  // Several looks in a row, since a thread also sleeps briefly on its way into the call.
  void AwaitSleep() {
    for (int looks = 0; looks < 50; std::this_thread::yield()) {
      looks = ReadFile(status_file_).find("State:\tS") != std::string::npos ? looks + 1 : 0;
    }
  }

  pthread_t handle_;
  std::string status_file_;
  TThread thread_;
};

// A port at which a connect never ends, because its queue is full.
struct SilentPort {
  TcpListener listener{0};
  // Never accepted, so it goes on occupying the queue. It needs the listener's port and therefore
  // has to be declared after it.
  TcpStream queued = TcpStream::ConnectTo(listener.Port());
};

TEST(SocketAddress, ReadsOnlyFullDottedDecimal) {
  EXPECT_EQ(ToHex(IPv4StrToAddr("10.0.0.1")->Bytes()), "0a000001");
  EXPECT_EQ(IPv4StrToAddr("255.255.255.255")->IP(), "255.255.255.255");
  for (const char* text :
       {"", "10.0.0", "10.0.0.", "10.0.0.1.2", "10..0.1", "a.b.c.d", "256.0.0.1", "1.2.3.-4"}) {
    EXPECT_FALSE(IPv4StrToAddr(text)) << text;
  }
  EXPECT_TRUE(IsIPv6Address("fe80::1%lo"));
  // Hexadecimal digits alone do not make an address, and neither does a colon after a host name.
  EXPECT_FALSE(IsIPv6Address("abcd"));
  EXPECT_FALSE(IsIPv6Address("a.b:80"));
}

// The code that Python's resolver reports for a look-up in one family; 0 for success.
int PythonResolverError(const std::string& host, int family) {
  // Python passes the look-up to the system's getaddrinfo, so the expected code comes from the
  // machine itself and need not be written into the test.
  Process python({kSystemPython, "-c",
                  Format(R"(
import socket
try:
    socket.getaddrinfo("%s", None, %d, socket.SOCK_STREAM, socket.IPPROTO_TCP)
    print(0)
except socket.gaierror as error:
    print(error.errno)
)",
                         host, family)});
  return std::stoi(python.ReadLine().value());
}

// Gives 0 for success, like the Python helper, so that the two results can be compared directly.
int ResolveError(const std::string& host, TIPVersion ip_version) {
  try {
    (void)ResolveHost(host, ip_version);
  } catch (const SocketException& error) {
    return error.ErrorCode();
  }
  return 0;
}

TEST(SocketAddress, ResolvesWithinTheFamilyAskedFor) {
  using enum TIPVersion;
  EXPECT_EQ(ResolveHost("localhost", ivIPv4).IP(), kLoopback);
  // A leading zero does not mean octal: "010" is read as 10, not as 8.
  EXPECT_EQ(ResolveHost("127.0.0.010", ivIPBoth).IP(), "127.0.0.10");
  EXPECT_EQ(ResolveHost("::ab:1", ivIPBoth).IP(), "0000:0000:0000:0000:0000:0000:00AB:0001");

  // An unknown host carries the resolver's own code.
  const int code = PythonResolverError("::1", AF_INET);
  EXPECT_NE(code, 0);
  EXPECT_RAISES(ResolveHost("::1", ivIPv4), SocketException,
                Format("Unknown host '::1'.\r\nSocket Error Code: %d($%X)", code, code));
  EXPECT_EQ(ResolveError(kLoopback, ivIPv6), PythonResolverError(kLoopback, AF_INET6));
  // The explicit length keeps the null character and the two characters after it: 9 + 1 + 2 = 12.
  // Cut at the null, the name would be "localhost" and would resolve, so this shows that the whole
  // string is considered.
  EXPECT_EQ(ResolveError(std::string("localhost\0.x", 12), ivIPv4), EAI_NONAME);
}

TEST(VioTcp, ConnectsByNameAndEndsWithThePeer) {
  TcpListener listener;
  // The empty host name stands for the local machine and reads back as "localhost" after the
  // connect.
  TCRVioTcp vio("", listener.Port());
  vio.Connect();
  TcpStream peer = listener.Accept();
  EXPECT_EQ(vio.GetHostname(), "localhost");
  EXPECT_EQ(vio.GetRemotePort(), listener.Port());
  EXPECT_TRUE(vio.GetSocketOption(IPPROTO_TCP, TCP_NODELAY));
  EXPECT_TRUE(fcntl(vio.GetSocketHandle(), F_GETFD) & FD_CLOEXEC);
  EXPECT_RAISES(vio.SetPort(1), SocketException, "Cannot change port for the active connection");
  EXPECT_FALSE(vio.WaitForData(0ms));

  peer.Write("bye");
  peer.Close();
  EXPECT_EQ(ReadText(vio, 10), "bye");
  // The end of the stream counts as readable, so true does not promise any bytes. An orderly end
  // by the peer is not recorded as an error either.
  EXPECT_TRUE(vio.WaitForData(kInfinite));
  EXPECT_EQ(vio.LastError(), "");

  vio.Close();
  EXPECT_EQ(vio.Write(AsBytes("x")), 0);
  EXPECT_EQ(vio.LastError(), "Error on data writing to the connection: Invalid socket");
  EXPECT_RAISES(vio.DataAvailable(), SocketException, "Socket not connected");
  EXPECT_RAISES(vio.GetLocalIP(), SocketException, "Socket not connected");
}

TEST(VioTcp, FailedConnectSaysWhyAndLeavesNothingOpen) {
  const SilentPort silent;
  TCRVioTcp bound;  // Holds a port at which nobody listens.
  bound.SetBindAddress(kLoopback);
  bound.Bind();
  // In the timeout case no system call failed, so the code is 0. The next port lies 65536 above a
  // real one: 40000 would become 105536, which cut to 16 bits is 40000 again. It has to be refused
  // with EINVAL and not silently shortened.
  const struct {
    std::string host;
    int port;
    std::string message;
    int code;
  } cases[] = {
      {kLoopback, bound.GetLocalPort(),
       "Cannot connect to server on host '127.0.0.1':\r\nConnection refused.\r\n"
       "Socket Error Code: 111($6F)",
       ECONNREFUSED},
      {kLoopback, silent.listener.Port(),
       "Cannot connect to server on host '127.0.0.1': Connection timed out", 0},
      {kLoopback, silent.listener.Port() + 65536, "Cannot connect to server", EINVAL},
      {"::1", 80, "Unknown host '::1'.", EAI_ADDRFAMILY},
  };
  // Taken once the helper sockets are open, so that in the loop the count can differ only by what
  // the transport under test leaves behind.
  const size_t descriptors = OpenDescriptors();
  for (const auto& test : cases) {
    TCRVioTcp vio(test.host, test.port);
    vio.SetConnectionTimeout(1);
    vio.SetBindAddress(kLoopback);
    vio.Bind();
    EXPECT_THAT(MessageOf<SocketException>([&] { vio.Connect(); }), StartsWith(test.message));
    EXPECT_EQ(vio.LastErrorCode(), test.code);
    EXPECT_FALSE(vio.GetConnected());
    // Checked while the transport still exists: the failed connect itself must close the socket
    // that Bind opened, without leaving that to the destructor.
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
}

TEST(VioTcp, SecondConnectWithoutCloseFails) {
  TCRVioTcp vio;
  const TcpStream peer = ConnectToPeer(vio);
  // The attempt on a connected transport returns false with EISCONN.
  EXPECT_FALSE(vio.TryConnect());
  EXPECT_EQ(vio.LastErrorCode(), EISCONN);
}

TEST(VioTcp, PortInUseFailsTheBindOrTheListen) {
  TCRVioTcp first, second, third;
  for (TCRVioTcp* vio : {&first, &second, &third}) vio->SetBindAddress(kLoopback);
  first.Bind();
  // Binding a transport that is already bound raises even from TryBind, whereas a port in use
  // makes it return false, as the third transport shows below.
  EXPECT_RAISES(first.TryBind(), SocketException, "Socket error");
  second.SetBindPort(first.GetLocalPort());
  third.SetBindPort(first.GetLocalPort());
  // Two transports may be bound to the same port as long as neither listens. Once the first one
  // listens, the second fails in Listen and the third already fails in its bind.
  second.Bind();
  first.Listen(1);

  EXPECT_THAT(MessageOf<SocketException>([&] { second.Listen(1); }),
              StartsWith("Error on listening for incoming connection:"));
  EXPECT_FALSE(second.GetConnected());
  EXPECT_FALSE(third.TryBind());
  EXPECT_THAT(third.LastError(), StartsWith("Cannot bind to address '127.0.0.1':"));
  EXPECT_EQ(third.LastErrorCode(), EADDRINUSE);

  third.SetBindPort(0);
  // With port 0 the system picks a free one. The success must also clear the error left by the
  // failed attempt.
  EXPECT_TRUE(third.TryBind());
  EXPECT_EQ(third.LastError(), "");
}

TEST(VioTcp, AcceptedTransportKnowsItsPeerAndInheritsFromTheListener) {
  TCRVioTcp listener("", 0, TIPVersion::ivIPv6);
  listener.SetBindAddress("::1");
  listener.SetReceiveTimeout(120);
  listener.Bind();
  listener.Listen(1);

  TCRVioTcp client("::1", listener.GetLocalPort(), TIPVersion::ivIPBoth);
  client.SetBindAddress("::1");
  // Binding before the connect fixes the client's port early, so it can be compared with what the
  // accepted side reports.
  client.Bind();
  const int client_port = client.GetLocalPort();
  client.Connect();

  const auto accepted = listener.CreateAcceptedVio(listener.Accept());
  EXPECT_EQ(accepted->GetRemoteIP(), "0000:0000:0000:0000:0000:0000:0000:0001");
  EXPECT_EQ(accepted->GetRemotePort(), client_port);
  EXPECT_TRUE(accepted->GetSocketOption(IPPROTO_TCP, TCP_NODELAY));
  EXPECT_TRUE(accepted->GetSocketOption(SOL_SOCKET, SO_KEEPALIVE));
  EXPECT_TRUE(fcntl(accepted->GetSocketHandle(), F_GETFD) & FD_CLOEXEC);

  // Asks the socket itself, because the value kept by the transport object may differ from the
  // option in force.
  const auto receive_timeout = [&] {
    timeval value{};
    socklen_t size = sizeof value;
    getsockopt(accepted->GetSocketHandle(), SOL_SOCKET, SO_RCVTIMEO, &value, &size);
    return value.tv_sec;
  };
  EXPECT_EQ(receive_timeout(), 120);
  // The accepted socket took 120 seconds over from the listener, but the new object holds its own
  // setting of 30. Applying that setting replaces the inherited value.
  accepted->SetReceiveTimeout(accepted->GetReceiveTimeout());
  EXPECT_EQ(receive_timeout(), 30);

  client.Write(AsBytes("small"));
  EXPECT_EQ(ReadText(*accepted, 5), "small");
}

TEST(VioTcp, ReadsAndWritesTimeOut) {
  TCRVioTcp vio;
  vio.SetSendBufferSize(4096);
  const TcpStream peer = ConnectToPeer(vio);
  const timeval brief{.tv_usec = 20'000};
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    // Set on the socket directly, because SetReceiveTimeout counts in seconds and 20 milliseconds
    // keep the test short.
    setsockopt(vio.GetSocketHandle(), SOL_SOCKET, option, &brief, sizeof brief);
  }

  const TInstant start = SteadyNow();
  EXPECT_EQ(ReadText(vio, 1), "");
  // One expired period must not end the read. It has to last for at least six of them, 6 * 20 =
  // 120 milliseconds, before it gives up.
  EXPECT_GE(SteadyNow() - start, 6 * 20ms);
  EXPECT_THAT(vio.LastError(), StartsWith("Error on data reading from the connection:"));

  // At 16 MiB this is far more than the small send buffer and the peer's receive buffer take while
  // nobody reads. The write stalls midway and returns the part that was accepted.
  const TBytes flood(16 << 20);
  const size_t written = vio.Write(flood);
  EXPECT_GT(written, 0);
  EXPECT_LT(written, flood.size());
  EXPECT_EQ(vio.LastErrorCode(), EAGAIN);
}

TEST(VioTcp, ResetIsAnErrorAndNoSignal) {
  TCRVioTcp vio;
  ConnectToPeer(vio).Reset();
  EXPECT_EQ(ReadText(vio, 1), "");
  EXPECT_EQ(vio.LastErrorCode(), ECONNRESET);
  // The reset was already reported to the read, so this write meets a broken pipe. It must come
  // back as EPIPE, since an unhandled SIGPIPE would end the test process.
  EXPECT_EQ(vio.Write(AsBytes("x")), 0);
  EXPECT_EQ(vio.LastErrorCode(), EPIPE);
}

// Each test has its call interrupted by a signal, which must not end it, and then by Close. All
// descriptors lie above what select can watch.
class CloseEnds : public testing::Test {
 protected:
  CloseEnds() {
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    // Raises the soft limit to the hard one, to make room for more than FD_SETSIZE descriptors.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // The system hands out the lowest free number, so once a filler reaches FD_SETSIZE, later
    // sockets lie above it. A failed open also ends the loop.
    do {
      fillers_.emplace_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    } while (fillers_.back() && fillers_.back().get() < FD_SETSIZE);
    descriptors_ = OpenDescriptors();
  }
  // Runs before the members are destroyed: the fillers are still open and counted, and the
  // transport must have released its socket in Close.
  ~CloseEnds() override { EXPECT_EQ(OpenDescriptors(), descriptors_); }

  void CloseDuring(std::function<void()> call) {
    // Returns once the call sleeps, so the signal and the close both hit a blocked call. At the
    // end of the function its destructor joins the thread, after Close has woken it.
    BlockedCall blocked(std::move(call));
    blocked.Interrupt();
    vio_.Close();
  }

  TCRVioTcp vio_;

 private:
  std::vector<TFileDescriptor> fillers_;
  size_t descriptors_;
};

TEST_F(CloseEnds, Wait) {
  const TcpStream peer = ConnectToPeer(vio_);
  EXPECT_GE(vio_.GetSocketHandle(), FD_SETSIZE);
  // Closing one's own side gives false, unlike the end of the peer, which makes the wait return
  // true.
  CloseDuring([&] { EXPECT_FALSE(vio_.WaitForData(kInfinite)); });
}

TEST_F(CloseEnds, Read) {
  TcpStream peer = ConnectToPeer(vio_);
  CloseDuring([&] { EXPECT_EQ(ReadText(vio_, 1), ""); });
  EXPECT_EQ(vio_.LastError(), "Socket was aborted");
  EXPECT_EQ(peer.ReadToEnd(), "");
}

TEST_F(CloseEnds, Write) {
  // The small buffer and a peer that never reads make the write block. Close then ends it with a
  // partial count.
  vio_.SetSendBufferSize(4096);
  const TcpStream peer = ConnectToPeer(vio_);
  const TBytes flood(16 << 20);
  CloseDuring([&] { EXPECT_LT(vio_.Write(flood), flood.size()); });
}

TEST_F(CloseEnds, Accept) {
  ListenOnLoopback(vio_);
  CloseDuring([&] { EXPECT_RAISES(vio_.Accept(), SocketException, "Socket was aborted"); });
}

TEST_F(CloseEnds, Connect) {
  const SilentPort silent;
  vio_.SetHostname(kLoopback);
  vio_.SetPort(silent.listener.Port());
  // The connect must block with both values, so 0 cannot mean an immediate timeout. INT_MAX
  // seconds would overflow a 32-bit count of milliseconds. The second round also shows that a
  // closed transport can be used for a new attempt.
  for (const int timeout : {0, INT_MAX}) {
    vio_.SetConnectionTimeout(timeout);
    CloseDuring([&] { EXPECT_RAISES(vio_.Connect(), SocketException, "Socket was aborted"); });
  }
}

}  // namespace
}  // namespace tazmir::test
