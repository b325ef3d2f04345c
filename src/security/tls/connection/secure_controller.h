#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "security/base/buffers/receive_buffer.h"
#include "security/tls/connection/data_events.h"
#include "security/tls/connection/protocol_engine.h"

namespace tazmir {

// How a controller reaches its transport.
struct TControllerEvents {
  TVxReceiveDataFromSourceEvent OnReadData;
  TVxSendDataToTargetEvent OnWriteData;

  // Whether a read would not block.
  std::function<bool(std::chrono::milliseconds timeout)> OnWaitForData;

  // Closes the transport and waits for its receive thread. It may be called again.
  std::function<void()> OnClose;
};

// A copy that keeps the class of the library's errors.
[[nodiscard]] std::shared_ptr<const Exception> KeepError(const std::exception& error);

// Drives a protocol engine over a transport, for any number of threads: one reads while others
// write, and any may close.
//
// Whatever the engine or a write raises closes the controller for good. What a read raises, such as
// a time-out, does not. No lock is held while the transport is closed or the application is told of
// data, and the reader never waits for a writer that the transport holds up.
class TSecureController {
 public:
  // Raises for options that cannot work.
  TSecureController(TVxSecurityOptions options, TControllerEvents events);
  virtual ~TSecureController();

  // Returns when the peer's Finished has been verified; but at once for a server with
  // AsyncStartTLS.
  virtual void StartHandshake();

  // Waits for a handshake to end, and then for the transport to take everything.
  void Send(ByteView data);

  // Waits for the first byte. After a close it gives what is buffered, then raises the error once
  // if there was one, and then gives 0.
  size_t Receive(ByteSpan buffer);

  bool WaitForData(std::chrono::milliseconds timeout);
  [[nodiscard]] size_t DataLength() const { return received_.GetDataLength(); }

  // Whether Receive has bytes or an error to deliver.
  [[nodiscard]] bool HasData() const;

  // The handler runs on the thread that received the data.
  void SetOnDataReceived(TCallback<void()> handler) {
    received_.SetOnDataReceived(std::move(handler));
  }

  // Both raise seInvalidOperation during a handshake. Shutdown sends close_notify.
  void Renegotiate();
  void Shutdown();

  // The first call closes the controller and its transport, and its error is the one that is kept.
  void SetError(const std::exception* error);

  // Also waits for a close that another thread has begun.
  void Close();

  // Closes the controller alone. Its unread data goes to the one that takes over the transport.
  virtual void HandOver(TSecureController& successor);

  [[nodiscard]] bool IsClosed() const { return closed_; }
  [[nodiscard]] std::shared_ptr<const Exception> GetError() const;
  [[nodiscard]] TVxSSLSessionInfo GetSessionInfo() const;
  [[nodiscard]] TTLSHelloExtensions GetPeerExtensions() const;

  // The two options that can change on a live connection.
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  void SetDisableCloseSocketOnShutdownAlert(bool on) { keeps_transport_ = on; }

 protected:
  [[nodiscard]] const TVxSecurityOptions& Options() const { return engine_.Options(); }

  // For the one thread that reads: room for bytes, and then how many have arrived. None is the end
  // of the stream. Failures are stored, not raised.
  [[nodiscard]] ByteSpan ReceiveRoom() { return input_.CheckCapacity(); }
  void ProcessReceivedData(size_t count);

  // False once the controller has closed or the peer has ended TLS.
  [[nodiscard]] bool WantsData() const { return !closed_ && !peer_has_shut_down_; }

 private:
  using TEngineLock = std::unique_lock<std::recursive_mutex>;

  enum class TFlush { kWait, kLeaveToOthers };

  bool MarkClosed(const std::exception* error);
  void CloseWithAlert(const std::exception* error);
  void CloseTransport() noexcept;
  void RaiseIfClosed() const;
  void RaiseUnreportedError();

  void ReceiveData() { ProcessReceivedData(events_.OnReadData(ReceiveRoom())); }
  void ProcessRecords();
  void ProcessEndOfStream();
  void ProcessShutdown();

  // Call it under the engine's lock after whatever may have begun or ended a handshake.
  void PublishPhase();
  void WaitHandshake();
  [[nodiscard]] TEngineLock LockForSending();

  // Both tell whether what this thread queued has been written, by it or by the thread that was
  // flushing. `round` is the round of output that carries it, taken under the engine's lock right
  // after queuing; without one, a close always counts as a failure. A failure closes the
  // controller in the first, and is raised by the second.
  static constexpr uint64_t kNoRound = UINT64_MAX;
  bool FlushSendBuffer(TFlush mode, uint64_t round = kNoRound);
  bool WriteOutput(TFlush mode, uint64_t round);
  // The round of output that will carry what was queued last. Call it under the engine's lock.
  [[nodiscard]] uint64_t NextRound() const { return rounds_taken_ + 1; }

  const TControllerEvents events_;

  // The locks are taken in this order. The first two are recursive for the sake of the events.
  std::recursive_mutex read_mutex_;  // Without a receive thread, makes its holder the reader.
  TRecordMessage input_;

  mutable std::recursive_mutex engine_mutex_;
  TProtocolEngine engine_;

  mutable std::mutex state_mutex_;
  std::condition_variable state_changed_;
  std::shared_ptr<const Exception> error_;
  bool error_is_unreported_ = false;
  bool sending_ = false;  // A thread is inside Send, and others wait so that writes stay whole.
  bool flushing_ = false;
  bool flush_wanted_ = false;
  std::atomic<bool> closed_ = false;  // The atomics change under the lock too.
  std::atomic<bool> handshaking_ = true;
  std::atomic<bool> established_ = false;

  TBytes output_;                // Belongs to the thread that is flushing.
  uint64_t rounds_taken_ = 0;    // Under the engine's lock: output taken to be written.
  uint64_t rounds_written_ = 0;  // Under the state lock: of those, written in full and in order.
  TReceiveBuffer received_{kMaxFragmentLength};
  std::atomic<bool> peer_has_shut_down_ = false;
  std::atomic<bool> owns_transport_ = true;
  std::atomic<bool> keeps_transport_;
  std::atomic<std::chrono::milliseconds> timeout_;
};

}  // namespace tazmir
