// What follows a status.
#pragma once

#include <chrono>

namespace tazmir {

struct TAnswerSummary {
  int Status = 0;
  int RetryAfter = 0;
  bool HasNewLocation = false;
  bool RefusedByProxy = false;  // It answers the CONNECT, and the server has seen nothing.
};

// How far an execution has come, and how far it may go.
struct TAttemptBudget {
  int RedirectsLeft = 0;
  int RetriesLeft = 0;
  int RetriesMade = 0;
  int LongestRetryAfter = 0;  // In seconds.
};

struct TNextStep {
  enum class TKind { kDone, kRetry, kRedirect, kAuthenticate, kFail };

  TKind Kind;
  std::chrono::seconds Wait{0};  // Before a retry.

  bool operator==(const TNextStep&) const = default;
};

[[nodiscard]] TNextStep ChooseNextStep(const TAnswerSummary& answer, const TAttemptBudget& budget);

}  // namespace tazmir
