#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/thread.h"
#include "security/transport/tcp_connection.h"

namespace tazmir {

// A server's open connections: those processed, each by a thread of its own, and those only kept.
//
// Thread-safe. No connection is closed or destroyed under the lock. Make it with make_shared.
class TConnectionSet : public std::enable_shared_from_this<TConnectionSet> {
 public:
  // The processed ones, and then the kept ones, each in the order of their arrival.
  [[nodiscard]] std::vector<IVxTCPConnection> All() const;
  [[nodiscard]] size_t Count() const;
  [[nodiscard]] size_t ProcessedCount() const;

  // Keeps the connection until it is closed, for which this takes its OnDisconnected.
  void Keep(const IVxTCPConnection& connection);
  void Drop(TVxTCPConnection& connection);

  // Runs `handler` on a new thread, and holds the connection until it returns or raises.
  void Process(const IVxTCPConnection& connection, std::function<void()> handler);

  void CloseAll();

  // Waits for the handlers. None may be started meanwhile.
  void JoinAll();

 private:
  void Unlist(const TVxTCPConnection& connection, std::vector<IVxTCPConnection>& list);
  void JoinFinished();

  mutable std::mutex mutex_;
  std::vector<IVxTCPConnection> processed_;
  std::vector<IVxTCPConnection> kept_;
  std::list<TThread> threads_;
};

}  // namespace tazmir
