#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "security/transport/ip_version.h"
#include "security/transport/options.h"

namespace tazmir {

// What a handler keeps for one connection. Each handler derives its own.
class TCRIOHandle {
 public:
  virtual ~TCRIOHandle() = default;
};

// Makes and serves connections in a way of its own, in place of the built-in sockets.
//
// A handler must outlive the connections that use it. Each operation gets a handle that its Connect
// made. Those without a documented default raise until they are overridden.
class TCRIOHandler {
 public:
  virtual ~TCRIOHandler() = default;

  [[nodiscard]] virtual std::unique_ptr<TCRIOHandle> Connect(const std::string& hostname, int port,
                                                             const THttpOptions& http_options,
                                                             const TProxyOptions& proxy_options,
                                                             const TSSLOptions& ssl_options,
                                                             const TSSHOptions& ssh_options,
                                                             TIPVersion ip_version) = 0;
  virtual void Disconnect(TCRIOHandle& handle);
  virtual void Renegotiate(TCRIOHandle& handle);

  // These return the number of bytes moved, 0 at the end or on failure. ReadNoWait reads once.
  virtual size_t ReadNoWait(TCRIOHandle& handle, ByteSpan buffer);
  virtual size_t Read(TCRIOHandle& handle, ByteSpan buffer);
  virtual size_t Write(TCRIOHandle& handle, ByteView data);

  // Whether a read would not block. A negative time-out has no limit.
  virtual bool WaitForData(TCRIOHandle& handle, std::chrono::milliseconds timeout);

  // In seconds.
  [[nodiscard]] virtual int GetTimeout(TCRIOHandle& handle);
  virtual void SetTimeout(TCRIOHandle& handle, int seconds);

  // Hooks whose meaning is the handler's own.
  virtual void SetHandleOption(TCRIOHandle& /*handle*/, bool /*value*/) {}
  [[nodiscard]] virtual bool GetHandleOption(TCRIOHandle& /*handle*/) { return false; }
  virtual void HandleEvent(TCRIOHandle& /*handle*/) {}
  [[nodiscard]] virtual std::string GetHandlerInfo() const { return {}; }

  // The objects that depend on this handler, each listed once and none owned. Thread-safe.
  void RegisterClient(const void* client);
  void UnregisterClient(const void* client);
  [[nodiscard]] std::vector<const void*> Clients() const;

 private:
  mutable std::mutex clients_mutex_;
  std::vector<const void*> clients_;
};

}  // namespace tazmir
