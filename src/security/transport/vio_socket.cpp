#include "security/transport/vio_socket.h"

#include <sys/time.h>

#include <algorithm>
#include <utility>

#include "runtime/format.h"
#include "security/transport/socket.h"

namespace tazmir {
namespace {

constexpr int kReceiveAttempts = 6;

TVioResult ToVioResult(TSocket::TResult result, std::string_view step) {
  if (result.error == 0) return {result.count};
  if (result.error == TSocket::kAborted) return {0, SocketException::Aborted()};
  return {0, SocketException::FromSystem(step, result.error)};
}

}  // namespace

TCRVioSocket::TCRVioSocket(std::string hostname, int port, TIPVersion ip_version)
    : hostname_(std::move(hostname)), port_(port), ip_version_(ip_version) {}

TCRVioSocket::~TCRVioSocket() { CloseQuietly(); }

std::shared_ptr<TSocket> TCRVioSocket::Socket() const {
  const std::lock_guard lock(socket_mutex_);
  return remote_ ? socket_ : nullptr;
}

std::shared_ptr<TSocket> TCRVioSocket::RequireSocket() const {
  if (auto socket = Socket()) return socket;
  throw SocketException::NotConnected();
}

void TCRVioSocket::CheckConnected() const {
  if (!GetConnected()) throw SocketException::NotConnected();
}

std::shared_ptr<TSocket> TCRVioSocket::BeginAttempt() {
  const std::lock_guard lock(socket_mutex_);
  if (IsClosed()) throw SocketException::Aborted();
  if (!socket_) socket_ = std::make_shared<TSocket>();
  remote_.reset();
  return socket_;
}

void TCRVioSocket::Establish(const std::shared_ptr<TSocket>& socket, const TSocketAddress& remote) {
  const std::lock_guard lock(socket_mutex_);
  if (socket_ != socket) throw SocketException::Aborted();
  remote_ = remote;
}

void TCRVioSocket::Adopt(std::shared_ptr<TSocket> socket, const TSocketAddress& remote) {
  const std::lock_guard lock(socket_mutex_);
  socket_ = std::move(socket);
  remote_ = remote;
}

void TCRVioSocket::CloseSocket() {
  std::unique_lock lock(socket_mutex_);
  const std::shared_ptr<TSocket> socket = std::move(socket_);
  remote_.reset();
  lock.unlock();
  if (socket) socket->Close();
}

void TCRVioSocket::RefuseWhileConnected(const char* setting) {
  if (!GetConnected()) return;
  Fail(SocketException(Format("Cannot change %s for the active connection", setting)));
}

void TCRVioSocket::SetHostname(std::string hostname) {
  RefuseWhileConnected("host");
  hostname_ = std::move(hostname);
}

void TCRVioSocket::SetPort(int port) {
  RefuseWhileConnected("port");
  port_ = port;
}

void TCRVioSocket::SetBindAddress(std::string address) {
  RefuseWhileConnected("host");
  bind_address_ = std::move(address);
}

void TCRVioSocket::SetBindPort(int port) {
  RefuseWhileConnected("port");
  bind_port_ = port;
}

void TCRVioSocket::SetIPVersion(TIPVersion ip_version) {
  RefuseWhileConnected("TCP/IP version");
  ip_version_ = ip_version;
}

template <class Value>
void TCRVioSocket::ApplyOption(int option, const Value& value) {
  if (const auto socket = Socket()) socket->SetOption(SOL_SOCKET, option, value);
}

void TCRVioSocket::SetSendTimeout(int seconds) {
  send_timeout_ = seconds;
  if (seconds > 0) ApplyOption(SO_SNDTIMEO, timeval{.tv_sec = seconds});
}

void TCRVioSocket::SetReceiveTimeout(int seconds) {
  receive_timeout_ = seconds;
  ApplyOption(SO_RCVTIMEO, timeval{.tv_sec = std::max(seconds, 0)});
}

void TCRVioSocket::SetSendBufferSize(int size) {
  if (std::exchange(send_buffer_size_, size) != size && size > 0) ApplyOption(SO_SNDBUF, size);
}

void TCRVioSocket::SetReceiveBufferSize(int size) {
  if (std::exchange(receive_buffer_size_, size) != size) ApplyOption(SO_RCVBUF, size);
}

void TCRVioSocket::ApplySettings() {
  SetSendTimeout(send_timeout_);
  SetReceiveTimeout(receive_timeout_);
  // A new socket starts from the initial sizes, and the setters apply what differs from those.
  SetSendBufferSize(std::exchange(send_buffer_size_, kInitialBufferSize));
  SetReceiveBufferSize(std::exchange(receive_buffer_size_, kInitialBufferSize));
}

int TCRVioSocket::GetSocketHandle() const {
  const auto socket = Socket();
  return socket ? socket->Handle() : -1;
}

void TCRVioSocket::ShutdownSocket(int how) {
  if (const auto socket = Socket()) socket->Shutdown(how);
}

int TCRVioSocket::GetSocketOption(int level, int option) const {
  int value = 0;
  if (const int error = RequireSocket()->GetOption(level, option, value)) {
    throw SocketException::FromSystem("Error on retrieving socket options", error);
  }
  return value;
}

void TCRVioSocket::SetSocketOption(int level, int option, int value) {
  RequireSocket()->SetOption(level, option, value);
}

TSocketAddress TCRVioSocket::GetLocalSockAddr() const {
  std::optional<TSocketAddress> address;
  const int error = RequireSocket()->GetLocalAddress(address);
  if (address) return *address;
  if (error == TSocket::kAborted) throw SocketException::NotConnected();
  throw SocketException(Format("Socket error.\r\nSocket Error Code = %d($%X)", error, error),
                        error);
}

TSocketAddress TCRVioSocket::GetRemoteSockAddr() const {
  const std::lock_guard lock(socket_mutex_);
  if (!remote_) throw SocketException::NotConnected();
  return *remote_;
}

TVioResult TCRVioSocket::Receive(ByteSpan buffer) {
  const auto socket = Socket();
  if (!socket) return {0, SocketException::Aborted()};
  return ToVioResult(socket->Receive(buffer, kReceiveAttempts),
                     "Error on data reading from the connection");
}

TVioResult TCRVioSocket::Send(ByteView data) {
  const auto socket = Socket();
  if (!socket)
    return {0, SocketException("Error on data writing to the connection: Invalid socket")};
  return ToVioResult(socket->Send(data), "Error on data writing to the connection");
}

bool TCRVioSocket::WaitReadable(std::chrono::milliseconds timeout) {
  const auto socket = Socket();
  if (!socket) return false;

  const int error = socket->WaitReadable(DeadlineAfter(timeout));
  if (error == 0) return true;
  if (error == TSocket::kExpired || error == TSocket::kAborted) return false;
  Fail(SocketException::FromSystem("Error on data waiting from the connection", error));
}

}  // namespace tazmir
