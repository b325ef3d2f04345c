/*
 * Keeps a request's settings and buffered body, and hands them to TRequestExecution when
 * GetResponse is called. The setters that refuse changes during execution look at lease_, which is
 * shared with the response and copied under lease_mutex_, so that Abort can act from another
 * thread. Disconnect gives the lease up and makes the request editable again.
 */
#include "security/http/client/web_request.h"

#include <algorithm>
#include <utility>

#include "runtime/stream.h"
#include "runtime/text.h"
#include "security/http/client/request_execution.h"
#include "security/http/text/http_parser.h"

namespace tazmir {

TVxHttpWebRequest::TVxHttpWebRequest(std::string_view uri) {
  SetRequestUri(uri);
  message_.UseAsyncReceive = true;
}

void TVxHttpWebRequest::CheckNotExecuted() const {
  // A held lease counts even after its connection is back in the pool, so the request stays locked
  // until the lease is dropped.
  if (Lease()) throw HttpException("The operation is not allowed when the request is executed");
}

TRequestMessage& TVxHttpWebRequest::Edit() {
  CheckNotExecuted();
  return message_;
}

void TVxHttpWebRequest::SetRequestUri(std::string_view uri) {
  CheckNotExecuted();
  message_.CurrentUri = request_uri_ = Trim(uri);
}

void TVxHttpWebRequest::SetReadWriteTimeout(int seconds) {
  read_write_timeout_ = seconds;
  if (const auto connection = Connection()) connection->SetTimeout(seconds);
}

void TVxHttpWebRequest::SetTransferEncoding(std::string encoding) {
  CheckNotExecuted();
  if (SendChunked() && SameText(encoding, "binary")) {
    throw ArgumentException("TransferEncoding can not be 'binary' when SendChunked is set");
  }
  message_.TransferEncoding = std::move(encoding);
}

void TVxHttpWebRequest::SetSendChunked(bool on) {
  Edit().SendChunked = on;
  // Order matters: "binary" set first is replaced here, while "binary" set afterwards raises.
  if (on && SameText(TransferEncoding(), "binary")) message_.TransferEncoding = "chunked";
}

void TVxHttpWebRequest::SetOnGetNextChunk(std::function<TBytes()> handler) {
  Edit().OnGetNextChunk = std::move(handler);
}

TBytes& TVxHttpWebRequest::EditBuffer() {
  if (SendChunked()) throw HttpException("You can not write buffered data when SendChunked is set");
  return Edit().RequestBuffer;
}

void TVxHttpWebRequest::WriteBytes(ByteView data) { Append(EditBuffer(), data); }

void TVxHttpWebRequest::WriteFormData(std::span<const std::string> items,
                                      const Encoding* encoding) {
  std::string form;
  for (std::string_view name : items) {
    // Cuts `name` at the '=' and keeps that sign in `value`, which tells "a=" from "a". The items
    // "x=1" and "y" give "x=1&y". Nothing puts '&' between two calls, so one form belongs in one
    // call.
    const std::string_view value = CutOffFrom(name, '=');
    form += TVxHttpParser::UrlEncode(name, encoding);
    if (!value.empty()) form += '=' + TVxHttpParser::UrlEncode(value.substr(1), encoding);
    form += '&';
  }
  if (!form.empty()) form.pop_back();
  WriteBytes(AsBytes(form));
}

void TVxHttpWebRequest::WriteStream(TStream& stream) {
  // Fetched first, so that a refused call leaves the stream unread.
  TBytes& buffer = EditBuffer();
  buffer = stream.ReadToEnd();
}

ByteView TVxHttpWebRequest::GetRequestBuffer() const {
  const ByteView buffer = message_.RequestBuffer;
  if (message_.ContentLength < 0) return buffer;
  // Ten bytes with ContentLength 4 give 4, and with 20 all ten. The view points into the buffer,
  // so a later write or Disconnect may invalidate it.
  return buffer.first(std::min<uint64_t>(buffer.size(), message_.ContentLength));
}

size_t TVxHttpWebRequest::ReadRequestBuffer(ByteSpan dest) const {
  const ByteView buffer = GetRequestBuffer();
  const size_t count = std::min(buffer.size(), dest.size());
  CopyBytes(buffer.first(count), dest.data());
  return count;
}

std::unique_ptr<TVxHttpWebResponse> TVxHttpWebRequest::GetResponse(TVxCancellationToken* token) {
  aborted_.ThrowIfCancellationRequested();
  CheckNotExecuted();
  CheckRequest(message_);
  return TRequestExecution(*this, token).ExecuteRequest();
}

void TVxHttpWebRequest::Abort() {
  // Cancelled before closing, so that an execution that loses its connection finds the request
  // already aborted. The lease stays held, so editing still needs a Disconnect.
  aborted_.Cancel();
  ForceCloseConnection();
}

void TVxHttpWebRequest::Disconnect() {
  CloseConnection();
  message_.RequestBuffer = {};
}

void TVxHttpWebRequest::SaveSSLSessionInfo() {
  const auto connection = Connection();
  auto session = connection ? connection->GetSessionInfo() : std::nullopt;
  if (!session) {
    throw HttpException("The operation is not allowed when the request is not executed");
  }
  session_ = std::move(session);
}

bool TVxHttpWebRequest::GetIsSecure() const {
  const auto connection = Connection();
  return connection && connection->GetIsSecure();
}

std::shared_ptr<TConnectionLease> TVxHttpWebRequest::Lease() const {
  const std::lock_guard lock(lease_mutex_);
  return lease_;
}

std::shared_ptr<TVxSecureConnection> TVxHttpWebRequest::Connection() const {
  const auto lease = Lease();
  return lease ? lease->Connection() : nullptr;
}

void TVxHttpWebRequest::Hold(std::shared_ptr<TConnectionLease> lease) {
  const std::lock_guard lock(lease_mutex_);
  // The old lease moves into the parameter, which outlives the lock. If that was the last
  // reference, its destructor closes the connection outside the mutex.
  lease_.swap(lease);
}

void TVxHttpWebRequest::CloseConnection() {
  // Closed explicitly, since a living response shares the lease and dropping this reference would
  // not end it.
  if (const auto lease = Lease()) lease->Close();
  Hold(nullptr);
}

void TVxHttpWebRequest::ForceCloseConnection() const {
  if (const auto lease = Lease()) lease->ForceClose();
}

}  // namespace tazmir
