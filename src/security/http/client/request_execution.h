#pragma once

#include <exception>
#include <memory>
#include <string>

#include "security/base/linked_cancellation.h"
#include "security/http/client/body_writer.h"
#include "security/http/client/next_step.h"
#include "security/http/client/web_request.h"

namespace tazmir {

// One call of GetResponse: attempts, until one gives a response to return or the request fails.
class TRequestExecution {
 public:
  TRequestExecution(TVxHttpWebRequest& request, TVxCancellationToken* token);

  [[nodiscard]] std::unique_ptr<TVxHttpWebResponse> ExecuteRequest();

 private:
  // What one attempt came to.
  struct TAttempt {
    TVxUrlParts url;
    TAnswerSummary answer;
    std::string description;
    std::string error_body;
    std::unique_ptr<TVxHttpWebResponse> response;
    std::exception_ptr pooled_failure;  // In place of a response; it counts as a 504.
  };

  void RunAttempts();
  void Attempt();
  [[nodiscard]] TVxSecureConnectionParameters ConnectionParameters() const;
  [[nodiscard]] std::shared_ptr<TConnectionLease> Lease();
  [[nodiscard]] bool OpenTunnel(TVxSecureConnection& connection);
  void Exchange(TVxSecureConnection& connection, const std::string& head);
  void Record(std::unique_ptr<TVxHttpWebResponse> response);
  void BeforeWrite(int64_t bytes_sent);

  // These prepare the next attempt, and tell whether there can be one.
  bool Retry(std::chrono::seconds wait);
  bool Redirect();
  bool Authenticate();
  bool ApplyDigestAuthorization();

  void DropDigestAnswer();
  void DropBody();
  void ForgetOrigin();

  [[nodiscard]] bool IsAllowed() const;
  // Keeps the first MiB of a failure's body for the exception, and may leave the rest
  // unread: the caller closes the connection next.
  void ReadErrorBody();
  void RaiseUnlessAllowed();
  [[noreturn]] void Fail(const std::exception& error);
  void CheckAborted();
  void Notify(const TVxHttpWebRequest::TNotifyEvent& event);

  TVxHttpWebRequest& request_;
  TRequestMessage& message_;
  TLinkedCancellation stop_;  // By Abort or by the caller's token.
  TCancellationRegistration close_on_stop_;
  TBodyWriter body_;

  TAttempt attempt_;
  int redirects_ = 0;
  int retries_ = 0;
  bool digest_answered_ = false;
};

}  // namespace tazmir
