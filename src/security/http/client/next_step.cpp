#include "security/http/client/next_step.h"

namespace tazmir {
namespace {

using enum TNextStep::TKind;

constexpr int kUseProxy = 305;
constexpr int kUnauthorized = 401;
constexpr int kServiceUnavailable = 503;

TNextStep AfterGatewayFailure(const TAnswerSummary& answer, const TAttemptBudget& budget) {
  if (budget.RetriesLeft <= 0) return {kFail};
  if (answer.Status != kServiceUnavailable) {
    return {kRetry, std::chrono::seconds(budget.RetriesMade + 1)};
  }
  if (answer.RetryAfter < 1 || answer.RetryAfter > budget.LongestRetryAfter) return {kFail};
  return {kRetry, std::chrono::seconds(answer.RetryAfter)};
}

}  // namespace

TNextStep ChooseNextStep(const TAnswerSummary& answer, const TAttemptBudget& budget) {
  const int status = answer.Status;
  if (status >= 502 && status <= 504) return AfterGatewayFailure(answer, budget);
  if (answer.RefusedByProxy) return {kFail};

  if (status >= 300 && status <= 308) {
    // A server does not get to choose the proxy.
    const bool follow = status != kUseProxy && answer.HasNewLocation && budget.RedirectsLeft > 0;
    return {follow ? kRedirect : kFail};
  }
  if (status == kUnauthorized) return {kAuthenticate};
  return {status >= 400 ? kFail : kDone};
}

}  // namespace tazmir
