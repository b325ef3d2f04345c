/*
 * Drives a transport that hands its work to a user-supplied handler instead of a socket. One test
 * handler implements just the connect, the other adds an in-memory loop in which written bytes can
 * be read back. Both record calls in a log, which shows when the transport creates and disconnects
 * handles, what it does while idle, and how it reports operations that the handler lacks.
 */
#include "security/transport/vio_handler.h"

#include "fixtures.h"
#include "runtime/format.h"
#include "security/transport/tcp_connection.h"
#include "support/raises.h"
#include "support/security_errors.h"

namespace tazmir::test {
namespace {

// Overrides only what it must.
class BareHandler : public TCRIOHandler {
 public:
  struct Handle : TCRIOHandle {
    std::string unread;
    // Starts at -1 so that a test can tell an untouched timeout from one that the transport has
    // passed on.
    int timeout = -1;
  };

  std::unique_ptr<TCRIOHandle> Connect(const std::string& hostname, int port, const THttpOptions&,
                                       const TProxyOptions& proxy, const TSSLOptions&,
                                       const TSSHOptions&, TIPVersion) override {
    log += Format("connect %s:%d%s;", hostname, port, proxy.Hostname);
    return std::make_unique<Handle>();
  }

  std::string log;
};

// Each connection reads what was written to it.
class LoopHandler : public BareHandler {
  static Handle& Of(TCRIOHandle& handle) { return static_cast<Handle&>(handle); }

  void Disconnect(TCRIOHandle&) override { log += "disconnect;"; }
  size_t Write(TCRIOHandle& handle, ByteView data) override {
    Of(handle).unread += AsText(data);
    return data.size();
  }
  size_t ReadNoWait(TCRIOHandle& handle, ByteSpan buffer) override {
    // Copies no more than the buffer holds and leaves the rest for the next read: "abc" gives 3
    // for a buffer of five bytes.
    const size_t count =
        Of(handle).unread.copy(reinterpret_cast<char*>(buffer.data()), buffer.size());
    Of(handle).unread.erase(0, count);
    return count;
  }
  bool WaitForData(TCRIOHandle& handle, std::chrono::milliseconds) override {
    return !Of(handle).unread.empty();
  }
  int GetTimeout(TCRIOHandle& handle) override { return Of(handle).timeout; }
  void SetTimeout(TCRIOHandle& handle, int seconds) override { Of(handle).timeout = seconds; }
};

TEST(VioHandler, ForwardsOnlyWhileConnected) {
  LoopHandler handler;
  TCRVioHandler vio("host", 1, handler);
  // Without a handle each operation must return at once; even the infinite wait gives false
  // instead of blocking.
  const auto expect_idle = [&] {
    EXPECT_FALSE(vio.GetConnected());
    EXPECT_EQ(vio.Write(AsBytes("x")), 0);
    EXPECT_EQ(ReadText(vio, 1), "");
    EXPECT_FALSE(vio.WaitForData(kInfinite));
    vio.Renegotiate();
  };
  expect_idle();
  vio.Connect();
  EXPECT_EQ(vio.GetTimeout(), -1);
  EXPECT_EQ(vio.Write(AsBytes("abc")), 3);
  // Three bytes are unread, yet the result is 1: the handler can say whether there is data, but
  // not how much.
  EXPECT_EQ(vio.DataAvailable(), 1);
  EXPECT_EQ(ReadText(vio, 5), "abc");
  EXPECT_RAISES(vio.BeginReceive({}, [] {}), Exception, "Input/Output error");
  vio.Close();
  expect_idle();

  // Set while closed, the timeout has to be remembered and applied to the handle that the next
  // Connect creates.
  vio.SetReceiveTimeout(5);
  vio.Connect();
  EXPECT_EQ(vio.GetTimeout(), 5);
}

TEST(VioHandler, DisconnectsEachHandleOnce) {
  LoopHandler handler;
  {
    TCRVioHandler vio("h", 1, handler, {}, {.Hostname = "/p"});
    vio.SetOnClose([&](TCRVio&) { handler.log += "closed;"; });
    vio.Connect();
    vio.Connect();
    vio.Close();
    vio.Close();
    // Left open on purpose, so that the end of the scope shows what the destructor does.
    vio.Connect();
  }
  // The second Connect disconnects the old handle without a "closed;", the first Close adds both
  // entries and the second Close adds none. The destructor disconnects the last handle but does
  // not call the close handler.
  EXPECT_EQ(handler.log,
            "connect h:1/p;disconnect;connect h:1/p;disconnect;closed;connect h:1/p;disconnect;");
}

TEST(VioHandler, MissingOperationsAreNamedAndCloseStillNotifies) {
  BareHandler handler;
  TCRVioHandler vio("h", 1, handler);
  bool notified = false;
  vio.SetOnClose([&](TCRVio&) { notified = true; });
  vio.Connect();
  EXPECT_RAISES(ReadText(vio, 1), Exception,
                "The TCRIOHandler.ReadNoWait function must be overriden");
  // The error from the missing Disconnect still reaches the caller, but it must not prevent the
  // notification or leave the transport connected.
  EXPECT_RAISES(vio.Close(), Exception, "The TCRIOHandler.Disconnect procedure must be overriden");
  EXPECT_TRUE(notified);
  EXPECT_FALSE(vio.GetConnected());
}

TEST(VioHandler, HasNoSocketForAConnectionToAskAbout) {
  BareHandler handler;
  TCRVioHandler vio("h", 1, handler);
  EXPECT_VX_ERROR(TVxTCPConnection(vio).GetLocalPort(), TVxErrorCode::seInvalidOperation);
}

TEST(IOHandler, ListsEachClientOnce) {
  BareHandler handler;
  const int first = 0, second = 0;
  // The integers serve as two distinct addresses. The repeated one keeps its first position, and a
  // single unregister removes it, so registrations are not counted.
  for (const int* client : {&first, &second, &first}) handler.RegisterClient(client);
  EXPECT_EQ(handler.Clients(), (std::vector<const void*>{&first, &second}));
  handler.UnregisterClient(&first);
  EXPECT_EQ(handler.Clients(), std::vector<const void*>{&second});
}

}  // namespace
}  // namespace tazmir::test
