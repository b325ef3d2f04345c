// A WebSocket client (RFC 6455, version 13) for ws and wss addresses.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/event.h"
#include "security/base/async_event.h"
#include "security/http/client/credentials.h"
#include "security/http/websocket/client_options.h"
#include "security/http/websocket/frames.h"
#include "security/tls/component/client_options.h"

namespace tazmir {

class IVxRandom;
class TStream;
class TVxCancellationToken;
class TVxHttpWebRequest;
class TVxSecureConnection;
class TVxWSConnectionIntervalThread;

enum class TVxWebSocketState { sConnecting, sOpen, sCloseSent, sCloseReceived, sClosed, sAborted };
enum class TVxWebSocketMessageType { mtBinary, mtText, mtClose };
enum class TVxWebSocketControlMessageType { cmtPing, cmtPong };

enum class TVxWebSocketCloseStatus {
  csNormalClosure = 1000,
  csEndpointUnavailable = 1001,
  csProtocolError = 1002,
  csUnsupportedData = 1003,
  csEmpty = 1005,
  csAbnormalClosure = 1006,
  csInvalidPayloadData = 1007,
  csPolicyViolation = 1008,
  csMessageTooBig = 1009,
  csMandatoryExtension = 1010,
  csInternalServerError = 1011,
  csTLSHandshakeError = 1015,
  csUnknown = 0,
};

// csUnknown for a number without a name.
[[nodiscard]] TVxWebSocketCloseStatus WebSocketCloseStatusOf(int number);

// Opens with an HTTP upgrade, then sends and receives messages over the same connection, answers
// pings and runs the closing handshake.
//
//   TVxWebSocketClient client("wss://example.org/feed");
//   client.Connect();
//   client.SendText("hello");
//   TBytes reply;
//   client.ReceiveMessage(reply);
//   client.Close();
//
// Received frames come on the connection's receive thread. With OnMessage set they go to it, one
// frame at a time; without it they queue for Receive, ReceiveToStream and ReceiveMessage. Events
// run as EventsCallMode says, except BeforeConnect and AfterConnect, which run on the thread that
// connects. A worker thread pings and connects again when the heartbeat or the watchdog is on.
//
// Settings and handlers may change only while the client is closed or aborted. The operations are
// safe across threads; a handler may call them, and Close called from one does not wait for the
// server's answer. The destructor waits for running handlers and drops queued deliveries.
class TVxWebSocketClient {
 public:
  using TNotifyEvent = std::function<void(TVxWebSocketClient&)>;
  using TMessageEvent = std::function<void(TVxWebSocketClient&, const TBytes& data,
                                           TVxWebSocketMessageType type, bool end_of_message)>;
  using TControlMessageEvent =
      std::function<void(TVxWebSocketClient&, TVxWebSocketControlMessageType type)>;
  using TErrorEvent = std::function<void(TVxWebSocketClient&, const Exception& error)>;

  TVxWebSocketClient();
  explicit TVxWebSocketClient(std::string_view request_uri);
  TVxWebSocketClient(const TVxWebSocketClient&) = delete;
  TVxWebSocketClient& operator=(const TVxWebSocketClient&) = delete;
  ~TVxWebSocketClient();

  // --- Settings. A setter that changes a value of an open client raises.

  [[nodiscard]] std::string RequestUri() const;
  void SetRequestUri(std::string_view uri);
  [[nodiscard]] TVxWebSocketClientOptions Options() const;
  void SetOptions(const TVxWebSocketClientOptions& options);
  [[nodiscard]] TVxWebProxy Proxy() const;
  void SetProxy(const TVxWebProxy& proxy);
  [[nodiscard]] TVxSSLClientOptions SSLOptions() const;
  void SetSSLOptions(const TVxSSLClientOptions& options);
  [[nodiscard]] TVxHeartBeatOptions HeartBeatOptions() const;
  void SetHeartBeatOptions(const TVxHeartBeatOptions& options);
  [[nodiscard]] TVxWatchDogOptions WatchDogOptions() const;
  void SetWatchDogOptions(const TVxWatchDogOptions& options);
  [[nodiscard]] TVxEventCallMode EventsCallMode() const;
  void SetEventsCallMode(TVxEventCallMode mode);

  // Copies the address, the call mode and the options, but not the handlers.
  void Assign(const TVxWebSocketClient& source);

  // --- Handlers

  TNotifyEvent BeforeConnect;
  TNotifyEvent AfterConnect;
  TNotifyEvent AfterDisconnect;
  TErrorEvent OnAsyncError;    // A failure on the receive or the worker thread.
  TNotifyEvent OnConnectFail;  // The watchdog has given up.
  TMessageEvent OnMessage;
  TControlMessageEvent OnControlMessage;

  // --- The connection

  // The opening handshake. A failure leaves the client aborted and raises.
  void Connect(TVxCancellationToken* token = nullptr);
  void ConnectTo(std::string_view uri, TVxCancellationToken* token = nullptr);

  // Sends a close frame, waits for the server's up to the time-out, and closes the connection.
  // A status that may not travel (any but 1000 to 1003, 1007 to 1014 and 3000 to 4999) sends an
  // empty close frame, and the description is cut to what fits one. The server's close is
  // answered the same way, with its own status and description.
  void Close(TVxWebSocketCloseStatus status = TVxWebSocketCloseStatus::csNormalClosure,
             std::string_view description = {});

  // Drops the connection without a closing handshake. A Connect in progress on another thread is
  // broken off, and raises.
  void Abort();

  [[nodiscard]] TVxWebSocketState State() const;
  [[nodiscard]] TVxWebSocketCloseStatus CloseStatus() const;
  [[nodiscard]] int CloseStatusNumber() const;
  [[nodiscard]] std::string CloseStatusDescription() const;
  [[nodiscard]] std::string SubProtocol() const;
  [[nodiscard]] std::string NegotiatedExtensions() const;
  [[nodiscard]] TVxWebHeaderCollection ResponseHeaders() const;
  [[nodiscard]] bool IsSecure() const;

  // --- Sending, while open or after the server's close. A message may go out in parts: those
  // that end_of_message leaves open are continued by the next call, of the same type.

  void Send(ByteView data, TVxWebSocketMessageType type, bool end_of_message = true);
  void SendText(std::string_view text);

  // Waits for a pong up to the time-out, and raises when none comes. Data is at most 125 bytes.
  void Ping(ByteView data = {});
  void SendPing();  // An empty ping, without waiting.
  void Pong(ByteView data = {});

  // --- Receiving, only without OnMessage. A call never crosses the end of a message.

  // Copies what the queue holds, after waiting up to the time-out while it is empty and the client
  // open; 0 for a wait in vain. With an empty buffer it only reports the type of the next frame.
  size_t Receive(ByteSpan buffer, TVxWebSocketMessageType& type, bool& end_of_message);

  // These take one whole message, waiting up to the time-out (by default the options') for each
  // part.
  TVxWebSocketMessageType ReceiveToStream(
      TStream& stream, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
  TVxWebSocketMessageType ReceiveMessage(
      TBytes& data, std::optional<std::chrono::milliseconds> timeout = std::nullopt);

 private:
  friend class TVxWSConnectionIntervalThread;

  struct TDataFrame {
    TBytes Payload;
    size_t Position = 0;
    TVxWebSocketMessageType Type;
    bool EndOfMessage;
  };
  class TMessageEventCall;

  static constexpr const char* kClosedText =
      "The operation is not allowed when the client is closed";

  void CheckInactive() const;
  [[nodiscard]] std::shared_ptr<TVxSecureConnection> OpenConnection() const;
  [[nodiscard]] bool OnReceiveThread() const;
  [[nodiscard]] std::shared_ptr<TVxSecureConnection> CurrentConnection() const;

  void Handshake(TVxCancellationToken* token, uint64_t generation);
  void MakeKey();
  [[nodiscard]] bool OnWorkerThread();
  void StartWorker();
  void WakeWorker();
  void StopWorker();
  void ReleaseConnection();

  void SendFrames(ByteView data, TVxWebSocketFrameType type, bool end_of_message);
  void WriteFrame(TVxSecureConnection& connection, ByteView data, TVxWebSocketFrameType type,
                  bool fin);
  void SendCloseFrame(int status, std::string_view description);

  void HandleReceive(uint64_t generation);
  void ReadFrames(TVxSecureConnection& connection);
  void HandleMessageFrame(TVxSecureConnection& connection, TWebSocketFrame frame);
  void HandleReceivedClose(ByteView payload);
  void HandleControlFrame(const TWebSocketFrame& frame);
  void DeliverControlMessages();
  void HandleTransportClosed(uint64_t generation);
  void FailConnection(TVxSecureConnection& connection, const std::exception& error) noexcept;

  void ReportAsyncError(const std::exception& error);
  void DeliverAsyncError();
  void DeliverConnectFail();
  void DeliverAfterDisconnect();

  void CheckReceive() const;
  bool WaitForFrames(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds timeout,
                     const std::function<bool()>& ready);

  IVxRandom& random_;

  // The state lock, for the fields down to the kept error.
  mutable std::mutex state_mutex_;
  std::string request_uri_;
  TVxWebSocketClientOptions options_;
  TVxWebProxy proxy_;
  TVxSSLClientOptions ssl_options_;
  TVxHeartBeatOptions heart_beat_;
  TVxWatchDogOptions watch_dog_;
  TVxEventCallMode call_mode_ = TVxEventCallMode::ecAsynchronous;
  std::shared_ptr<TVxSecureConnection> connection_;
  uint64_t generation_ = 0;         // Counts connections; a late notice from an old one is dropped.
  uint64_t closed_generation_ = 0;  // The last connection whose end has been handled.
  std::string key_;
  std::string expected_accept_;
  std::string sub_protocol_;
  std::string extensions_;
  TVxWebHeaderCollection response_headers_;
  int close_status_ = 0;
  std::string close_description_;
  TVxWebSocketState state_ = TVxWebSocketState::sClosed;
  bool connect_aborted_ = false;  // Abort came while connecting.
  std::unique_ptr<Exception> async_error_;

  // The request of a handshake in progress, which Abort breaks off. Its lock is taken last.
  std::mutex handshake_mutex_;
  TVxHttpWebRequest* handshake_request_ = nullptr;

  // The send lock: the frames of one message leave together.
  std::mutex send_mutex_;
  TWebSocketFrameWriter frame_writer_;
  bool message_complete_ = true;
  TVxWebSocketFrameType message_frame_type_ = TVxWebSocketFrameType::ftText;

  // Only the receive thread of the present connection uses these.
  TWebSocketFrameReader frame_reader_;
  TVxWebSocketMessageType receiving_type_ = TVxWebSocketMessageType::mtBinary;
  std::atomic<std::thread::id> receive_thread_;
  std::mutex receive_mutex_;
  std::condition_variable receive_done_;
  bool receive_running_ = false;
  bool receive_again_ = false;
  std::shared_ptr<TVxSecureConnection> retired_connection_;  // Guarded by the receive lock.

  // The queue lock. `frames_changed_` wakes those who wait for frames or for the end.
  mutable std::mutex queue_mutex_;
  std::condition_variable frames_changed_;
  std::deque<TDataFrame> frames_;
  std::vector<TVxWebSocketControlMessageType> control_messages_;
  bool receiving_ = false;  // From the handshake until the connection is gone.

  std::atomic<uint32_t> last_ping_time_ = 0;
  std::atomic<uint32_t> last_pong_time_ = 0;
  TEvent pong_event_;
  TEvent close_event_;
  std::atomic<bool> self_close_ = false;

  std::mutex worker_mutex_;
  std::unique_ptr<TVxWSConnectionIntervalThread> worker_;
};

}  // namespace tazmir
