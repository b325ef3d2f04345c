#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "security/http/connection/connection_pool.h"
#include "support/tcp_peer.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;
using test::ScriptedPeer;
using test::TcpStream;

// A pool of plain connections to a peer that keeps each one open until the client ends it.
class PoolSweeps : public testing::Test {
 protected:
  // The peer takes exactly `connections` clients.
  std::shared_ptr<TVxConnectionPool> Pool(int connections, std::chrono::milliseconds life_time) {
    peer_ = std::make_unique<ScriptedPeer>(std::vector<ScriptedPeer::Script>(
        connections, [](TcpStream& client) { (void)client.ReadToEnd(); }));
    TVxSecureConnectionParameters key{.Hostname = "127.0.0.1",
                                      .Port = peer_->Port(),
                                      .Timeout = 10,
                                      .UseAsyncReceive = false,
                                      .ConnectionGroupName = "sweeps",
                                      .ConnectionLifeTime = life_time};
    return std::make_shared<TVxConnectionPool>(key);
  }

  // Leases a connection, connects it if it is new, and gives it back. Returns it.
  static std::shared_ptr<TVxSecureConnection> UseOnce(TVxConnectionPool& pool) {
    const auto lease = pool.GetConnection();
    auto connection = lease->Connection();
    if (!connection->Connected()) connection->Connect();
    lease->ReturnToPool();
    return connection;
  }

  std::unique_ptr<ScriptedPeer> peer_;
};

// Connections stamp their connect with the steady clock, so this test waits a little.
TEST_F(PoolSweeps, AConnectionPastItsLifeTimeIsNotHandedOutAgain) {
  const auto pool = Pool(2, 300ms);
  const auto first = UseOnce(*pool);
  EXPECT_EQ(UseOnce(*pool), first);
  EXPECT_EQ(pool->GetTotalCount(), 1);

  std::this_thread::sleep_for(400ms);
  EXPECT_NE(UseOnce(*pool), first);
  EXPECT_EQ(pool->GetTotalCount(), 1);
}

TEST_F(PoolSweeps, IdleConnectionsGoAfterEightSweepsAndDeadOnesAtOnce) {
  const auto pool = Pool(3, 0ms);
  const auto idle = UseOnce(*pool);
  for (int sweep = 0; sweep < 8; ++sweep) pool->Validate();
  EXPECT_EQ(pool->GetTotalCount(), 1);
  pool->Validate();
  EXPECT_EQ(pool->GetTotalCount(), 0);
  EXPECT_NE(UseOnce(*pool), idle);

  const auto dead = UseOnce(*pool);
  dead->ForceClose();
  pool->Validate();
  EXPECT_EQ(pool->GetTotalCount(), 0);
  EXPECT_NE(UseOnce(*pool), dead);
}

}  // namespace
}  // namespace tazmir
