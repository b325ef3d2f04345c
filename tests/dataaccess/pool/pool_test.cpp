/*
 * Checks connection pools: reuse, limits, ageing, validation, and what happens to connections when
 * their pool or manager goes away. TCountedConnection counts opens, closes and pings and can
 * pretend that the server is down, so the tests see what a pool did without looking inside. Plain
 * pools open connections themselves, while an overflow manager leaves that to the caller, as Take
 * does. The last tests cover a forked process and several threads that compete with the sweep.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

#include "dataaccess/pool/pool_manager.h"
#include "security/transport/io_handler.h"
#include "support/raises.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;

// Atomic because taker threads and the sweep change the counters at the same time.
struct Counts {
  std::atomic<int> opened = 0, closed = 0, pings = 0;
  std::atomic<bool> server_down = false;
};

class TCountedConnection : public test::TSQLiteConnection {
 public:
  explicit TCountedConnection(Counts& counts) : counts_(counts) {}

  void Connect(std::string_view) override {
    if (counts_.server_down) throw Exception("Server is down");
    TSQLiteConnection::Connect();
    ++counts_.opened;
  }
  void Disconnect() override {
    // Adds 1 only if the connection was open, so a second Disconnect counts nothing. It has to be
    // read before the base class disconnects.
    counts_.closed += connected_;
    TSQLiteConnection::Disconnect();
  }
  bool CheckIsValid() override {
    ++counts_.pings;
    if (counts_.server_down) throw Exception("Server is down");
    return true;
  }

 private:
  Counts& counts_;
};

class Pool : public testing::Test {
 protected:
  TConnectorClass Connector() {
    return [this] { return std::make_unique<TCountedConnection>(counts_); };
  }

  // A pool with that many idle connections.
  TCRConnectionPool& Make(const TCRConnectionParameters& params, int idle) {
    // The clock runs ahead by later_, so a test can age connections without waiting.
    pool_ = std::make_shared<TCRConnectionPool>(params, Connector(),
                                                [this] { return SteadyNow() + later_; });
    // All connections are taken before the first goes back; otherwise the pool would hand out the
    // same one again and hold fewer than idle.
    std::vector<std::unique_ptr<TCRConnection>> taken;
    for (int i = 0; i < idle; ++i) taken.push_back(pool_->GetConnection());
    for (auto& connection : taken) TCRConnection::ReturnToPool(std::move(connection));
    return *pool_;
  }

  // What a caller of an overflow manager does.
  std::unique_ptr<TCRConnection> Take(TCRConnectionPoolManager& manager,
                                      const TCRConnectionParameters& params) {
    TPooledConnection pooled = manager.GetConnection(params);
    if (pooled.Connection) return std::move(pooled.Connection);
    auto own = Connector()();
    // The connection is tied to its pool before it is opened. With the server down it stays
    // closed, and a later return must refuse it.
    pooled.Adopt(*own);
    if (!counts_.server_down) own->Connect();
    return own;
  }

  Counts counts_;
  std::chrono::hours later_{0};
  // Declared last and so destroyed first, while the counters and the clock offset that it uses
  // still exist.
  std::shared_ptr<TCRConnectionPool> pool_;
};

TEST(PoolKey, ComparesAndDescribesItself) {
  TCRConnectionParameters key{.Server = "host", .Username = "me", .Password = "secret"};
  EXPECT_EQ(key.AsString(),
            "Username=me\rServer=host\rPoolId=0\rMinPoolSize=0\rMaxPoolSize=100\r"
            "ConnectionLifeTime=0\rValidate=False\r");
  // The rejected property must not create any options as a side effect; a valid SSL property
  // creates only the SSL group.
  EXPECT_RAISES(key.SetProp(prSSLEnabled, true), Exception,
                "Internal error in TCRConnectionParameters.SetProp.\r\nInvalid Prop: 64");
  EXPECT_FALSE(key.SslOptions || key.HttpOptions || key.ProxyOptions);
  key.SetProp(prSSLCipher, "AES128-SHA");
  EXPECT_TRUE(key.SslOptions && !key.HttpOptions);

  TCRConnectionParameters other = key;
  other.Username = "ME";
  // User names match in any case, passwords do not, and a missing option group differs from one
  // that is set.
  EXPECT_TRUE(key.Equals(other));
  other.Password = "Secret";
  EXPECT_FALSE(key.Equals(other));
  other = key;
  other.SslOptions.reset();
  EXPECT_FALSE(key.Equals(other));
}

TEST_F(Pool, FullPoolAgesOutAtTheNinthSweep) {
  TCRConnectionPool& pool = Make({.MaxPoolSize = 1}, 1);
  for (int i = 0; i < 8; ++i) pool.Validate();
  EXPECT_EQ(pool.GetTotalCount(), 1u);
  // The idle connection survives eight sweeps with seven pings, and the ninth closes it although
  // the ping would succeed.
  EXPECT_EQ(counts_.pings, 7);
  pool.Validate();
  EXPECT_EQ(counts_.closed, 1);
}

TEST_F(Pool, ShrinksToItsMinimumAndGoesOnTesting) {
  TCRConnectionPool& pool = Make({.MinPoolSize = 3, .MaxPoolSize = INT32_MAX}, 20);
  for (int i = 0; i < 40; ++i) pool.Validate();
  // Sweeping may stop at one above the minimum. When the server fails, the remaining connections
  // go too, so all 20 end up closed.
  EXPECT_GE(pool.GetTotalCount(), 3u);
  EXPECT_LE(pool.GetTotalCount(), 4u);
  counts_.server_down = true;
  pool.Validate();
  EXPECT_EQ(counts_.closed, 20);
}

TEST_F(Pool, HandsOutNothingStale) {
  // The lifetime is in milliseconds, one hour here, so two hours later both idle connections have
  // expired and a new one is opened.
  TCRConnectionPool& pool = Make({.ConnectionLifeTime = 3'600'000}, 2);
  later_ = 2h;
  auto fresh = pool.GetConnection();
  EXPECT_FALSE(fresh->TakenFromPool);
  EXPECT_EQ(counts_.closed, 2);

  later_ = 0h;
  pool.RequestValidation();
  EXPECT_TRUE(TCRConnection::ReturnToPool(std::move(fresh)));
  // The requested validation takes place on return. The two expired connections were closed
  // without a ping.
  EXPECT_EQ(counts_.pings, 1);
  pool.Invalidate();
  EXPECT_FALSE(pool.GetConnection()->TakenFromPool);
}

TEST_F(Pool, ValidateTestsEveryIdleConnectionItHandsOut) {
  TCRConnectionPool& pool = Make({.Validate = true}, 2);
  EXPECT_TRUE(pool.GetConnection()->TakenFromPool);
  EXPECT_EQ(counts_.pings, 1);
  counts_.server_down = true;
  // The remaining idle connection fails its ping and is closed; the attempt to open a new one then
  // raises.
  EXPECT_RAISES(pool.GetConnection(), Exception, "Server is down");
  EXPECT_EQ(counts_.closed, 1);
  EXPECT_RAISES(Make({.MaxPoolSize = 0}, 0).GetConnection(), Exception,
                "Maximum connections reached in pool");
}

TEST_F(Pool, InvalidateReachesAConnectionThatIsBeingOpened) {
  // The connector invalidates the pool in the middle of GetConnection, so the new connection
  // already belongs to the past and is refused on return.
  pool_ = std::make_shared<TCRConnectionPool>(TCRConnectionParameters(), [this] {
    pool_->Invalidate();
    return Connector()();
  });
  EXPECT_FALSE(TCRConnection::ReturnToPool(pool_->GetConnection()));
}

TEST_F(Pool, HandlerListsAConnectionOnlyWhileItExists) {
  struct : TCRIOHandler {
    std::unique_ptr<TCRIOHandle> Connect(const std::string&, int, const THttpOptions&,
                                         const TProxyOptions&, const TSSLOptions&,
                                         const TSSHOptions&, TIPVersion) override {
      return nullptr;
    }
  } handler;
  auto in_use = Make({.IOHandler = &handler}, 2).GetConnection();
  EXPECT_EQ(handler.Clients().size(), 2u);
  pool_.reset();
  // Without the pool its idle connection is gone, while the one in use stays listed until it is
  // returned and has nowhere to go.
  EXPECT_EQ(handler.Clients(), std::vector<const void*>{in_use.get()});
  TCRConnection::ReturnToPool(std::move(in_use));
  EXPECT_TRUE(handler.Clients().empty());
}

TEST_F(Pool, ClearReachesTheIdleConnectionsOfABusyPool) {
  TCROverflowConnectionPoolManager manager;
  const auto in_use = Take(manager, {.MaxPoolSize = 1});
  // The limit of 1 applies to what is kept, so a second connection can be opened and then stored
  // while the first is still in use.
  EXPECT_TRUE(TCRConnection::ReturnToPool(Take(manager, {.MaxPoolSize = 1})));
  manager.Clear();
  EXPECT_EQ(counts_.closed, 1);
}

TEST_F(Pool, FailedConnectGivesItsUseBack) {
  TCRConnectionPool& pool =
      Make({.MaxPoolSize = 1, .ProxyOptions = TProxyOptions{.Port = 3128}}, 0);
  counts_.server_down = true;
  EXPECT_THROW((void)pool.GetConnection(), Exception);
  counts_.server_down = false;
  // With a limit of 1, this would fail if the failed attempt still held its place.
  EXPECT_EQ(pool.GetConnection()->ProxyOptions.Port, 3128);
}

TEST_F(Pool, OverflowKeepsOnlyOpenConnectionsThatFit) {
  TCROverflowConnectionPoolManager manager;
  EXPECT_FALSE(TCRConnection::ReturnToPool(Take(manager, {.MaxPoolSize = 0})));

  TCRConnectionParameters key{.MaxPoolSize = 1, .Server = "host"};
  key.SetProp(prProxyPort, 3128);
  counts_.server_down = true;
  EXPECT_FALSE(TCRConnection::ReturnToPool(Take(manager, key)));
  counts_.server_down = false;

  auto first = Take(manager, key);
  auto second = Take(manager, key);
  EXPECT_TRUE(TCRConnection::ReturnToPool(std::move(first)));
  EXPECT_FALSE(TCRConnection::ReturnToPool(std::move(second)));

  // Without the proxy port the key names another pool, so nothing is found there. The server name
  // matches in any case.
  EXPECT_FALSE(Take(manager, {.MaxPoolSize = 1, .Server = "host"})->TakenFromPool);
  key.Server = "HOST";
  EXPECT_TRUE(Take(manager, key)->TakenFromPool);
}

TEST_F(Pool, ConnectionOutlivesItsManager) {
  const auto manager = TCRConnectionPoolManager::Of<TCROverflowConnectionPoolManager>;
  auto in_use = Take(*manager(), {});
  TCRConnection::ReturnToPool(Take(*manager(), {}));
  FreePoolManagerList();
  // Only the idle connection closes with the manager; the one in use is closed when it is
  // returned.
  EXPECT_EQ(counts_.closed, 1);
  EXPECT_FALSE(TCRConnection::ReturnToPool(std::move(in_use)));
  EXPECT_EQ(counts_.closed, 2);
}

TEST_F(Pool, ForkedChildLeavesItsParentsPoolsAlone) {
  TCRConnection::ReturnToPool(
      Take(*TCRConnectionPoolManager::Of<TCROverflowConnectionPoolManager>(), {}));
  const pid_t child = ::fork();
  if (child == 0) {
    // The exit code is the number of connections that the child closed, and 0 means that it left
    // the inherited ones alone.
    FreePoolManagerList();
    ::_exit(counts_.closed);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  // The pooled connection refers to this fixture's counters, so it must be gone before the fixture
  // is.
  FreePoolManagerList();
}

TEST_F(Pool, TakersAndSweepNeverShareAConnection) {
  for (const bool overflow : {false, true}) {
    TCRConnectionPoolManager manager(overflow ? nullptr : Connector(), 1ms);
    std::mutex mutex;
    std::set<const TCRConnection*> held;
    std::vector<TThread> takers;
    for (int i = 0; i < 6; ++i) {
      takers.emplace_back([&] {
        for (int round = 0; round < 200; ++round) {
          auto connection = Take(manager, {.MaxPoolSize = 2});
          {
            const std::lock_guard lock(mutex);
            // A failed insert means that two threads hold the same connection. The limit of two
            // holds only where the pool opens the connections.
            EXPECT_TRUE(held.insert(connection.get()).second);
            EXPECT_TRUE(held.size() <= 2 || overflow);
          }
          connection->Ping();
          if (round % 50 == 0) manager.Invalidate();
          {
            const std::lock_guard lock(mutex);
            // Erased before the return, because another thread may receive the same connection
            // immediately afterwards and insert it.
            held.erase(connection.get());
          }
          TCRConnection::ReturnToPool(std::move(connection));
        }
      });
    }
    for (TThread& taker : takers) {
      taker.Join();
      EXPECT_FALSE(taker.FatalException());
    }
  }
  // Both managers are destroyed by now, so each connection that was opened must also have been
  // closed.
  EXPECT_EQ(counts_.closed, counts_.opened);
}

}  // namespace
}  // namespace tazmir
