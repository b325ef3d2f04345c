#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/event.h"
#include "runtime/thread.h"
#include "security/transport/server/server_options.h"
#include "security/transport/vio_tcp.h"

namespace tazmir {

// All must be set. The first is called by the constructor, the others on the thread.
struct TVxTCPServerThreadEvents {
  std::function<void()> BeforeBind;
  std::function<void()> BeforeListenerRun;
  std::function<void()> AfterListenerEnd;
  std::function<void(std::unique_ptr<TCRVioTcp>)> Accept;
  std::function<bool()> NeedStopListen;
  std::function<void(const std::exception&)> Error;  // From accepting one client.
};

// A listening socket and the thread that accepts on it. Thread-safe.
class TVxTCPServerThread {
 public:
  // Binds and listens, or raises. Accepted sockets inherit `timeout`, in seconds, for receiving.
  TVxTCPServerThread(TVxTCPServerThreadEvents events, std::string bind_address, int port,
                     int timeout, const TVxTCPServerOptions& options);
  ~TVxTCPServerThread() { Stop(); }

  // The thread does nothing before this.
  void SignalStart() { start_.SetEvent(); }

  // Returns after AfterListenerEnd. On the thread itself it only asks.
  void Stop();

  [[nodiscard]] bool Finished() const { return finished_.IsSet(); }
  [[nodiscard]] int LocalPort() const { return local_port_; }

 private:
  void Execute();
  bool NeedStopListen() const;
  void AcceptOne();

  const TVxTCPServerThreadEvents events_;
  const int max_accepted_;
  int64_t accepted_ = 0;
  TCRVioTcp listener_;
  int local_port_ = 0;

  TEvent start_;
  TEvent finished_;
  std::atomic<bool> terminated_ = false;
  std::atomic<std::thread::id> id_;

  std::mutex thread_mutex_;
  TThread thread_;
};

}  // namespace tazmir
