#include "security/transport/vio_handler.h"

#include <utility>

namespace tazmir {

TCRVioHandler::TCRVioHandler(std::string hostname, int port, TCRIOHandler& handler,
                             const THttpOptions& http_options, TProxyOptions proxy_options,
                             TSSLOptions ssl_options, TSSHOptions ssh_options,
                             TIPVersion ip_version)
    : handler_(handler),
      hostname_(std::move(hostname)),
      port_(port),
      http_options_(http_options),
      proxy_options_(std::move(proxy_options)),
      ssl_options_(std::move(ssl_options)),
      ssh_options_(std::move(ssh_options)),
      ip_version_(ip_version) {}

TCRVioHandler::~TCRVioHandler() { CloseQuietly(); }

std::shared_ptr<TCRIOHandle> TCRVioHandler::Handle() const {
  const std::lock_guard lock(handle_mutex_);
  return handle_;
}

void TCRVioHandler::Connect() {
  CloseConnection();
  Reopen();
  std::shared_ptr<TCRIOHandle> handle = handler_.Connect(
      hostname_, port_, http_options_, proxy_options_, ssl_options_, ssh_options_, ip_version_);
  {
    const std::lock_guard lock(handle_mutex_);
    handle_ = std::move(handle);
  }
  if (IsClosed()) {
    // Another thread's Close found nothing to disconnect yet.
    CloseConnection();
    Fail(SocketException::Aborted());
  }
  if (timeout_ > 0) SetTimeout(timeout_);
}

void TCRVioHandler::CloseConnection() {
  std::unique_lock lock(handle_mutex_);
  const std::shared_ptr<TCRIOHandle> handle = std::move(handle_);
  lock.unlock();
  if (handle) handler_.Disconnect(*handle);
}

TVioResult TCRVioHandler::Receive(ByteSpan buffer) {
  const auto handle = Handle();
  return {handle ? handler_.ReadNoWait(*handle, buffer) : 0};
}

TVioResult TCRVioHandler::Send(ByteView data) {
  const auto handle = Handle();
  return {handle ? handler_.Write(*handle, data) : 0};
}

bool TCRVioHandler::WaitReadable(std::chrono::milliseconds timeout) {
  const auto handle = Handle();
  return handle && handler_.WaitForData(*handle, timeout);
}

int TCRVioHandler::GetTimeout() const {
  const auto handle = Handle();
  return handle ? handler_.GetTimeout(*handle) : timeout_;
}

void TCRVioHandler::SetTimeout(int seconds) {
  if (const auto handle = Handle()) {
    handler_.SetTimeout(*handle, seconds);
  } else {
    timeout_ = seconds;
  }
}

void TCRVioHandler::Renegotiate() {
  if (const auto handle = Handle()) handler_.Renegotiate(*handle);
}

void TCRVioHandler::HandleEvent() {
  if (const auto handle = Handle()) handler_.HandleEvent(*handle);
}

bool TCRVioHandler::GetHandleOption() const {
  const auto handle = Handle();
  return handle && handler_.GetHandleOption(*handle);
}

void TCRVioHandler::SetHandleOption(bool value) {
  if (const auto handle = Handle()) handler_.SetHandleOption(*handle, value);
}

}  // namespace tazmir
