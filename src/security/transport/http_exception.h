// HTTP's statuses and its error. They stand below the HTTP client because the tunnel raises it too.
#pragma once

#include <string>
#include <utility>

#include "runtime/exception.h"

namespace tazmir {

// The values are not the numbers on the wire, some of which have two names.
enum class TVxHttpStatusCode {
#define TAZMIR_HTTP_STATUS(name, number) name,
#include "security/transport/http_status.inc"
#undef TAZMIR_HTTP_STATUS
};

// scUnknown is 0, and stands for every number without a name.
[[nodiscard]] int HttpStatusNumber(TVxHttpStatusCode code);
[[nodiscard]] TVxHttpStatusCode HttpStatusCodeOf(int number);

class HttpException : public Throwable<HttpException> {
 public:
  explicit HttpException(std::string message) : HttpException(0, std::move(message)) {}
  HttpException(TVxHttpStatusCode code, std::string message)
      : HttpException(HttpStatusNumber(code), std::move(message)) {}
  HttpException(int status, std::string message, std::string server_message = {})
      : Throwable(std::move(message)),
        status_(status),
        server_message_(std::move(server_message)) {}

  // 0 when no status applies.
  [[nodiscard]] int StatusCode() const { return status_; }
  [[nodiscard]] TVxHttpStatusCode GetStatusCode() const { return HttpStatusCodeOf(status_); }

  // The body that came with the status.
  [[nodiscard]] const std::string& ServerMessage() const { return server_message_; }

 private:
  int status_;
  std::string server_message_;
};

}  // namespace tazmir
