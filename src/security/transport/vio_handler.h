#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "security/transport/io_handler.h"
#include "security/transport/vio.h"

namespace tazmir {

// A transport whose connection a TCRIOHandler makes and serves.
//
// While it is not connected, operations do nothing and answer 0 or false. It offers no
// BeginReceive. Whether Close can end another thread's call is up to the handler's Disconnect.
class TCRVioHandler final : public TCRVio {
 public:
  // The handler must outlive the transport. The options are copied.
  TCRVioHandler(std::string hostname, int port, TCRIOHandler& handler,
                const THttpOptions& http_options = {}, TProxyOptions proxy_options = {},
                TSSLOptions ssl_options = {}, TSSHOptions ssh_options = {},
                TIPVersion ip_version = TIPVersion::ivIPv4);
  ~TCRVioHandler() override;

  // Disconnects an earlier connection first.
  void Connect() override;
  [[nodiscard]] bool GetConnected() const override { return Handle() != nullptr; }

  // The handler is asked once, and has to write everything itself.
  [[nodiscard]] TVioResult WriteAll(ByteView data) override { return Send(data); }

  // A time-out set while not connected is passed on by Connect, if it is positive.
  [[nodiscard]] int GetTimeout() const override;
  void SetTimeout(int seconds) override;
  [[nodiscard]] int GetReceiveTimeout() const override { return GetTimeout(); }
  void SetReceiveTimeout(int seconds) override { SetTimeout(seconds); }

  void BeginReceive(ByteSpan, TCallback<void()>) override { RaiseInputOutputError(); }
  size_t EndReceive() override { RaiseInputOutputError(); }

  void Renegotiate();
  void HandleEvent();
  [[nodiscard]] bool GetHandleOption() const;
  void SetHandleOption(bool value);

 private:
  std::shared_ptr<TCRIOHandle> Handle() const;

  TVioResult Receive(ByteSpan buffer) override;
  TVioResult Send(ByteView data) override;
  bool WaitReadable(std::chrono::milliseconds timeout) override;
  void CloseConnection() override;

  TCRIOHandler& handler_;
  std::string hostname_;
  int port_;
  THttpOptions http_options_;
  TProxyOptions proxy_options_;
  TSSLOptions ssl_options_;
  TSSHOptions ssh_options_;
  TIPVersion ip_version_;
  int timeout_ = 0;

  mutable std::mutex handle_mutex_;
  std::shared_ptr<TCRIOHandle> handle_;  // Shared with the calls that are using it.
};

}  // namespace tazmir
