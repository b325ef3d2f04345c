#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "security/transport/server/server_options.h"
#include "security/transport/tcp_connection.h"

namespace tazmir {

class TConnectionSet;
class TVxTCPServerThread;

// Listens on one address, and either processes each client on a thread of its own or, without a
// handler for that, keeps its connection until this side closes it.
//
// When the listener ends, for whatever reason, it closes every connection. Set the events and the
// settings while inactive; the setters raise EVxError seServerOpened for a change while active. A
// handler may close the server, but not destroy it.
class TVxCustomTCPServer {
 public:
  using TNotifyEvent = std::function<void(TVxCustomTCPServer&)>;

  TVxCustomTCPServer(const TVxCustomTCPServer&) = delete;
  TVxCustomTCPServer& operator=(const TVxCustomTCPServer&) = delete;
  virtual ~TVxCustomTCPServer();

  // Activating returns with the port bound, or raises. Deactivating waits for the listener to end,
  // but not for the processing handlers; on the listener's thread it only asks.
  [[nodiscard]] bool GetActive() const;
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  // Empty for every interface. It is stored trimmed.
  [[nodiscard]] const std::string& BindAddress() const { return bind_address_; }
  void SetBindAddress(std::string_view address);

  // With 0 the system chooses. LocalPort tells which while active, and is 0 otherwise.
  [[nodiscard]] int Port() const { return port_; }
  void SetPort(int port) { Change(port_, port); }
  [[nodiscard]] int LocalPort() const;

  // The receive time-out of accepted sockets, in seconds.
  [[nodiscard]] int Timeout() const { return timeout_; }
  void SetTimeout(int seconds) { Change(timeout_, seconds); }

  [[nodiscard]] const TVxTCPServerOptions& Options() const { return options_; }
  void SetOptions(const TVxTCPServerOptions& options) { Change(options_, options); }

  // Copies the four settings above, and no events.
  void Assign(const TVxCustomTCPServer& source);

  // The connections being processed come first. Raises EListError for a bad index.
  [[nodiscard]] size_t GetConnectionCount() const;
  [[nodiscard]] IVxTCPConnection GetConnection(size_t index) const;

  // On the thread that activates or deactivates.
  TNotifyEvent BeforeActivate;
  TNotifyEvent BeforeBind;
  TNotifyEvent AfterActivate;
  TNotifyEvent BeforeDeactivate;

  // On the listener's thread.
  TNotifyEvent BeforeListenerRun;
  TNotifyEvent AfterListenerEnd;
  TNotifyEvent AfterDeactivate;

  // Before each wait for a client.
  std::function<void(TVxCustomTCPServer&, bool& need_stop)> OnCheckIfStopListen;

  // `cancel` comes in as the limits have decided, and may be changed either way.
  std::function<void(TVxCustomTCPServer&, const IVxTCPConnection&, bool& cancel)>
      OnAcceptConnection;

  // For a failure to accept one client, after which the listener goes on.
  std::function<void(TVxCustomTCPServer&, const std::exception&)> OnError;

  // On the connection's own thread, so several run at once. What it raises is dropped.
  std::function<void(TVxCustomTCPServer&, const IVxTCPConnection&)> OnProcessConnection;

 protected:
  TVxCustomTCPServer();

  // Deactivates and waits for every handler. The destructor of the most derived class calls it
  // first, since the threads call the operations below.
  void DeactivateAndJoin() noexcept;

  void CheckInactive() const;

  // For setters: refuses a different value while active.
  template <class Value>
  void Change(Value& setting, const Value& value) {
    if (setting == value) return;
    CheckInactive();
    setting = value;
  }

  virtual void Activate();
  virtual void Deactivate();
  [[nodiscard]] virtual bool HasProcessConnectionHandler() const;
  virtual void DoProcessConnection(const IVxTCPConnection& connection);

 private:
  std::shared_ptr<TVxTCPServerThread> Listener() const;
  void Notify(const TNotifyEvent& event);
  bool IsAtLimit() const;
  void AcceptConnection(std::unique_ptr<TCRVio> vio);
  bool DoCheckIfStopListen();
  void DoError(const std::exception& error);
  void DoAfterListenerEnd();

  std::string bind_address_;
  int port_ = 0;
  int timeout_ = 120;
  TVxTCPServerOptions options_;

  const std::shared_ptr<TConnectionSet> connections_;

  mutable std::mutex listener_mutex_;
  std::shared_ptr<TVxTCPServerThread> listener_;
};

// The server that is driven by its events alone.
class TVxTCPServer final : public TVxCustomTCPServer {
 public:
  ~TVxTCPServer() override { DeactivateAndJoin(); }
};

}  // namespace tazmir
