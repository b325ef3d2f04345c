/*
 * Opens a WebSocket by an HTTP upgrade, sends messages as frames and takes the connection down
 * again. Connect claims the state, clears what the last connection left, makes a key and runs
 * Handshake, which checks the server's reply, keeps its connection and hooks up the receive
 * callbacks. Outgoing data passes through SendFrames to WriteFrame under the send lock, while
 * Close and Abort end the connection with or without a close frame. State, queue, sending,
 * handshake request and worker each have a lock of their own, and calls that wait or reach the
 * network run without the state lock. A generation number, raised by each Connect, ties callbacks
 * and failures to the connection they belong to.
 */
#include "security/http/websocket/websocket_client.h"

#include <algorithm>
#include <array>

#include "foundation/errors.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/base/base64.h"
#include "security/base/error.h"
#include "security/base/text_utils.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/hash/md4_family.h"
#include "security/http/client/web_request.h"
#include "security/http/connection/secure_connection.h"
#include "security/http/text/http_parser.h"
#include "security/http/websocket/interval_thread.h"

namespace tazmir {
namespace {

using enum TVxWebSocketState;
using enum TVxWebSocketFrameType;
using enum TVxWebSocketCloseStatus;
using std::chrono::milliseconds;

constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr size_t kMaxControlPayload = 125;
// The status number takes two of the 125 bytes, which leaves 123 for the text.
constexpr size_t kMaxCloseDescription = kMaxControlPayload - 2;

// WebSocketCloseStatusOf searches this list, so an enumerator missing here is reported as
// csUnknown. csUnknown itself is left out because it is the fallback.
constexpr std::array kCloseStatuses = {
    csNormalClosure, csEndpointUnavailable, csProtocolError,       csUnsupportedData,
    csEmpty,         csAbnormalClosure,     csInvalidPayloadData,  csPolicyViolation,
    csMessageTooBig, csMandatoryExtension,  csInternalServerError, csTLSHandshakeError};

[[noreturn]] void RaiseInvalidArgument(std::string_view name) {
  throw WebSocketException(Format(ErrorMessage(TVxErrorCode::seInvalidInputArg), name));
}

[[noreturn]] void RaiseHeaderNotFound(std::string_view name) {
  throw WebSocketException(Format("\"%s\" header field is not found", name));
}

[[noreturn]] void RaiseHeaderIncorrect(std::string_view name) {
  throw WebSocketException(Format("\"%s\" header field is incorrect", name));
}

// Connecting and both half-closed states count as active, so settings are locked from the moment
// Connect claims the state until the client is closed or aborted.
bool IsInactive(TVxWebSocketState state) { return state == sClosed || state == sAborted; }

// The numbers that a close frame may carry (RFC 6455 section 7.4). Peers refuse the others: they
// are reserved, or only describe what happened here (1005, 1006, 1015).
bool TravelsInCloseFrame(int status) {
  // The gaps between the ranges do the refusing: 1004 to 1006 fall between the first two, 1015 to
  // 2999 between the last two.
  return (status >= ToUnderlying(csNormalClosure) && status <= ToUnderlying(csUnsupportedData)) ||
         (status >= ToUnderlying(csInvalidPayloadData) && status <= 1014) ||
         (status >= 3000 && status <= 4999);
}

// The longest start of `text` within `size` bytes that ends between two characters.
std::string_view CutUtf8(std::string_view text, size_t size) {
  // Past this line text[size] is within the text. The loop steps back while the first byte left
  // out is a continuation byte (binary 10xxxxxx). For the bytes 61 C3 A9 and a size of 2, text[2]
  // is A9, so size drops to 1 and only 61 is kept, not half of a character.
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<uint8_t>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

// Compares whole entries, case included: "chat" is not found in a list that holds only "chat2" and
// "superchat".
bool ListHas(std::string_view list, std::string_view value) {
  const std::vector<std::string> entries = SplitTrimmed(list, ',');
  return std::ranges::find(entries, value) != entries.end();
}

// The state comes by reference so that it is read under the lock; a copy made for the call could
// be out of date by then. Setting the value a field already has returns before the state check, so
// it passes on an open client too.
template <class T>
void SetGuarded(std::mutex& mutex, const TVxWebSocketState& state, T& field, const T& value) {
  const std::lock_guard lock(mutex);
  if (field == value) return;
  if (!IsInactive(state)) {
    throw WebSocketException("Changing an option is not allowed when the client is open");
  }
  field = value;
}

}  // namespace

// A number such as 4000 gives csUnknown here, while CloseStatusNumber still returns the number
// itself.
TVxWebSocketCloseStatus WebSocketCloseStatusOf(int number) {
  const auto found =
      std::ranges::find(kCloseStatuses, number, [](auto status) { return ToUnderlying(status); });
  return found == kCloseStatuses.end() ? csUnknown : *found;
}

// --- Life

TVxWebSocketClient::TVxWebSocketClient() : random_(DefaultRandom()) {}

TVxWebSocketClient::TVxWebSocketClient(std::string_view request_uri) : TVxWebSocketClient() {
  request_uri_ = request_uri;
}

TVxWebSocketClient::~TVxWebSocketClient() {
  try {
    std::unique_ptr<TVxWSConnectionIntervalThread> worker;
    {
      // The worker is moved out under the lock but destroyed after it is released. Its thread may
      // need the same lock, for instance in OnWorkerThread, and joining it with the lock held
      // could then wait forever.
      const std::lock_guard lock(worker_mutex_);
      worker = std::move(worker_);
    }
    {
      const std::lock_guard lock(state_mutex_);
      state_ = sClosed;
    }
    worker.reset();  // Stops it and waits.
    ReleaseConnection();
  } catch (...) {
    // Nobody to tell.
  }
  // Comes last, after the worker and the connection are gone, so that they queue no more
  // deliveries. Those still queued are bound to this object and must not run once it is destroyed.
  RemoveAsyncEventsOf(this);
}

// --- Settings

std::string TVxWebSocketClient::RequestUri() const {
  const std::lock_guard lock(state_mutex_);
  return request_uri_;
}

void TVxWebSocketClient::SetRequestUri(std::string_view uri) {
  SetGuarded(state_mutex_, state_, request_uri_, std::string(uri));
}

TVxWebSocketClientOptions TVxWebSocketClient::Options() const {
  const std::lock_guard lock(state_mutex_);
  return options_;
}

void TVxWebSocketClient::SetOptions(const TVxWebSocketClientOptions& options) {
  std::shared_ptr<TVxSecureConnection> connection;
  {
    const std::lock_guard lock(state_mutex_);
    // Unlike the other setters, this one lets through a change on an open client as long as
    // SameConnection finds the two sets of options equal.
    if (!options_.SameConnection(options) && !IsInactive(state_)) {
      throw WebSocketException("Changing an option is not allowed when the client is open");
    }
    // Only picked up here and used below, so that the call into the connection runs without the
    // state lock. The shared pointer keeps the connection alive in between.
    if (options.ReadWriteTimeout != options_.ReadWriteTimeout) connection = connection_;
    options_ = options;
  }
  if (connection) connection->SetTimeout(options.ReadWriteTimeout);
}

TVxWebProxy TVxWebSocketClient::Proxy() const {
  const std::lock_guard lock(state_mutex_);
  return proxy_;
}

void TVxWebSocketClient::SetProxy(const TVxWebProxy& proxy) {
  SetGuarded(state_mutex_, state_, proxy_, proxy);
}

TVxSSLClientOptions TVxWebSocketClient::SSLOptions() const {
  const std::lock_guard lock(state_mutex_);
  return ssl_options_;
}

void TVxWebSocketClient::SetSSLOptions(const TVxSSLClientOptions& options) {
  SetGuarded(state_mutex_, state_, ssl_options_, options);
}

TVxHeartBeatOptions TVxWebSocketClient::HeartBeatOptions() const {
  const std::lock_guard lock(state_mutex_);
  return heart_beat_;
}

void TVxWebSocketClient::SetHeartBeatOptions(const TVxHeartBeatOptions& options) {
  SetGuarded(state_mutex_, state_, heart_beat_, options);
}

TVxWatchDogOptions TVxWebSocketClient::WatchDogOptions() const {
  const std::lock_guard lock(state_mutex_);
  return watch_dog_;
}

void TVxWebSocketClient::SetWatchDogOptions(const TVxWatchDogOptions& options) {
  SetGuarded(state_mutex_, state_, watch_dog_, options);
}

TVxEventCallMode TVxWebSocketClient::EventsCallMode() const {
  const std::lock_guard lock(state_mutex_);
  return call_mode_;
}

void TVxWebSocketClient::SetEventsCallMode(TVxEventCallMode mode) {
  SetGuarded(state_mutex_, state_, call_mode_, mode);
}

void TVxWebSocketClient::Assign(const TVxWebSocketClient& source) {
  // Each value is read under the source's lock and then written under this client's, so the two
  // state locks are never held together. If a setter raises, the settings before it have already
  // been copied.
  if (&source == this) return;
  SetRequestUri(source.RequestUri());
  SetEventsCallMode(source.EventsCallMode());
  SetOptions(source.Options());
  SetProxy(source.Proxy());
  SetSSLOptions(source.SSLOptions());
  SetHeartBeatOptions(source.HeartBeatOptions());
  SetWatchDogOptions(source.WatchDogOptions());
}

// --- What is known of the connection

TVxWebSocketState TVxWebSocketClient::State() const {
  const std::lock_guard lock(state_mutex_);
  return state_;
}

TVxWebSocketCloseStatus TVxWebSocketClient::CloseStatus() const {
  return WebSocketCloseStatusOf(CloseStatusNumber());
}

int TVxWebSocketClient::CloseStatusNumber() const {
  const std::lock_guard lock(state_mutex_);
  return close_status_;
}

std::string TVxWebSocketClient::CloseStatusDescription() const {
  const std::lock_guard lock(state_mutex_);
  return close_description_;
}

std::string TVxWebSocketClient::SubProtocol() const {
  const std::lock_guard lock(state_mutex_);
  return sub_protocol_;
}

std::string TVxWebSocketClient::NegotiatedExtensions() const {
  const std::lock_guard lock(state_mutex_);
  return extensions_;
}

TVxWebHeaderCollection TVxWebSocketClient::ResponseHeaders() const {
  const std::lock_guard lock(state_mutex_);
  return response_headers_;
}

bool TVxWebSocketClient::IsSecure() const {
  const std::lock_guard lock(state_mutex_);
  return connection_ && connection_->GetIsSecure();
}

void TVxWebSocketClient::CheckInactive() const {
  if (!IsInactive(State())) {
    throw WebSocketException("The operation is not allowed when the client is open");
  }
}

std::shared_ptr<TVxSecureConnection> TVxWebSocketClient::OpenConnection() const {
  const std::lock_guard lock(state_mutex_);
  // Sending is still allowed after the server's close frame, but not after our own. The caller
  // gets a shared pointer, so the connection outlives a ReleaseConnection on another thread.
  if (!connection_ || (state_ != sOpen && state_ != sCloseReceived)) {
    throw WebSocketException(kClosedText);
  }
  return connection_;
}

std::shared_ptr<TVxSecureConnection> TVxWebSocketClient::CurrentConnection() const {
  const std::lock_guard lock(state_mutex_);
  return connection_;
}

// Close and ReleaseConnection ask this before they wait, since on the receive thread they would be
// waiting for themselves.
bool TVxWebSocketClient::OnReceiveThread() const {
  return receive_thread_.load() == std::this_thread::get_id();
}

// --- Opening

void TVxWebSocketClient::Connect(TVxCancellationToken* token) {
  if (RequestUri().empty()) throw WebSocketException("The RequestUri cannot be empty");
  if (EventsCallMode() == TVxEventCallMode::ecAsynchronous) StartAsyncEventProcessor();

  uint64_t generation;
  {
    const std::lock_guard lock(state_mutex_);
    // The check and the move to sConnecting happen under one lock, so of two simultaneous calls
    // only one goes on and the other raises.
    if (!IsInactive(state_)) {
      throw WebSocketException("The operation is not allowed when the client is open");
    }
    async_error_.reset();
    state_ = sConnecting;
    connect_aborted_ = false;
    generation = ++generation_;
  }

  try {
    ReleaseConnection();

    // Nothing of the last connection may reach this one.
    self_close_ = false;
    // Must follow ReleaseConnection, which sets this event to free waiters. Left set, it would end
    // the wait in the next Close at once, before the server has answered.
    close_event_.ResetEvent();
    {
      const std::lock_guard lock(queue_mutex_);
      frames_.clear();
      control_messages_.clear();
    }
    {
      const std::lock_guard lock(state_mutex_);
      response_headers_.Clear();
      close_status_ = 0;
      close_description_.clear();
      sub_protocol_.clear();
      extensions_.clear();
    }
    {
      const std::lock_guard lock(send_mutex_);
      // If the last connection ended in the middle of a message, the first frame on the new one
      // would otherwise go out as a continuation of it.
      message_complete_ = true;
    }
    frame_reader_ = TWebSocketFrameReader();
    receiving_type_ = TVxWebSocketMessageType::mtBinary;

    // No lock is held here, so the handler may call the client. The state is already sConnecting,
    // though, so changing a setting through SetGuarded raises.
    if (BeforeConnect) BeforeConnect(*this);
    MakeKey();
    if (HeartBeatOptions().Enabled || WatchDogOptions().Enabled) {
      StartWorker();
      last_ping_time_ = 0;
      last_pong_time_ = 0;
    }
    Handshake(token, generation);
  } catch (...) {
    {
      const std::lock_guard lock(state_mutex_);
      // If another Connect has raised the generation meanwhile, the state belongs to that attempt
      // and is left alone.
      if (generation_ == generation) state_ = sAborted;
    }
    close_event_.SetEvent();
    // The watchdog counts its own failures; one of the application's starts no reconnection.
    if (!OnWorkerThread()) StopWorker();
    throw;
  }

  if (HeartBeatOptions().Enabled) WakeWorker();
  if (AfterConnect) AfterConnect(*this);
}

void TVxWebSocketClient::ConnectTo(std::string_view uri, TVxCancellationToken* token) {
  SetRequestUri(uri);
  Connect(token);
}

bool TVxWebSocketClient::OnWorkerThread() {
  const std::lock_guard lock(worker_mutex_);
  return worker_ && worker_->IsCurrent();
}

void TVxWebSocketClient::MakeKey() {
  // The watchdog connects again with the key of the last handshake.
  if (OnWorkerThread()) {
    const std::lock_guard lock(state_mutex_);
    if (!key_.empty()) return;
  }
  // The key is the base64 text of 16 random bytes, 24 characters long.
  std::array<uint8_t, 16> nonce;
  random_.GetBytes(nonce);
  const std::string key = TBase64::EncodeBytes(nonce);
  THash_SHA1 sha1;
  sha1.TransformBlock(AsBytes(key));
  // The hash covers the text of the key followed by the GUID, not the raw random bytes. Its 20
  // bytes become 28 characters of base64, which the server must send back in Sec-WebSocket-Accept.
  const TDigest digest = sha1.TransformFinalBlock(AsBytes(kAcceptGuid));
  // Both are stored under one lock, so a reconnection that keeps the key also keeps the answer
  // that matches it.
  const std::lock_guard lock(state_mutex_);
  key_ = key;
  expected_accept_ = TBase64::EncodeBytes(ByteView(digest.data(), digest.size()));
}

void TVxWebSocketClient::Handshake(TVxCancellationToken* token, uint64_t generation) {
  TVxWebSocketClientOptions options;
  std::string key;
  std::string expected_accept;
  TVxHttpWebRequest request(RequestUri());
  {
    // The settings are copied here so that the request can wait on the network without holding the
    // state lock.
    const std::lock_guard lock(state_mutex_);
    options = options_;
    key = key_;
    expected_accept = expected_accept_;
    TVxHttpRequestOptions& http = request.EditOptions();
    http.Proxy = proxy_;
    http.SSLOptions = ssl_options_;
  }
  request.SetReadWriteTimeout(options.ReadWriteTimeout);
  TVxHttpRequestOptions& http = request.EditOptions();
  http.Credentials = options.Credentials;
  http.IPVersion = options.IPVersion;
  for (const std::string& cookie : TVxHttpParser::ParseTokens(options.Cookies, ';')) {
    const std::string trimmed(Trim(cookie));
    if (!trimmed.empty()) http.Cookies.push_back(trimmed);
  }
  http.UserAgent = options.UserAgent;

  {
    const std::lock_guard lock(state_mutex_);
    // The flag is read and the request published under the same state lock that Abort takes to set
    // the flag. Abort therefore either sets it in time to be seen here, or finds the request
    // published and breaks it off. The handshake lock is taken inside the state lock, and never
    // the other way round.
    if (connect_aborted_) throw OperationCanceledException();
    const std::lock_guard published(handshake_mutex_);
    handshake_request_ = &request;
  }
  // Declared after the request, so it is destroyed first, on an exception too. The pointer is thus
  // cleared under the handshake lock before the request it refers to goes away.
  const ScopeExit unpublish([this] {
    const std::lock_guard lock(handshake_mutex_);
    handshake_request_ = nullptr;
  });

  // The handshake needs names that a request otherwise keeps to itself.
  http.Headers.OnCheckHeader = [](std::string_view, std::string_view) {};
  for (const auto& [name, value] : options.RequestHeaders) http.Headers.Add(name, value);
  http.Upgrade = "websocket";
  http.Connection = "Upgrade";
  if (!options.Origin.empty()) http.Headers.Add("Origin", options.Origin);
  http.Headers.Add("Sec-WebSocket-Key", key);
  if (!options.SubProtocols.empty())
    http.Headers.Add("Sec-WebSocket-Protocol", options.SubProtocols);
  http.Headers.Add("Sec-WebSocket-Version", "13");
  if (!options.Extensions.empty()) http.Headers.Add("Sec-WebSocket-Extensions", options.Extensions);

  const std::unique_ptr<TVxHttpWebResponse> response = request.GetResponse(token);
  // 101 is the status by which a server agrees to switch protocols, so even a successful 200 is a
  // failure here.
  if (response->StatusCode() != 101) {
    throw WebSocketException("WebSocket protocol is not used by the server");
  }
  const TVxWebHeaderCollection& headers = response->Headers();
  // An absent field gives nullopt and an empty one an empty string, which lets the checks below
  // tell "not found" from "incorrect".
  const auto field = [&headers](std::string_view name) -> std::optional<std::string> {
    if (!headers.IndexOf(name)) return std::nullopt;
    return headers.GetJoinedValues(name);
  };
  const std::optional<std::string> upgrade = field("Upgrade");
  if (!upgrade) RaiseHeaderNotFound("Upgrade");
  if (!SameText(Trim(*upgrade), "websocket")) RaiseHeaderIncorrect("Upgrade");
  const std::optional<std::string> connection_field = field("Connection");
  if (!connection_field) RaiseHeaderNotFound("Connection");
  // Connection may list several tokens, as in "keep-alive, Upgrade", so it is searched instead of
  // compared whole like Upgrade.
  if (!TVxHttpParser::HasToken("Upgrade", *connection_field)) RaiseHeaderIncorrect("Connection");
  const std::optional<std::string> accept = field("Sec-WebSocket-Accept");
  if (!accept) RaiseHeaderNotFound("Sec-WebSocket-Accept");
  if (!SameText(Trim(*accept), expected_accept)) RaiseHeaderIncorrect("Sec-WebSocket-Accept");
  const std::string extensions = field("Sec-WebSocket-Extensions").value_or("");
  // The server may leave the field out. Since value_or makes an absent field look like an empty
  // one, its presence is asked for again.
  if (headers.IndexOf("Sec-WebSocket-Extensions") &&
      !ListHas(options.Extensions, Trim(extensions))) {
    RaiseHeaderIncorrect("Sec-WebSocket-Extensions");
  }
  const std::string protocol = field("Sec-WebSocket-Protocol").value_or("");
  // The server may only choose from what was offered: with "chat, superchat" requested,
  // "superchat" passes and "news" raises.
  if (headers.IndexOf("Sec-WebSocket-Protocol") && !ListHas(options.SubProtocols, Trim(protocol))) {
    RaiseHeaderIncorrect("Sec-WebSocket-Protocol");
  }

  const std::shared_ptr<TVxSecureConnection> connection = response->TakeConnection();
  if (!connection) throw WebSocketException(kClosedText);
  {
    const std::lock_guard lock(state_mutex_);
    // The wait for the reply held no lock, so both conditions are checked again, together with the
    // move to sOpen. An Abort before this point is seen in the flag; a later one finds connection_
    // set and closes it.
    if (generation_ != generation) throw WebSocketException(kClosedText);
    if (connect_aborted_) throw OperationCanceledException();
    response_headers_ = headers;
    extensions_ = Trim(extensions);
    sub_protocol_ = Trim(protocol);
    connection_ = connection;
    state_ = sOpen;
  }
  {
    const std::lock_guard lock(queue_mutex_);
    receiving_ = true;
  }
  connection->SetAfterDisconnect(
      [this, generation](TCRVio&) { HandleTransportClosed(generation); });

  // Frames may have come with the head. The receive thread only reports bytes that arrive later.
  HandleReceive(generation);
  connection->SetOnAsyncReceive([this, generation](TCRVio&) { HandleReceive(generation); });
  // What came before the handler was there. Only a pass may look, since the receive thread may be
  // reading already.
  HandleReceive(generation);
  // The server may have gone before the handler was there to hear of it.
  if (!connection->CheckIsValid()) HandleTransportClosed(generation);
}

void TVxWebSocketClient::StartWorker() {
  std::unique_ptr<TVxWSConnectionIntervalThread> stale;
  {
    const std::lock_guard lock(worker_mutex_);
    // The watchdog is connecting again on its own thread, which cannot join itself, so the worker
    // is kept.
    if (worker_ && worker_->IsCurrent()) return;
    if (worker_ && (worker_->Finished() || worker_->Stopped())) stale = std::move(worker_);
  }
  stale.reset();  // Joined outside the lock.
  const std::lock_guard lock(worker_mutex_);
  // Checked again, because another thread may have started a worker while the lock was free.
  if (!worker_) worker_ = std::make_unique<TVxWSConnectionIntervalThread>(*this);
}

void TVxWebSocketClient::WakeWorker() {
  const std::lock_guard lock(worker_mutex_);
  if (worker_) worker_->Wake();
}

void TVxWebSocketClient::StopWorker() {
  const std::lock_guard lock(worker_mutex_);
  // The object stays in worker_ after this; StartWorker or the destructor takes it out and
  // destroys it.
  if (worker_) worker_->Stop();
}

void TVxWebSocketClient::ReleaseConnection() {
  std::shared_ptr<TVxSecureConnection> connection;
  {
    const std::lock_guard lock(state_mutex_);
    connection = std::move(connection_);
  }
  // Frees a Ping or a Close that waits on another thread, so that neither sits out its whole
  // time-out on a connection that is gone.
  pong_event_.SetEvent();
  close_event_.SetEvent();
  {
    const std::lock_guard lock(queue_mutex_);
    // Changed under the queue lock before the notification, so that a thread about to wait for
    // frames cannot miss it.
    receiving_ = false;
  }
  frames_changed_.notify_all();
  if (!connection) return;
  try {
    connection->Close();
  } catch (...) {
    // The connection is gone all the same.
  }
  connection->SetOnAsyncReceive(nullptr);
  connection->SetAfterDisconnect(nullptr);
  // Waiting below for the receive pass to end would never finish on the thread that runs it.
  if (OnReceiveThread()) {
    // A handler is releasing it: the last reference goes with the next release instead.
    const std::lock_guard lock(receive_mutex_);
    retired_connection_ = std::move(connection);
    return;
  }
  std::unique_lock lock(receive_mutex_);
  // Once this wait is over no receive pass is running, so Connect can replace the frame reader
  // without a lock.
  receive_done_.wait(lock, [this] { return !receive_running_; });
  retired_connection_.reset();
}

// --- Closing

void TVxWebSocketClient::Close(TVxWebSocketCloseStatus status, std::string_view description) {
  std::shared_ptr<TVxSecureConnection> connection;
  milliseconds timeout;
  {
    const std::lock_guard lock(state_mutex_);
    connection = connection_;
    timeout = options_.WaitTimeout();
  }
  if (!connection) throw WebSocketException(kClosedText);
  try {
    SendCloseFrame(ToUnderlying(status), description);
    // Waits only when our close frame went first. If it answered the server's, the state is
    // already sClosed. On the receive thread the wait would hold up the very thread that has to
    // read the answer. The result is ignored because the connection is closed either way.
    if (State() == sCloseSent && !OnReceiveThread()) (void)close_event_.WaitFor(timeout);
  } catch (...) {
    connection->Close();
    throw;
  }
  connection->Close();
}

void TVxWebSocketClient::SendCloseFrame(int status, std::string_view description) {
  {
    const std::lock_guard lock(state_mutex_);
    // Leaving these states under the lock makes sure that only one close frame is sent: a second
    // caller returns here and leaves the first status and description in place.
    if (state_ != sOpen && state_ != sCloseReceived) return;
    close_status_ = status;
    close_description_ = description;
    state_ = state_ == sCloseReceived ? sClosed : sCloseSent;
  }
  if (!self_close_) StopWorker();

  TBytes payload;
  if (TravelsInCloseFrame(status)) {
    // The status goes first, high byte first: 1000 is 0x03E8 and is sent as 03 E8.
    payload = {static_cast<uint8_t>(status >> 8), static_cast<uint8_t>(status)};
    Append(payload, AsBytes(CutUtf8(description, kMaxCloseDescription)));
  }
  std::shared_ptr<TVxSecureConnection> connection;
  {
    const std::lock_guard lock(state_mutex_);
    connection = connection_;
  }
  if (!connection) throw WebSocketException(kClosedText);
  // Keeps the close frame from landing inside a frame that another thread is writing.
  const std::lock_guard lock(send_mutex_);
  WriteFrame(*connection, payload, ftClose, true);
}

void TVxWebSocketClient::Abort() {
  StopWorker();
  std::shared_ptr<TVxSecureConnection> connection;
  {
    const std::lock_guard lock(state_mutex_);
    if (state_ == sConnecting) {
      // Connect leaves the state aborted as it fails.
      connect_aborted_ = true;
    } else if (connection_) {
      state_ = sAborted;
    }
    connection = connection_;
  }
  {
    const std::lock_guard lock(handshake_mutex_);
    // The handshake lock is held during the call because Handshake needs it to withdraw the
    // pointer, so the request cannot be destroyed meanwhile.
    if (handshake_request_) handshake_request_->Abort();
  }
  if (connection) connection->ForceClose();
  pong_event_.SetEvent();
  close_event_.SetEvent();
  {
    const std::lock_guard lock(queue_mutex_);
    if (connection) receiving_ = false;
  }
  frames_changed_.notify_all();
}

// --- Sending

void TVxWebSocketClient::Send(ByteView data, TVxWebSocketMessageType type, bool end_of_message) {
  switch (type) {
    case TVxWebSocketMessageType::mtBinary:
      return SendFrames(data, ftBinary, end_of_message);
    case TVxWebSocketMessageType::mtText:
      return SendFrames(data, ftText, end_of_message);
    case TVxWebSocketMessageType::mtClose:
      throw WebSocketException("Use the Close method to send the close message");
  }
  // Reached only by a value outside the enumeration, since each named type returns or raises
  // above.
  RaiseInvalidArgument("MessageType");
}

void TVxWebSocketClient::SendText(std::string_view text) {
  SendFrames(AsBytes(text), ftText, true);
}

void TVxWebSocketClient::Ping(ByteView data) {
  if (data.size() > kMaxControlPayload) RaiseInvalidArgument("Data");
  // Reset before sending; done afterwards, it could wipe out a pong that came back quickly and
  // leave the wait to time out.
  pong_event_.ResetEvent();
  SendFrames(data, ftPing, true);
  const bool answered = pong_event_.WaitFor(Options().WaitTimeout());
  // Abort and ReleaseConnection set the same event to free this wait, so waking up does not prove
  // that a pong came. The state tells the two apart.
  if (!answered || IsInactive(State())) {
    throw WebSocketException("Timeout expired, server has not responded");
  }
}

void TVxWebSocketClient::SendPing() { SendFrames({}, ftPing, true); }

void TVxWebSocketClient::Pong(ByteView data) {
  if (data.size() > kMaxControlPayload) RaiseInvalidArgument("Data");
  SendFrames(data, ftPong, true);
}

void TVxWebSocketClient::SendFrames(ByteView data, TVxWebSocketFrameType type,
                                    bool end_of_message) {
  if (data.size() > kMaxFramePayload) RaiseInvalidArgument("Data");
  const std::lock_guard lock(send_mutex_);
  // Looked up after the send lock is taken, since the client may have closed while this call
  // waited for its turn.
  const std::shared_ptr<TVxSecureConnection> connection = OpenConnection();
  // A control frame may go out between the parts of an unfinished message, so it leaves the
  // message fields untouched.
  if (IsControlFrame(type)) return WriteFrame(*connection, data, type, true);
  if (type == ftContinue) RaiseInvalidArgument("FrameType");

  // Only the first frame of a message carries its type. Sending "ab" as text with end_of_message
  // false and then "cd" with true gives a text frame without the final flag and a continuation
  // frame with it.
  if (message_complete_) {
    message_frame_type_ = type;
  } else if (type != message_frame_type_) {
    throw WebSocketException("The MessageType argument is not equal to the previous value");
  } else {
    type = ftContinue;
  }
  message_complete_ = end_of_message;

  const size_t fragment = Options().MaxFragmentSize;
  // The body runs at least once, so empty data still sends a frame, as an empty message or an
  // empty last part needs.
  do {
    // A limit of 0 turns splitting off. With a limit of 4, ten bytes leave as 4, 4 and 2, and only
    // the last frame takes the caller's end_of_message; exactly four bytes are not split.
    const bool split = fragment != 0 && fragment < data.size();
    const ByteView part = split ? data.first(fragment) : data;
    WriteFrame(*connection, part, type, split ? false : end_of_message);
    data = data.subspan(part.size());
    type = ftContinue;
  } while (!data.empty());
}

void TVxWebSocketClient::WriteFrame(TVxSecureConnection& connection, ByteView data,
                                    TVxWebSocketFrameType type, bool fin) {
  // The caller must hold the send lock, because the one frame writer is shared by all senders.
  connection.WriteBytes(frame_writer_.Build(data, type, fin, random_));
}

// --- Events

void TVxWebSocketClient::ReportAsyncError(const std::exception& error) {
  if (!OnAsyncError) return;
  {
    const std::lock_guard lock(state_mutex_);
    // The error is copied because the delivery may run after the caller's exception is gone. There
    // is a single slot, so a newer error replaces one not yet delivered.
    async_error_ = CloneLibraryException(error);
  }
  DeliverEvent(EventsCallMode(), TAsyncCall::Bind<&TVxWebSocketClient::DeliverAsyncError>(this),
               this);
}

void TVxWebSocketClient::DeliverAsyncError() {
  std::unique_ptr<Exception> error;
  {
    const std::lock_guard lock(state_mutex_);
    // Moved out under the lock so that the handler runs without it and may call the client. The
    // slot is empty if an earlier delivery took the error or a new Connect cleared it.
    error = std::move(async_error_);
  }
  if (error && OnAsyncError) OnAsyncError(*this, *error);
}

void TVxWebSocketClient::DeliverConnectFail() {
  // Calling an empty std::function throws, so an unset handler is skipped here and in the delivery
  // below.
  if (OnConnectFail) OnConnectFail(*this);
}

void TVxWebSocketClient::DeliverAfterDisconnect() {
  if (AfterDisconnect) AfterDisconnect(*this);
}

}  // namespace tazmir
