#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <shared_mutex>
#include <string>

#include "runtime/bytes.h"
#include "runtime/clock.h"
#include "runtime/file_descriptor.h"
#include "security/transport/socket_address.h"

namespace tazmir {

// When a wait gives up; never without a value.
using TDeadline = std::optional<TInstant>;

// A negative time-out has no limit.
[[nodiscard]] TDeadline DeadlineAfter(std::chrono::milliseconds timeout);

struct TAcceptedSocket {
  TFileDescriptor Handle;
  TSocketAddress Address;  // The peer's.
};

// One TCP socket, all of whose waits another thread can end.
//
// The descriptor never blocks: every wait is a poll that also watches a wake-up descriptor. Close
// signals that one, and closes the socket only after the calls in progress have left, so none of
// them can act on a number that was handed out again. Thread-safe.
//
// Operations that return `int` give 0 or the system's error number. That is kAborted once Close has
// begun, and kExpired when a deadline passes.
class TSocket {
 public:
  static constexpr int kAborted = ECANCELED;
  static constexpr int kExpired = EAGAIN;

  struct TResult {
    size_t count = 0;
    int error = 0;
  };

  // Without a descriptor, call Open before anything but Resolve and Close.
  explicit TSocket(TFileDescriptor descriptor = {});

  [[nodiscard]] int Open(int family);
  void Close();

  [[nodiscard]] bool IsAborted() const { return aborted_; }

  // -1 when there is none.
  [[nodiscard]] int Handle() const;

  // ResolveHost, giving nothing when aborted or when the deadline passes.
  [[nodiscard]] std::optional<TSocketAddress> Resolve(const std::string& host,
                                                      TIPVersion ip_version, TDeadline deadline);

  [[nodiscard]] int Connect(const TSocketAddress& address, TDeadline deadline);
  [[nodiscard]] int Bind(const TSocketAddress& address);
  [[nodiscard]] int Listen(int backlog);
  [[nodiscard]] int Accept(std::optional<TAcceptedSocket>& accepted);
  void Shutdown(int how);

  [[nodiscard]] int WaitReadable(TDeadline deadline);

  // They wait until something can be moved, within the socket's SO_RCVTIMEO or SO_SNDTIMEO. A
  // receive lets that time pass `attempts` times before it gives up.
  [[nodiscard]] TResult Receive(ByteSpan buffer, int attempts);
  [[nodiscard]] TResult Send(ByteView data);

  [[nodiscard]] int GetLocalAddress(std::optional<TSocketAddress>& address) const;
  [[nodiscard]] int GetOption(int level, int option, int& value) const;

  // An option that the system refuses is left as it was.
  template <class Value>
  void SetOption(int level, int option, const Value& value) {
    SetOption(level, option, &value, sizeof value);
  }

 private:
  template <class Call>
  int Use(Call call) const;
  template <class Call>
  TResult Transfer(short events, int timeout_option, int attempts, Call call);

  int Wait(int descriptor, short events, TDeadline deadline) const;
  void SetOption(int level, int option, const void* value, socklen_t size);

  const TFileDescriptor wake_;
  std::atomic<bool> aborted_ = false;
  std::atomic<bool> connected_ = false;

  mutable std::shared_mutex in_use_;  // Shared by calls, exclusive for replacing the descriptor.
  TFileDescriptor descriptor_;
};

}  // namespace tazmir
