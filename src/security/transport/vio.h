#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/bytes.h"
#include "runtime/callback.h"
#include "runtime/event.h"
#include "security/transport/async_receive_thread.h"
#include "security/transport/close_notifier.h"
#include "security/transport/socket_exception.h"

namespace tazmir {

// What a read or a write came to. No bytes and no error is the end of the stream.
struct TVioResult {
  size_t Count = 0;
  std::optional<SocketException> Error;
};

// A connection that carries bytes: the base of every transport.
//
// One thread may read while another writes, and any thread may call Close, which ends what the
// others are waiting for. A callback may close or destroy its own transport. A closed transport can
// be connected again.
//
// A failed read or write does not raise. It comes up short and leaves its reason as the last error,
// until the next one begins. Where two threads share the transport, ReadOnce and WriteAll tell each
// its own.
class TCRVio {
 public:
  TCRVio(const TCRVio&) = delete;
  TCRVio& operator=(const TCRVio&) = delete;
  virtual ~TCRVio();

  // Opens the connection, or raises.
  virtual void Connect() = 0;
  [[nodiscard]] virtual bool GetConnected() const { return !IsClosed(); }

  // Ends the connection, waits for the receive thread and fires OnClose. The caller must hold no
  // lock that a receive callback or OnClose takes.
  virtual void Close();

  // Called once, by the next Close of an open transport, and then forgotten. Setting it waits for a
  // call that runs on another thread, so the old handler's object may be destroyed afterwards.
  [[nodiscard]] TVioEvent GetOnClose() const { return on_close_.Handler(); }
  void SetOnClose(TVioEvent handler) { on_close_.SetHandler(std::move(handler)); }

  // Waits for the first byte, and takes what has arrived by then.
  [[nodiscard]] TVioResult ReadOnce(ByteSpan buffer);
  size_t ReadNoWait(ByteSpan buffer) { return ReadOnce(buffer).Count; }

  // Fills `buffer`, unless the connection ends or fails. Small reads share one system call.
  size_t Read(ByteSpan buffer);

  // Writes everything, unless the connection fails.
  [[nodiscard]] virtual TVioResult WriteAll(ByteView data);
  size_t Write(ByteView data) { return WriteAll(data).Count; }

  // One attempt, which may take only a part.
  size_t WriteNoWait(ByteView data);

  // Whether a read would not block, which is also so at the end of the stream. False when the time
  // is up or Close ends the wait. A negative time-out has no limit.
  bool WaitForData(std::chrono::milliseconds timeout = kInfinite);
  [[nodiscard]] int DataAvailable() { return WaitForData({}) ? 1 : 0; }

  [[nodiscard]] std::optional<SocketException> LastFailure() const;
  [[nodiscard]] std::string LastError() const;  // Empty when there is none.
  [[nodiscard]] int LastErrorCode() const;

  // Raises "Unknown socket error" when there is none.
  [[noreturn]] void RaiseLastError() const;

  // In seconds. The plain time-out stands for those of receiving and of connecting.
  [[nodiscard]] virtual int GetTimeout() const { return GetReceiveTimeout(); }
  virtual void SetTimeout(int seconds);
  [[nodiscard]] virtual int GetConnectionTimeout() const { return 0; }
  virtual void SetConnectionTimeout(int /*seconds*/) {}
  [[nodiscard]] virtual int GetSendTimeout() const { return 0; }
  virtual void SetSendTimeout(int /*seconds*/) {}
  [[nodiscard]] virtual int GetReceiveTimeout() const { return 0; }
  virtual void SetReceiveTimeout(int /*seconds*/) {}

  // Has `callback` called on the receive thread once a read would not block. It is to call
  // EndReceive, which reads into `buffer`. One that raises closes the transport, and none is called
  // after Close. Raises while another request is armed.
  virtual void BeginReceive(ByteSpan buffer, TCallback<void()> callback);

  // Returns 0 at the end of the stream and raises for a failed read. In both cases the transport
  // closes when the callback returns.
  virtual size_t EndReceive();

  // While on, OnAsyncReceive fires on the receive thread again and again until the waiting data is
  // read, or at the end of the stream until the transport is closed. Switching off also cancels a
  // BeginReceive, and waits for a running callback. Close switches it off.
  void SetAsyncReceive(bool on);
  [[nodiscard]] TVioEvent GetOnAsyncReceive() const;
  void SetOnAsyncReceive(TVioEvent handler);

  // Asks the receive thread to end and to leave the transport open. One that is waiting for data
  // notices when some arrives.
  void TerminateAsyncThread();
  void WaitForAsyncStop() { receiver_.Join(); }

 protected:
  TCRVio();

  // Every connect begins with this: the transport is open again, with no old bytes or error.
  void Reopen();
  [[nodiscard]] bool IsClosed() const { return closed_; }

  // For the destructor of the most derived class, while the receive thread can still call it.
  void CloseQuietly() noexcept;

  void SetLastError(std::optional<SocketException> error);
  [[noreturn]] void Fail(const SocketException& error);
  [[noreturn]] static void RaiseInputOutputError();

  // One transfer or one wait on the connection itself. It may be gone by then.
  virtual TVioResult Receive(ByteSpan buffer) = 0;
  virtual TVioResult Send(ByteView data) = 0;
  virtual bool WaitReadable(std::chrono::milliseconds timeout);

  // Raises if this kind of transport refuses reads, waits and single writes while not connected.
  virtual void CheckConnected() const {}

  // Releases the connection, and ends the calls that other threads are making on it.
  virtual void CloseConnection() {}

 private:
  TVioResult Record(TVioResult result);
  size_t TakeReadAhead(ByteSpan buffer);
  TVioResult ReceiveThroughReadAhead(ByteSpan buffer);

  mutable std::mutex mutex_;  // For the next two, and for changing `closed_`.
  std::optional<SocketException> last_error_;
  TVioEvent on_async_receive_;
  std::atomic<bool> closed_ = false;

  TBytes read_ahead_;
  size_t read_ahead_end_ = 0;
  std::atomic<size_t> read_ahead_unread_ = 0;  // The receive thread looks while another reads.

  TCloseNotifier on_close_;
  TAsyncReceiveThread receiver_;
};

}  // namespace tazmir
