// The receiving half of the client: the passes over what arrives, and the queue that Receive reads.
#include <algorithm>

#include "foundation/time/tick_count.h"
#include "runtime/stream.h"
#include "runtime/utility.h"
#include "security/base/error.h"
#include "security/base/timed_wait.h"
#include "security/http/connection/secure_connection.h"
#include "security/http/websocket/websocket_client.h"

namespace tazmir {
namespace {

using enum TVxWebSocketState;
using enum TVxWebSocketFrameType;
using enum TVxWebSocketCloseStatus;
using std::chrono::milliseconds;

constexpr const char* kNoDataText = "There is no enough data to read";

}  // namespace

// Carries one frame to OnMessage. It owns the payload, because the call may run after
// HandleMessageFrame has returned, but it holds the client only by reference.
class TVxWebSocketClient::TMessageEventCall final : public TVxAsyncEvent {
 public:
  TMessageEventCall(TVxWebSocketClient& client, TBytes data, TVxWebSocketMessageType type,
                    bool end_of_message)
      : client_(client), data_(std::move(data)), type_(type), end_of_message_(end_of_message) {}

 protected:
  void Notify() override {
    // Tested again here, since the handler may have been cleared between firing and the call.
    if (client_.OnMessage) client_.OnMessage(client_, data_, type_, end_of_message_);
  }

 private:
  TVxWebSocketClient& client_;
  TBytes data_;
  TVxWebSocketMessageType type_;
  bool end_of_message_;
};

// --- Receiving

void TVxWebSocketClient::HandleReceive(uint64_t generation) {
  // One pass at a time. A thread that finds one running leaves the work to it, so that nobody
  // waits here while a handler runs.
  {
    const std::lock_guard lock(receive_mutex_);
    if (receive_running_) {
      // The request is not lost: the running pass finds the flag under the same mutex and goes
      // round once more. Several requests during one round collapse into a single extra round.
      receive_again_ = true;
      return;
    }
    receive_running_ = true;
  }
  receive_thread_ = std::this_thread::get_id();
  for (bool first = true;; first = false) {
    // A pass asked for again serves whatever connection is present by then.
    std::shared_ptr<TVxSecureConnection> connection;
    {
      const std::lock_guard lock(state_mutex_);
      // In the first round a notice from a replaced connection finds another generation, so the
      // pointer stays null and nothing is read. Copying the shared pointer under the lock keeps
      // the connection alive for the round even if the member changes.
      if (!first || generation == generation_) connection = connection_;
    }
    // Whatever a handler raises ends only the connection: the pass must still finish below, or
    // every later release would wait for it for ever.
    if (connection) {
      try {
        ReadFrames(*connection);
      } catch (const std::exception& error) {
        FailConnection(*connection, error);
      } catch (...) {
        FailConnection(*connection, EVxError(TVxErrorCode::seInternalError));
      }
    }
    // ReleaseConnection waits for the end of the pass and holds its own reference meanwhile, so
    // that a connection is never destroyed on its own receive thread.
    connection.reset();
    // The test of receive_again_ and the clearing of receive_running_ share one lock. Were they
    // apart, a request could set the flag in between, and its data would stay unread until the
    // next notice.
    const std::lock_guard lock(receive_mutex_);
    if (!receive_again_) {
      receive_thread_ = std::thread::id();
      receive_running_ = false;
      break;
    }
    receive_again_ = false;
  }
  receive_done_.notify_all();
}

// Alternates between taking whole frames out of the frame reader and feeding it bytes, until
// nothing more has arrived or the connection is gone. An incomplete frame stays in the reader for
// the next pass.
void TVxWebSocketClient::ReadFrames(TVxSecureConnection& connection) {
  while (connection.GetConnected()) {
    if (std::optional<TWebSocketFrame> frame = frame_reader_.ReadFrame()) {
      if (frame->Type == ftPing || frame->Type == ftPong) {
        HandleControlFrame(*frame);
      } else {
        HandleMessageFrame(connection, std::move(*frame));
      }
      // One read can bring several frames, so the reader is emptied before the connection is asked
      // again. Otherwise a complete frame could sit there until more data came.
      continue;
    }
    if (!connection.WaitForData(milliseconds(0))) return;
    // What the connection holds already, or else one read of what has arrived: neither blocks.
    ByteSpan space = frame_reader_.Space();
    // The request is cut to what is buffered, so that the read need not wait for the rest. With
    // 4096 bytes of space and 100 buffered, 100 are asked for.
    if (const size_t buffered = connection.BufferedCount(); buffered > 0) {
      space = space.first(std::min(space.size(), buffered));
    }
    const size_t count = connection.ReadBuffer(space);
    // Data was announced but none came, which is taken as the end of the stream. Disconnecting
    // lets the loop condition end the pass.
    if (count == 0) connection.Disconnect();
    frame_reader_.Commit(count);
  }
}

// Reports the error, tries to send a closing frame and closes the connection. Each step has its
// own try block, so that a failure in one does not keep the next from running, and nothing escapes
// the noexcept.
void TVxWebSocketClient::FailConnection(TVxSecureConnection& connection,
                                        const std::exception& error) noexcept {
  try {
    ReportAsyncError(error);
  } catch (...) {
    // A handler that fails over a failure has nobody left to tell.
  }
  // Set before the closing frame goes out, because HandleReceivedClose leaves the worker running
  // when the close began on this side.
  self_close_ = true;
  try {
    SendCloseFrame(ToUnderlying(csAbnormalClosure), "");
  } catch (...) {
    // The connection is closed below in any case.
  }
  try {
    connection.Close();
  } catch (...) {
  }
}

// Records the frame's type, hands the payload to the handler or the queue, and for a close frame
// answers and closes at the end. The payload is moved away on delivery, so HandleReceivedClose
// must read the status from it first.
void TVxWebSocketClient::HandleMessageFrame(TVxSecureConnection& connection,
                                            TWebSocketFrame frame) {
  switch (frame.Type) {
    case ftText:
      receiving_type_ = TVxWebSocketMessageType::mtText;
      break;
    case ftBinary:
      receiving_type_ = TVxWebSocketMessageType::mtBinary;
      break;
    case ftClose:
      receiving_type_ = TVxWebSocketMessageType::mtClose;
      HandleReceivedClose(frame.Payload);
      break;
    // A continuation frame does not name its type, so receiving_type_ keeps the one that opened
    // the message: after a text frame without Fin, the next part is delivered as mtText too.
    default:
      break;
  }

  int status = 0;
  std::string description;
  if (frame.Type == ftClose) {
    // Copied out so that the answer can repeat the peer's status while state_mutex_ is free during
    // the handler and the sending.
    const std::lock_guard lock(state_mutex_);
    status = close_status_;
    description = close_description_;
  }
  // A frame goes either to the handler or to the queue, not to both. This is why CheckReceive
  // refuses to pull while a handler is set.
  if (OnMessage) {
    TVxAsyncEvent::Fire(std::make_unique<TMessageEventCall>(*this, std::move(frame.Payload),
                                                            receiving_type_, frame.Fin),
                        EventsCallMode(), this);
  } else {
    {
      const std::lock_guard lock(queue_mutex_);
      frames_.push_back({std::move(frame.Payload), 0, receiving_type_, frame.Fin});
    }
    frames_changed_.notify_all();
  }

  if (frame.Type == ftClose) {
    try {
      SendCloseFrame(status, description);
    } catch (...) {
      // The connection is closed even when the answer cannot be sent; the rethrown error then
      // reaches HandleReceive, which reports it.
      connection.Close();
      throw;
    }
    connection.Close();
  }
}

void TVxWebSocketClient::HandleReceivedClose(ByteView payload) {
  if (!self_close_) StopWorker();
  {
    const std::lock_guard lock(state_mutex_);
    // The payload is a big-endian status followed by text: 03 E8 62 79 65 gives 1000 and "bye".
    // With fewer than two bytes there is no status, and csEmpty is stored.
    close_status_ =
        payload.size() < 2 ? ToUnderlying(csEmpty) : LoadBigEndian<uint16_t>(payload.data());
    close_description_ = payload.size() < 3 ? "" : std::string(AsText(payload.subspan(2)));
    // If our close frame has gone out already, this one completes the handshake. Otherwise the
    // peer began it and our answer is still due. A closed state is left as it is.
    if (state_ == sCloseSent) {
      state_ = sClosed;
    } else if (state_ != sClosed) {
      state_ = sCloseReceived;
    }
  }
  // Signalled after the state and status are stored, so that a woken thread finds them in place.
  close_event_.SetEvent();
  WakeWorker();
}

void TVxWebSocketClient::HandleControlFrame(const TWebSocketFrame& frame) {
  const bool ping = frame.Type == ftPing;
  if (!ping) {
    // The time is stored before the event is set, so that whoever waits for the pong sees the new
    // value.
    last_pong_time_ = GetTickCount();
    pong_event_.SetEvent();
  }
  const TVxWebSocketControlMessageType type =
      ping ? TVxWebSocketControlMessageType::cmtPing : TVxWebSocketControlMessageType::cmtPong;
  if (OnControlMessage) {
    const TVxEventCallMode mode = EventsCallMode();
    if (mode == TVxEventCallMode::ecDirectly) {
      OnControlMessage(*this, type);
    } else {
      {
        const std::lock_guard lock(queue_mutex_);
        // Queued before the delivery is requested, so that DeliverControlMessages finds it
        // whenever it runs.
        control_messages_.push_back(type);
      }
      DeliverEvent(mode, TAsyncCall::Bind<&TVxWebSocketClient::DeliverControlMessages>(this), this);
    }
  }
  if (!ping) return;
  try {
    // The pong repeats the ping's payload, as the WebSocket protocol demands.
    SendFrames(frame.Payload, ftPong, true);
  } catch (const WebSocketException&) {
    // The closing handshake has begun: no more frames go out.
  }
}

void TVxWebSocketClient::DeliverControlMessages() {
  std::vector<TVxWebSocketControlMessageType> pending;
  {
    const std::lock_guard lock(queue_mutex_);
    // The swap takes everything queued and frees the mutex before any handler runs, so frames can
    // be queued meanwhile. One delivery may serve several requests; a later one then finds the
    // list empty and does nothing.
    pending.swap(control_messages_);
  }
  for (const TVxWebSocketControlMessageType type : pending) {
    if (OnControlMessage) OnControlMessage(*this, type);
  }
}

void TVxWebSocketClient::HandleTransportClosed(uint64_t generation) {
  {
    const std::lock_guard lock(state_mutex_);
    // Lets one notice through for each connection. With generation_ at 5, a late notice for 4 is
    // dropped, the first for 5 passes, and a second for 5 is dropped.
    if (generation != generation_ || generation == closed_generation_) return;
    closed_generation_ = generation;
    // Once the peer's close frame has been seen, the loss is an orderly end and its status is
    // kept. In any other state, sCloseSent included, the connection counts as aborted.
    if (state_ == sCloseReceived || state_ == sClosed) {
      state_ = sClosed;
    } else {
      state_ = sAborted;
      close_status_ = ToUnderlying(csAbnormalClosure);
    }
  }
  // An enabled watchdog still needs the worker, which is woken at the end to learn of the loss.
  if (!WatchDogOptions().Enabled) StopWorker();
  {
    const std::lock_guard lock(queue_mutex_);
    // Cleared under queue_mutex_, so that a thread in WaitForFrames cannot test the flag and then
    // sleep through the notification.
    receiving_ = false;
  }
  frames_changed_.notify_all();
  // Neither a pong nor a close frame can arrive any more, so threads waiting for them are
  // released.
  pong_event_.SetEvent();
  close_event_.SetEvent();
  if (AfterDisconnect) {
    try {
      DeliverEvent(EventsCallMode(),
                   TAsyncCall::Bind<&TVxWebSocketClient::DeliverAfterDisconnect>(this), this);
    } catch (...) {
      // Nobody is left to hear what the handler raises, and the watchdog must still hear of the
      // loss.
    }
  }
  WakeWorker();
}

// --- Pulling received data

void TVxWebSocketClient::CheckReceive() const {
  {
    const std::lock_guard lock(state_mutex_);
    if (!connection_) throw WebSocketException(kClosedText);
  }
  if (OnMessage) {
    throw WebSocketException(
        "Calling the Receive method is prohibited when the OnMessage event handler is set");
  }
}

// Waits, with the queue lock held by the caller, until `ready` holds, the transport closes or the
// time is up. The second look at `ready` tells data from a mere end: frames that arrived before
// the loss still give true.
bool TVxWebSocketClient::WaitForFrames(std::unique_lock<std::mutex>& lock, milliseconds timeout,
                                       const std::function<bool()>& ready) {
  return TimedWait(frames_changed_, lock, timeout, [&] { return ready() || !receiving_; }) &&
         ready();
}

size_t TVxWebSocketClient::Receive(ByteSpan buffer, TVxWebSocketMessageType& type,
                                   bool& end_of_message) {
  CheckReceive();
  end_of_message = false;
  // Once the client is no longer open, no wait takes place: queued frames can still be read, and
  // an empty queue raises instead of returning 0.
  const bool open = State() == sOpen;
  const milliseconds timeout = Options().WaitTimeout();
  std::unique_lock lock(queue_mutex_);
  if (open && !WaitForFrames(lock, timeout, [this] { return !frames_.empty(); })) return 0;
  if (frames_.empty()) throw WebSocketException(kNoDataText);
  // An empty buffer only asks for the type of the next frame; nothing is taken from the queue.
  if (buffer.empty()) {
    type = frames_.front().Type;
    return 0;
  }
  size_t copied = 0;
  // Joins frames of one message until the buffer is full. With a buffer of 10 and frames of 6 and
  // 8 bytes, the second being the last, the first call returns 10 and leaves Position at 4; the
  // next returns 4 and sets end_of_message.
  while (copied < buffer.size() && !end_of_message && !frames_.empty()) {
    TDataFrame& frame = frames_.front();
    type = frame.Type;
    const size_t count = std::min(buffer.size() - copied, frame.Payload.size() - frame.Position);
    std::copy_n(frame.Payload.begin() + frame.Position, count, buffer.begin() + copied);
    copied += count;
    frame.Position += count;
    if (frame.Position == frame.Payload.size()) {
      end_of_message = frame.EndOfMessage;
      frames_.pop_front();
    }
  }
  return copied;
}

TVxWebSocketMessageType TVxWebSocketClient::ReceiveToStream(TStream& stream,
                                                            std::optional<milliseconds> timeout) {
  CheckReceive();
  const milliseconds wait = timeout.value_or(Options().WaitTimeout());
  std::unique_lock lock(queue_mutex_);
  const auto has_frames = [this] { return !frames_.empty(); };
  for (;;) {
    // The timeout starts anew for each wait. Frames written before a timeout have left the queue
    // and stay in the stream.
    if (!WaitForFrames(lock, wait, has_frames)) throw WebSocketException(kNoDataText);
    while (!frames_.empty()) {
      TDataFrame frame = std::move(frames_.front());
      frames_.pop_front();
      // Position skips what an earlier Receive has already taken from this frame.
      stream.WriteBuffer(ByteView(frame.Payload).subspan(frame.Position));
      if (frame.EndOfMessage) return frame.Type;
    }
  }
}

TVxWebSocketMessageType TVxWebSocketClient::ReceiveMessage(TBytes& data,
                                                           std::optional<milliseconds> timeout) {
  CheckReceive();
  data.clear();
  const milliseconds wait = timeout.value_or(Options().WaitTimeout());
  std::unique_lock lock(queue_mutex_);
  const auto last = [this] { return std::ranges::find(frames_, true, &TDataFrame::EndOfMessage); };
  size_t seen = 0;
  // Frames stay in the queue until the last one of the message is there, so a timeout here loses
  // nothing, unlike in ReceiveToStream.
  while (last() == frames_.end()) {
    // Only a frame that comes after this look can end the message.
    seen = frames_.size();
    if (!WaitForFrames(lock, wait, [&] { return frames_.size() > seen; })) {
      throw WebSocketException(kNoDataText);
    }
  }
  const auto end = last() + 1;
  for (auto frame = frames_.begin(); frame != end; ++frame) {
    Append(data, ByteView(frame->Payload).subspan(frame->Position));
  }
  // Read before the erase, which invalidates the iterator.
  const TVxWebSocketMessageType type = std::prev(end)->Type;
  frames_.erase(frames_.begin(), end);
  return type;
}

}  // namespace tazmir
