#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date_time.h"
#include "security/http/client/response_reader.h"
#include "security/http/connection/connection_lease.h"
#include "security/transport/http_exception.h"

namespace tazmir {

class TStream;

// The answer to a TVxHttpWebRequest, which it may outlive. Its body is read on demand.
//
// A body that is malformed or cut short raises HttpException, and a failed connection
// SocketException. For one thread, but any other may call Abort.
class TVxHttpWebResponse {
 public:
  // Drops what the connection has buffered, and reads the head of the answer to `method`.
  TVxHttpWebResponse(std::shared_ptr<TConnectionLease> lease, std::string_view method,
                     std::string uri, const TVxCancellationToken* token = nullptr);
  TVxHttpWebResponse(const TVxHttpWebResponse&) = delete;
  TVxHttpWebResponse& operator=(const TVxHttpWebResponse&) = delete;

  // Reads the rest of the body, unless Abort came first, and gives a pooled connection back.
  ~TVxHttpWebResponse();

  // --- The head

  [[nodiscard]] int StatusCode() const { return reader_.Head().StatusCode; }
  [[nodiscard]] TVxHttpStatusCode GetStatusCode() const { return HttpStatusCodeOf(StatusCode()); }
  [[nodiscard]] const std::string& StatusDescription() const {
    return reader_.Head().StatusDescription;
  }
  [[nodiscard]] const TVxVersion& ProtocolVersion() const { return reader_.Head().ProtocolVersion; }
  [[nodiscard]] const TVxWebResponseHeaderCollection& Headers() const {
    return reader_.Head().Headers;
  }

  // The address that answered, after any redirects.
  [[nodiscard]] const std::string& ResponseUri() const { return uri_; }
  [[nodiscard]] bool GetIsSecure() const { return is_secure_; }

  // The first field of that name. Raises when there is none.
  [[nodiscard]] std::string GetResponseHeader(std::string_view name) const;

  // Empty or 0 when the field is absent or cannot be read.
  [[nodiscard]] std::string GetContentEncoding() const;
  [[nodiscard]] std::string GetContentType() const { return Headers().GetValue("Content-Type"); }
  [[nodiscard]] std::string GetServer() const { return Headers().GetValue("Server"); }
  [[nodiscard]] TDateTime GetLastModified() const;
  [[nodiscard]] int RetryAfter() const;  // In seconds.

  // The parts of the first Set-Cookie field: its "name=value", and then its attributes.
  [[nodiscard]] std::vector<std::string> Cookies() const;

  // --- The body. TResponseReader has the details.

  [[nodiscard]] int64_t ContentLength() const { return reader_.ContentLength(); }
  [[nodiscard]] bool IsChunked() const { return reader_.IsChunked(); }

  size_t Read(ByteSpan buffer);
  [[nodiscard]] bool WaitForData(std::chrono::milliseconds timeout) {
    return reader_.WaitForData(timeout);
  }

  // These take all that is left. The text is the bytes as they came, whatever their charset.
  [[nodiscard]] TBytes ReadAsBytes();
  [[nodiscard]] std::string ReadAsString();
  int64_t ReadToStream(TStream& stream);
  void SkipContent() { reader_.Skip(); }

  // At most `limit` bytes of what is left, which may end inside a character. The rest stays unread.
  [[nodiscard]] std::string ReadAsString(size_t limit);

  // After each read. Setting `cancel` makes the read raise OperationCanceledException.
  std::function<void(TVxHttpWebResponse&, int64_t total, int64_t position, bool& cancel)>
      OnReadProgress;

  // --- The connection

  // Closes it, which fails a read that is waiting.
  void Abort() { lease_->ForceClose(); }

  // Hands it over with the bytes that came after the head, as after a 101. The response and its
  // request then leave it alone. Null if it has been closed.
  [[nodiscard]] std::shared_ptr<TVxSecureConnection> TakeConnection() { return lease_->Detach(); }

 private:
  template <class Sink>
  void ReadBlocks(Sink sink, size_t limit = SIZE_MAX);

  const std::shared_ptr<TConnectionLease> lease_;
  const std::shared_ptr<TVxSecureConnection> connection_;  // Outlasts a read that Abort ends.
  const std::string uri_;
  const bool is_secure_;
  TResponseReader reader_;
};

}  // namespace tazmir
