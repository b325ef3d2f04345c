/*
 * Moves bytes between a transport and the protocol engine, for a reader and several writers at
 * once. Incoming bytes land in input_, ProcessRecords has the engine decode them, and the plain
 * data waits in received_ for Receive. Outgoing data is queued in the engine under its lock, and
 * WriteOutput takes it out and writes it, one thread at a time. Threads that must wait sleep on
 * state_changed_ until a phase, a flush or closed_ changes. Closing is final: MarkClosed lets the
 * first caller through and keeps its error.
 */
#include "security/tls/connection/secure_controller.h"

#include <algorithm>

#include "runtime/clock.h"
#include "runtime/utility.h"
#include "security/base/timed_wait.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using std::chrono::milliseconds;

// A long write is protected piece by piece, which bounds its memory and lets the reader in between.
constexpr size_t kSendPieceSize = 4 * kMaxFragmentLength;

constexpr int kReadTimeoutErrorCode = 503;

}  // namespace

std::shared_ptr<const Exception> KeepError(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Clone();
  return CloneLibraryException(error);
}

TSecureController::TSecureController(TVxSecurityOptions options, TControllerEvents events)
    : events_(std::move(events)),
      engine_(std::move(options)),
      keeps_transport_(Options().DisableCloseSocketOnShutdownAlert),
      timeout_(Options().EffectiveTimeout()) {
  if (!events_.OnReadData || !events_.OnWriteData) throw EVxError(seInvalidInputArgs);
}

TSecureController::~TSecureController() {
  if (!Options().DisableCloseOnFree) Close();
}

// --- Closing

bool TSecureController::MarkClosed(const std::exception* error) {
  {
    const std::lock_guard lock(state_mutex_);
    if (closed_) return false;
    if (error) error_ = KeepError(*error);
    error_is_unreported_ = error != nullptr;
    closed_ = true;
    state_changed_.notify_all();
  }
  received_.Close();
  return true;
}

void TSecureController::CloseTransport() noexcept {
  try {
    if (owns_transport_ && events_.OnClose) events_.OnClose();
  } catch (...) {
    // The controller is closed, whatever its listener makes of that.
  }
}

void TSecureController::SetError(const std::exception* error) {
  if (MarkClosed(error)) CloseTransport();
}

// The peer may be gone already, so a failure to tell it must not become the controller's error.
void TSecureController::CloseWithAlert(const std::exception* error) {
  try {
    // WriteOutput raises to this function, while FlushSendBuffer would store the write failure
    // through SetError before the real cause could get there. If another thread is flushing, the
    // alert is left to it, and nobody waits for that here.
    WriteOutput(TFlush::kLeaveToOthers, kNoRound);
  } catch (const std::exception&) {
  }
  SetError(error);
}

void TSecureController::Close() {
  MarkClosed(nullptr);
  // Called even when the controller was closed before, since a second OnClose is what waits for a
  // close begun by another thread.
  CloseTransport();
}

void TSecureController::HandOver(TSecureController& successor) {
  // Ownership goes first, so that any later Close, the destructor's included, leaves the transport
  // open for the successor.
  owns_transport_ = false;
  MarkClosed(nullptr);
  TBytes unread(DataLength());
  received_.Read(unread);
  successor.received_.Write(unread);
}

std::shared_ptr<const Exception> TSecureController::GetError() const {
  const std::lock_guard lock(state_mutex_);
  return error_;
}

void TSecureController::RaiseIfClosed() const {
  if (!closed_) return;
  if (const auto error = GetError()) error->Raise();
  throw EVxError(seConnectionClosed);
}

// A writer may have heard of the error already; the reader must not take it for a clean end.
void TSecureController::RaiseUnreportedError() {
  const std::lock_guard lock(state_mutex_);
  if (std::exchange(error_is_unreported_, false)) error_->Raise();
}

// --- Handshakes

void TSecureController::StartHandshake() try {
  {
    const TEngineLock lock(engine_mutex_);
    engine_.StartHandshake();
  }
  if (Options().ConnectionEnd == TVxSSLConnectionEnd::ceServer && Options().AsyncStartTLS) return;
  FlushSendBuffer(TFlush::kWait);

  const std::lock_guard reading(read_mutex_);
  while (!established_ && WantsData()) ReceiveData();
  // ReceiveData stores failures, so an error that ended the loop surfaces here. If data came along
  // with the established session, the error stays unreported and Receive raises it after that
  // data.
  if (DataLength() == 0) RaiseUnreportedError();
  if (!established_) throw EVxError(seConnectionClosed);
} catch (const std::exception& error) {
  SetError(&error);
  throw;
}

void TSecureController::PublishPhase() {
  const THandshakeLayer& handshake = engine_.Handshake();
  if (handshaking_ == handshake.IsHandshaking()) return;
  const std::lock_guard lock(state_mutex_);
  handshaking_ = handshake.IsHandshaking();
  established_ = handshake.IsEstablished();
  state_changed_.notify_all();
}

void TSecureController::WaitHandshake() {
  // Without a receive thread or another reader, nobody else would move the handshake on.
  if (!Options().AsyncReceive) {
    // A failed try means that another thread is reading and will move the handshake on, so this
    // one goes straight to the wait below.
    const std::unique_lock reading(read_mutex_, std::try_to_lock);
    while (reading && handshaking_ && WantsData()) ReceiveData();
  }
  std::unique_lock lock(state_mutex_);
  TimedWait(state_changed_, lock, timeout_, [this] { return !handshaking_ || closed_; });
  if (error_) error_->Raise();
  if (handshaking_) throw EVxError(closed_ ? seConnectionClosed : seTimeoutSession);
}

void TSecureController::Renegotiate() {
  if (closed_ || handshaking_) throw EVxError(seInvalidOperation);
  {
    const TEngineLock lock(engine_mutex_);
    engine_.Renegotiate();
    // Published before the lock is let go, or a Send could pass LockForSending and slip data into
    // the new handshake.
    PublishPhase();
  }
  if (!FlushSendBuffer(TFlush::kWait)) RaiseIfClosed();
}

void TSecureController::Shutdown() {
  if (closed_) return;
  if (handshaking_) throw EVxError(seInvalidOperation);
  {
    const TEngineLock lock(engine_mutex_);
    engine_.Shutdown();
  }
  FlushSendBuffer(TFlush::kLeaveToOthers);
}

TVxSSLSessionInfo TSecureController::GetSessionInfo() const {
  const TEngineLock lock(engine_mutex_);
  return engine_.Handshake().Session();
}

TTLSHelloExtensions TSecureController::GetPeerExtensions() const {
  const TEngineLock lock(engine_mutex_);
  return engine_.Handshake().PeerExtensions();
}

// --- Sending

TSecureController::TEngineLock TSecureController::LockForSending() {
  while (true) {
    RaiseIfClosed();
    if (handshaking_) WaitHandshake();
    TEngineLock lock(engine_mutex_);
    // A handshake may begin between the wait and the lock, so handshaking_ is tested again here.
    // If one did, the lock is dropped and the loop waits anew.
    if (!handshaking_) return lock;
  }
}

void TSecureController::Send(ByteView data) {
  {
    std::unique_lock lock(state_mutex_);
    state_changed_.wait(lock, [this] { return !sending_ || closed_; });
    sending_ = true;
  }
  const ScopeExit let_others_send([this] {
    const std::lock_guard lock(state_mutex_);
    sending_ = false;
    state_changed_.notify_all();
  });

  // Ten fragments' worth of data go out as pieces of four, four and two. An empty write still
  // passes through once and reaches the engine.
  do {
    const ByteView piece = data.first(std::min(data.size(), kSendPieceSize));
    data = data.subspan(piece.size());
    uint64_t round = 0;
    {
      const TEngineLock lock = LockForSending();
      engine_.Send(piece);
      PublishPhase();
      // If rounds_taken_ is 6, the piece leaves with round 7. After a close, a rounds_written_ of
      // 7 or more proves that it went out, and WriteOutput reports success. Read outside the lock,
      // the number could already belong to a later round.
      round = NextRound();
    }
    if (!FlushSendBuffer(TFlush::kWait, round)) RaiseIfClosed();
  } while (!data.empty());
}

bool TSecureController::FlushSendBuffer(TFlush mode, uint64_t round) try {
  return WriteOutput(mode, round);
} catch (const std::exception& error) {
  SetError(&error);
  return false;
}

// One thread at a time writes, and it also writes what others queue meanwhile.
bool TSecureController::WriteOutput(TFlush mode, uint64_t round) {
  std::unique_lock state(state_mutex_);
  // Set under the same lock as the test of flushing_. The flushing thread gives up flushing_ only
  // after finding this flag unset, so output queued before this line finds a writer.
  flush_wanted_ = true;
  if (flushing_ && mode == TFlush::kLeaveToOthers) return false;
  state_changed_.wait(state, [this] { return !flushing_ || closed_; });
  // The flushing thread may have written this thread's output before the connection closed.
  if (closed_) return rounds_written_ >= round;

  // After a failure the flag stays set: nothing may follow a record that went out in part.
  // The first round carries what this thread queued; what others queued meanwhile is theirs, and a
  // failure to write it, or a close while this thread was writing, is no failure of this write.
  flushing_ = true;
  for (bool own = true; !closed_ && std::exchange(flush_wanted_, false); own = false) {
    // The engine's lock precedes the state lock in the order, and the transport may block, so
    // neither is entered with the state lock held.
    state.unlock();
    try {
      uint64_t taken = 0;
      {
        const TEngineLock lock(engine_mutex_);
        engine_.TakeOutput(output_);
        taken = ++rounds_taken_;
      }
      if (!output_.empty()) events_.OnWriteData(output_);
      state.lock();
      rounds_written_ = taken;
    } catch (const std::exception& error) {
      // Whatever raises does so before state is locked again, so SetError can take that lock, and
      // its notification wakes the threads waiting for flushing_.
      if (own) throw;
      SetError(&error);
      return true;
    }
  }
  flushing_ = false;
  state_changed_.notify_all();
  return true;
}

// --- Receiving

size_t TSecureController::Receive(ByteSpan buffer) {
  if (buffer.empty()) return 0;
  if (!Options().AsyncReceive) {
    const std::lock_guard reading(read_mutex_);
    while (DataLength() == 0 && WantsData()) ReceiveData();
  } else if (const milliseconds timeout = timeout_;
             received_.WaitForDataEx(1, timeout) == seConnectionTimeout) {
    throw SocketException(Format("The reading timed out after %d milliseconds", timeout.count()),
                          kReadTimeoutErrorCode);
  }

  const size_t count = received_.Read(buffer);
  if (count == 0) RaiseUnreportedError();
  return count;
}

bool TSecureController::WaitForData(milliseconds timeout) {
  const std::unique_lock reading(read_mutex_, std::try_to_lock);
  if (Options().AsyncReceive || !reading) return received_.WaitForData(1, timeout);

  const TInstant deadline = SteadyNow() + std::min(timeout, kLongestTimeout);
  while (DataLength() == 0 && WantsData()) {
    // With 250 ms allowed and 100.4 ms gone, 149.6 ms remain and are rounded up to 150. An expired
    // deadline gives 0, a mere poll, and not a negative value, which is passed on only if the
    // caller gave one.
    const auto left =
        std::max(std::chrono::ceil<milliseconds>(deadline - SteadyNow()), milliseconds(0));
    if (!events_.OnWaitForData(timeout.count() < 0 ? timeout : left)) break;
    ReceiveData();
  }
  return DataLength() > 0;
}

bool TSecureController::HasData() const {
  const std::lock_guard lock(state_mutex_);
  return error_is_unreported_ || DataLength() > 0;
}

void TSecureController::ProcessReceivedData(size_t count) try {
  if (count == 0) return ProcessEndOfStream();
  input_.Commit(count);
  ProcessRecords();
} catch (const std::exception& error) {
  CloseWithAlert(&error);
}

void TSecureController::ProcessRecords() {
  TProtocolEngine::TResult result{TVxSSLStatus::ssOK};
  bool has_output = false;
  while (result.status == TVxSSLStatus::ssOK && !closed_) {
    {
      const TEngineLock lock(engine_mutex_);
      result = engine_.ProcessRecord(input_);
      has_output = engine_.HasOutput();
      PublishPhase();
    }
    // Outside the engine's lock, because the application's handler may run in here and must not
    // hold up the writers.
    received_.Write(result.data);
  }
  if (result.status == TVxSSLStatus::ssShuttedDown) return ProcessShutdown();
  // Waiting for a blocked writer could bring both ends to a halt, each with a full pipe and
  // neither reading.
  if (has_output) FlushSendBuffer(TFlush::kLeaveToOthers);
}

// Many servers close without close_notify, and a receive thread lets that pass between records.
void TSecureController::ProcessEndOfStream() {
  if (!Options().AsyncReceive || handshaking_ || !input_.Unread().empty())
    throw EVxError(seConnectionClosed);
  SetError(nullptr);
}

void TSecureController::ProcessShutdown() {
  peer_has_shut_down_ = true;
  if (Options().AsyncReceive && keeps_transport_ && established_) {
    if (!input_.Unread().empty()) throw EVxError(seDataSentAfterShutdown);
    FlushSendBuffer(TFlush::kLeaveToOthers);
    // Only the receiving side ends here. closed_ stays false and OnClose is not called, so the
    // transport remains usable.
    received_.Close();
  } else if (established_) {
    CloseWithAlert(nullptr);
  } else {
    throw EVxError(seConnectionClosed);
  }
}

}  // namespace tazmir
