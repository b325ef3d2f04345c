#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/async/cancellation_token.h"
#include "security/http/client/request_message.h"
#include "security/http/client/web_response.h"

namespace tazmir {

class Encoding;

// An HTTP/1.1 request, plain or over TLS, direct or through a proxy.
//
//   TVxHttpWebRequest request("https://example.org/token");
//   TVxHttpRequestOptions& options = request.EditOptions();
//   options.Method = TVxRequestMethod::rmPOST;
//   options.ContentLength = std::ssize(form);
//   request.WriteBytes(form);
//   const std::string body = request.GetResponse()->ReadAsString();
//
// From a successful GetResponse until Disconnect the request is "executed": whatever would change
// it raises HttpException. For one thread, but any other may call Abort.
//
// Checking a server's certificate may take a CRL download, which needs InstallHttpServices.
class TVxHttpWebRequest {
 public:
  using TNotifyEvent = std::function<void(TVxHttpWebRequest&)>;

  TVxHttpWebRequest() = default;

  // This form also switches UseAsyncReceive on.
  explicit TVxHttpWebRequest(std::string_view uri);

  // --- Settings

  [[nodiscard]] const TVxHttpRequestOptions& Options() const { return message_; }
  [[nodiscard]] TVxHttpRequestOptions& EditOptions() { return Edit(); }

  // Stored trimmed. A user name or password in it replaces those of the credentials.
  [[nodiscard]] const std::string& RequestUri() const { return request_uri_; }
  void SetRequestUri(std::string_view uri);

  // The same, until a redirect changes it.
  [[nodiscard]] const std::string& CurrentUri() const { return message_.CurrentUri; }

  // In seconds. This one may change while executed, and then applies to the connection at once.
  [[nodiscard]] int ReadWriteTimeout() const { return read_write_timeout_; }
  void SetReadWriteTimeout(int seconds);

  // "binary" cannot go with SendChunked: one setter raises ArgumentException, the other replaces
  // it.
  [[nodiscard]] const std::string& TransferEncoding() const { return message_.TransferEncoding; }
  void SetTransferEncoding(std::string encoding);
  [[nodiscard]] bool SendChunked() const { return message_.SendChunked; }
  void SetSendChunked(bool on);

  // --- A chunked body. It comes from the stream, which is not owned, or else from the handler,
  // which ends it with an empty chunk. Only a stream that can seek allows a second attempt.

  void SetRequestStream(TStream* stream) { Edit().RequestStream = stream; }
  void SetOnGetNextChunk(std::function<TBytes()> handler);

  // --- A buffered body. ContentLength says how much of it is sent.

  void WriteBytes(ByteView data);

  // Appends "name=value" items as a form, by default in UTF-8.
  void WriteFormData(std::span<const std::string> items, const Encoding* encoding = nullptr);

  // Replaces the buffer by the rest of the stream.
  void WriteStream(TStream& stream);

  // The buffer, cut to ContentLength if that is set; and a copy of its start.
  [[nodiscard]] ByteView GetRequestBuffer() const;
  size_t ReadRequestBuffer(ByteSpan dest) const;

  // --- Executing

  // Sends the request and returns the response at the start of its body. On the way it follows
  // redirects, retries after 502 to 504, and answers a Digest challenge. A redirect to another
  // origin clears the credentials, the Authorization field, the cookies, Host and the TLS session.
  //
  // A status that is a failure raises HttpException, as does anything that goes wrong while one is
  // being dealt with. Other errors pass as they are. The request can then be executed again. The
  // exception carries the body of the failure: whole up to 1 MiB, and otherwise cut there, between
  // characters.
  [[nodiscard]] std::unique_ptr<TVxHttpWebResponse> GetResponse(
      TVxCancellationToken* token = nullptr);

  // Closes the connection and ends every wait, for good: each later GetResponse raises
  // OperationCanceledException.
  void Abort();

  // Closes the connection, unless it is back in its pool, and empties the buffer.
  void Disconnect();

  // Keeps the TLS session of the present connection, to resume it on the later ones.
  void SaveSSLSessionInfo();
  [[nodiscard]] bool GetIsSecure() const;

  // Of the last execution. Without an answer the status is 0, and the text that of the error.
  [[nodiscard]] int LastStatus() const { return last_status_; }
  [[nodiscard]] TVxHttpStatusCode GetStatusCode() const { return HttpStatusCodeOf(last_status_); }
  [[nodiscard]] const std::string& LastStatusDescription() const { return last_description_; }

  // --- Events, in the order of an attempt. The first and the last may change the request.

  TNotifyEvent BeforeSendRequest;

  // Before each write of the body. Setting `cancel` raises OperationCanceledException.
  std::function<void(TVxHttpWebRequest&, int64_t sent, int64_t content_length, bool& cancel)>
      BeforeSendData;

  TNotifyEvent AfterSendRequest;
  TNotifyEvent OnConnected;  // Also when the execution ends, in whatever way.
  TNotifyEvent AfterRetrieveHeaders;

  // For a 401 that Digest did not settle. Another attempt follows, as often as this returns.
  TNotifyEvent OnAuthenticationNeeded;

  // Lets the time before a retry pass, so that a test need not.
  std::function<void(const TVxCancellationToken&, std::chrono::milliseconds)> RetryWait =
      &TVxCancellationToken::WaitForCancel;

 private:
  friend class TRequestExecution;

  void CheckNotExecuted() const;
  TRequestMessage& Edit();
  TBytes& EditBuffer();

  [[nodiscard]] std::shared_ptr<TConnectionLease> Lease() const;
  [[nodiscard]] std::shared_ptr<TVxSecureConnection> Connection() const;
  void Hold(std::shared_ptr<TConnectionLease> lease);
  void CloseConnection();
  void ForceCloseConnection() const;

  TRequestMessage message_;
  std::string request_uri_;
  int read_write_timeout_ = 15;
  std::optional<TVxSSLSessionInfo> session_;
  int last_status_ = 0;
  std::string last_description_;

  TVxCancellationToken aborted_;
  mutable std::mutex lease_mutex_;
  std::shared_ptr<TConnectionLease> lease_;
};

}  // namespace tazmir
