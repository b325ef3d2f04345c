#include "security/transport/socket.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <climits>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

using std::chrono::milliseconds;

constexpr int kDescriptorFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

// A descriptor that becomes readable, for good, when it is signalled.
TFileDescriptor MakeSignal() {
  TFileDescriptor signal(::eventfd(0, EFD_CLOEXEC));
  if (!signal) throw SocketException::FromSystem("Cannot create TCP/IP socket", errno);
  return signal;
}

void Signal(const TFileDescriptor& signal) { ::eventfd_write(signal.get(), 1); }

int ErrorOf(ssize_t result) { return result < 0 ? errno : 0; }

int PollTimeout(TDeadline deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<milliseconds>(*deadline - SteadyNow());
  return static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT_MAX));
}

// The kernel keeps the time-outs, so that an accepted socket has those of its listener.
TDeadline DeadlineOf(int descriptor, int timeout_option, int attempts) {
  timeval value{};
  socklen_t size = sizeof value;
  ::getsockopt(descriptor, SOL_SOCKET, timeout_option, &value, &size);
  const milliseconds timeout(value.tv_sec * 1000 + (value.tv_usec + 999) / 1000);
  return timeout.count() > 0 ? DeadlineAfter(timeout * attempts) : std::nullopt;
}

}  // namespace

TDeadline DeadlineAfter(milliseconds timeout) {
  // Beyond this the clock's nanoseconds could overflow.
  constexpr std::chrono::years kNever(100);
  if (timeout.count() < 0 || timeout >= kNever) return std::nullopt;
  return SteadyNow() + timeout;
}

TSocket::TSocket(TFileDescriptor descriptor)
    : wake_(MakeSignal()), descriptor_(std::move(descriptor)) {}

template <class Call>
int TSocket::Use(Call call) const {
  const std::shared_lock lock(in_use_);
  return aborted_ ? kAborted : call(descriptor_.get());
}

int TSocket::Wait(int descriptor, short events, TDeadline deadline) const {
  pollfd watched[] = {{descriptor, events}, {wake_.get(), POLLIN}};
  while (true) {
    const int ready = RetryOnInterrupt([&] { return ::poll(watched, 2, PollTimeout(deadline)); });
    if (aborted_) return kAborted;
    if (ready != 0) return ErrorOf(ready);
    if (SteadyNow() >= *deadline) return kExpired;
  }
}

int TSocket::Open(int family) {
  const std::lock_guard lock(in_use_);
  if (aborted_) return kAborted;
  const int descriptor = ::socket(family, SOCK_STREAM | kDescriptorFlags, IPPROTO_TCP);
  if (descriptor < 0) return errno;
  descriptor_ = TFileDescriptor(descriptor);
  return 0;
}

void TSocket::Close() {
  aborted_ = true;
  Signal(wake_);

  std::unique_lock lock(in_use_);
  const TFileDescriptor descriptor = std::move(descriptor_);
  lock.unlock();  // Closing may linger.

  // The peer sees the end even when a forked process holds a copy of the descriptor.
  if (descriptor) ::shutdown(descriptor.get(), SHUT_WR);
}

int TSocket::Handle() const {
  const std::shared_lock lock(in_use_);
  return descriptor_.get();
}

std::optional<TSocketAddress> TSocket::Resolve(const std::string& host, TIPVersion ip_version,
                                               TDeadline deadline) {
  if (IsNumericHost(host)) return ResolveHost(host, ip_version);

  // A look-up cannot be interrupted, so it gets a thread that can be left behind.
  std::packaged_task look_up([host, ip_version] { return ResolveHost(host, ip_version); });
  std::future<TSocketAddress> address = look_up.get_future();
  const auto done = std::make_shared<TFileDescriptor>(MakeSignal());
  std::thread thread([look_up = std::move(look_up), done]() mutable {
    look_up();
    Signal(*done);
  });

  if (Wait(done->get(), POLLIN, deadline) != 0) {
    thread.detach();
    return std::nullopt;
  }
  thread.join();
  return address.get();
}

int TSocket::Connect(const TSocketAddress& address, TDeadline deadline) {
  // The system would take a second call as asking how the first went, and report success.
  if (connected_.exchange(true)) return EISCONN;

  return Use([&](int descriptor) {
    int error = ErrorOf(::connect(descriptor, address.Get(), address.Size()));
    if (error != EINPROGRESS && error != EINTR) return error;
    if (const int failure = Wait(descriptor, POLLOUT, deadline)) return failure;

    socklen_t size = sizeof error;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
  });
}

int TSocket::Bind(const TSocketAddress& address) {
  return Use(
      [&](int descriptor) { return ErrorOf(::bind(descriptor, address.Get(), address.Size())); });
}

int TSocket::Listen(int backlog) {
  return Use([&](int descriptor) { return ErrorOf(::listen(descriptor, backlog)); });
}

int TSocket::Accept(std::optional<TAcceptedSocket>& accepted) {
  return Use([&](int descriptor) {
    while (true) {
      sockaddr_storage storage;
      socklen_t size = sizeof storage;
      auto* peer = reinterpret_cast<sockaddr*>(&storage);
      TFileDescriptor handle(
          RetryOnInterrupt([&] { return ::accept4(descriptor, peer, &size, kDescriptorFlags); }));
      if (handle) {
        accepted = TAcceptedSocket{std::move(handle), TSocketAddress(peer)};
        return 0;
      }
      if (errno != EAGAIN) return errno;
      if (const int failure = Wait(descriptor, POLLIN, std::nullopt)) return failure;
    }
  });
}

void TSocket::Shutdown(int how) {
  Use([&](int descriptor) { return ::shutdown(descriptor, how); });
}

int TSocket::WaitReadable(TDeadline deadline) {
  return Use([&](int descriptor) { return Wait(descriptor, POLLIN, deadline); });
}

template <class Call>
TSocket::TResult TSocket::Transfer(short events, int timeout_option, int attempts, Call call) {
  size_t count = 0;
  const int error = Use([&](int descriptor) {
    TDeadline deadline;
    while (true) {
      if (const ssize_t moved = RetryOnInterrupt([&] { return call(descriptor); }); moved >= 0) {
        count = static_cast<size_t>(moved);
        return 0;
      }
      if (errno != EAGAIN) return errno;
      if (!deadline) deadline = DeadlineOf(descriptor, timeout_option, attempts);
      if (const int failure = Wait(descriptor, events, deadline)) return failure;
    }
  });
  return {count, error};
}

TSocket::TResult TSocket::Receive(ByteSpan buffer, int attempts) {
  return Transfer(POLLIN, SO_RCVTIMEO, attempts, [buffer](int descriptor) {
    return ::recv(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT);
  });
}

TSocket::TResult TSocket::Send(ByteView data) {
  return Transfer(POLLOUT, SO_SNDTIMEO, 1, [data](int descriptor) {
    return ::send(descriptor, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  });
}

int TSocket::GetLocalAddress(std::optional<TSocketAddress>& address) const {
  return Use([&](int descriptor) {
    sockaddr_storage storage;
    socklen_t size = sizeof storage;
    auto* local = reinterpret_cast<sockaddr*>(&storage);
    if (::getsockname(descriptor, local, &size) != 0) return errno;
    address = TSocketAddress(local);
    return 0;
  });
}

int TSocket::GetOption(int level, int option, int& value) const {
  return Use([&](int descriptor) {
    socklen_t size = sizeof value;
    return ErrorOf(::getsockopt(descriptor, level, option, &value, &size));
  });
}

void TSocket::SetOption(int level, int option, const void* value, socklen_t size) {
  Use([&](int descriptor) { return ::setsockopt(descriptor, level, option, value, size); });
}

}  // namespace tazmir
