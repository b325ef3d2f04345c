#include "security/transport/tunnel/vio_http.h"

#include <algorithm>
#include <utility>

#include "runtime/utility.h"
#include "security/base/linked_cancellation.h"
#include "security/transport/http_exception.h"

namespace tazmir {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using enum TTunnelAction;

constexpr int kConnectAttempts = 3;
constexpr size_t kMaxWriteSize = 2 << 20;
constexpr milliseconds kPauseAfterFailure = 100ms;

// In seconds.
constexpr int kDefaultConnectTimeout = 30;
constexpr int kWaitTimeout = 15;
constexpr int kKeepAliveTimeout = 30;
constexpr int kCloseTimeout = 1;

TBytes Execute(const TTunnelRequest& request, TVxCancellationToken& token) {
  return GetTunnelHttpClient()(request, token);
}

std::optional<TBytes> TryExecute(const TTunnelRequest& request, TVxCancellationToken& token) {
  try {
    return Execute(request, token);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// Whether the time passed before the token was cancelled.
bool Pause(const TVxCancellationToken& token, milliseconds time) {
  try {
    token.WaitForCancel(time);
    return true;
  } catch (const OperationCanceledException&) {
    return false;
  }
}

// Runs the request that has the script connect, which may last as long as the tunnel does.
class THttpConnector {
 public:
  THttpConnector(TTunnelRequest request, TVxCancellationToken& stop) : abort_({&stop}) {
    request.OnSent = [this] { sent_.SetEvent(); };
    thread_ = TThread([this, request = std::move(request)] {
      try {
        Execute(request, abort_.Token());
      } catch (const std::exception& error) {
        failure_ = error.what();
      }
      finished_ = true;
      sent_.SetEvent();
    });
  }
  ~THttpConnector() { abort_.Token().Cancel(); }

  // Also returns when the request has ended without being sent.
  void WaitUntilSent() const { sent_.WaitFor(); }

  [[nodiscard]] bool Finished() const { return finished_; }
  [[nodiscard]] const std::string& Failure() const { return failure_; }  // Once it has finished.

 private:
  TLinkedCancellation abort_;
  TEvent sent_;
  std::string failure_;
  std::atomic<bool> finished_ = false;
  TThread thread_;
};

}  // namespace

TCRVioHttp::TCRVioHttp(const THttpOptions& http_options, TProxyOptions proxy_options,
                       const std::string& hostname, int port, TIPVersion ip_version)
    : http_options_(http_options),
      proxy_options_(std::move(proxy_options)),
      addresses_(http_options.Url, hostname, port),
      ip_version_(ip_version) {}

TCRVioHttp::~TCRVioHttp() {
  CloseQuietly();
  keep_alive_.Join();
}

void TCRVioHttp::SetIPVersion(TIPVersion ip_version) {
  if (connected_) Fail(SocketException("Cannot change TCP/IP version for the active connection"));
  ip_version_ = ip_version;
}

TCRVioHttp::TStop TCRVioHttp::Stop() const {
  const std::lock_guard lock(mutex_);
  return stop_;
}

TTunnelRequest TCRVioHttp::CreateRequest(TTunnelAction action, int timeout) const {
  return {.Url = addresses_.For(action, tunnel_port_),
          .Timeout = timeout,
          .HttpOptions = http_options_,
          .ProxyOptions = proxy_options_,
          .IPVersion = ip_version_};
}

void TCRVioHttp::Connect() {
  (void)GetTunnelHttpClient();  // Its absence is not worth three attempts.
  CloseConnection();
  keep_alive_.Join();

  const auto stop = std::make_shared<TVxCancellationToken>();
  std::unique_lock lock(mutex_);
  stop_ = stop;
  lock.unlock();
  Reopen();

  std::optional<TConnectAnswer> answer;
  std::string reason;
  for (int attempt = 0; attempt < kConnectAttempts && !answer && !IsClosed(); ++attempt) {
    answer = AttemptConnect(*stop, reason);
  }

  lock.lock();
  if (IsClosed() || stop->IsCancellationRequested()) Fail(SocketException::Aborted());
  if (!answer) {
    const std::string message =
        "Cannot establish HTTP connection" + (reason.empty() ? "" : ": " + reason);
    SetLastError(SocketException(message));
    throw HttpException(message);
  }
  tunnel_port_ = answer->TunnelPort;
  last_activity_ = SteadyNow();
  connected_ = true;
  keep_alive_ =
      TThread([this, stop, interval = answer->KeepAliveInterval] { KeepAlive(stop, interval); });
}

std::optional<TConnectAnswer> TCRVioHttp::AttemptConnect(TVxCancellationToken& stop,
                                                         std::string& reason) {
  const int timeout = connection_timeout_;
  TLinkedCancellation limit({&stop}, timeout > 0 ? std::chrono::seconds(timeout) : kInfinite);
  const THttpConnector connector(
      CreateRequest(kConnect, timeout > 0 ? timeout : kDefaultConnectTimeout), limit.Token());
  connector.WaitUntilSent();

  do {
    // Read first: a script that answers the connect at once still gets its check.
    const bool finished = connector.Finished();
    if (auto answer = Check(limit.Token())) return answer;
    if (finished && !limit.Token().IsCancellationRequested()) {
      reason = connector.Failure();
      break;
    }
  } while (Pause(limit.Token(), kPauseAfterFailure));
  return std::nullopt;
}

std::optional<TConnectAnswer> TCRVioHttp::Check(TVxCancellationToken& stop) {
  try {
    const TBytes answer = Execute(CreateRequest(kCheck, std::max(GetConnectionTimeout(), 1)), stop);
    return ParseConnectAnswer(CheckScriptResponse(answer), receive_timeout_);
  } catch (const Exception&) {
    return std::nullopt;  // The script has not got that far yet.
  }
}

void TCRVioHttp::KeepAlive(const TStop& stop, milliseconds interval) {
  while (!stop->IsCancellationRequested()) {
    const auto left = last_activity_.load() + interval - SteadyNow();
    if (left > 0ms) {
      Pause(*stop, std::chrono::ceil<milliseconds>(left));
      continue;
    }

    std::optional<TBytes> answer;
    try {
      answer = Execute(CreateRequest(kKeepAlive, kKeepAliveTimeout), *stop);
      CheckScriptResponse(*answer);
    } catch (const Exception& error) {
      if (stop->IsCancellationRequested()) return;
      if (answer) return Close();  // OnClose may destroy this object.
      const std::lock_guard lock(mutex_);
      if (connected_) pending_error_ = SocketException(error.Message());
    }
    last_activity_ = SteadyNow();
  }
}

TBytes TCRVioHttp::Transfer(TTunnelAction action, ByteView body) {
  std::unique_lock lock(mutex_);
  if (const auto error = std::exchange(pending_error_, std::nullopt)) throw SocketException(*error);
  const TStop stop = stop_;
  lock.unlock();

  TTunnelRequest request = CreateRequest(action, receive_timeout_);
  request.Body = body;
  std::optional<TBytes> answer;
  try {
    answer = Execute(request, *stop);
    const ByteView payload = CheckScriptResponse(*answer);
    last_activity_ = SteadyNow();
    return ToBytes(payload);
  } catch (const Exception& error) {
    if (stop->IsCancellationRequested()) throw SocketException::Aborted();
    if (answer) CloseQuietly();
    throw SocketException(error.Message());
  }
}

size_t TCRVioHttp::TakeUnread(ByteSpan buffer) {
  const std::lock_guard lock(mutex_);
  const size_t count = std::min(buffer.size(), received_.size() - received_position_);
  CopyBytes(ByteView(received_).subspan(received_position_, count), buffer.data());
  received_position_ += count;
  return count;
}

bool TCRVioHttp::HasUnread() const {
  const std::lock_guard lock(mutex_);
  return received_position_ < received_.size();
}

TVioResult TCRVioHttp::Receive(ByteSpan buffer) {
  if (!connected_ || buffer.empty()) return {};
  if (!HasUnread()) {
    try {
      TBytes payload = Transfer(kRead);
      const std::lock_guard lock(mutex_);
      if (!connected_) return {0, SocketException::Aborted()};
      received_ = std::move(payload);
      received_position_ = 0;
    } catch (const SocketException& error) {
      return {0, error};
    }
  }
  return {TakeUnread(buffer)};
}

TVioResult TCRVioHttp::Send(ByteView data) {
  size_t done = 0;
  try {
    while (connected_ && done < data.size()) {
      const ByteView piece = data.subspan(done, std::min(data.size() - done, kMaxWriteSize));
      Transfer(kWrite, piece);
      done += piece.size();
    }
  } catch (const SocketException& error) {
    return {done, error};
  }
  return {done};
}

TVioResult TCRVioHttp::WriteAll(ByteView data) {
  TVioResult result = Send(data);
  SetLastError(result.Error);
  return result;
}

bool TCRVioHttp::WaitReadable(milliseconds timeout) {
  if (HasUnread()) return true;
  if (timeout == 0ms) return false;

  const TStop stop = Stop();
  TLinkedCancellation limit({stop.get()}, timeout);
  while (connected_ && !limit.Token().IsCancellationRequested()) {
    const std::optional<TBytes> answer =
        TryExecute(CreateRequest(kWait, kWaitTimeout), limit.Token());
    if (!answer) {
      Pause(limit.Token(), kPauseAfterFailure);
    } else if (HasSuccessFlag(*answer)) {
      last_activity_ = SteadyNow();
      return true;
    }
  }
  return !connected_;  // A read then finds the end at once.
}

// The keep-alive thread is only told to stop. It may be inside Close itself, waiting for the very
// thread that runs this, so it is joined by the next Connect or the destructor.
void TCRVioHttp::CloseConnection() {
  std::unique_lock lock(mutex_);
  const bool was_connected = connected_.exchange(false);
  const TStop stop = stop_;
  received_ = {};
  received_position_ = 0;
  pending_error_.reset();
  lock.unlock();

  stop->Cancel();
  if (!was_connected) return;
  TLinkedCancellation limit({}, std::chrono::seconds(kCloseTimeout));
  TryExecute(CreateRequest(kClose, kCloseTimeout), limit.Token());
}

}  // namespace tazmir
