// The call log and the staged failures, which tests control through standin/exports.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tazmir::standin {

// Thrown in place of a call that a test has told to fail.
struct TStagedFailure {
  int32_t status = 0;
  std::optional<std::string> message;
};

// Whether calls are to be passed to ObserveCall. Without a test's wish they cost only this load.
extern constinit std::atomic<bool> is_observed;

// Logs a call, and throws the TStagedFailure that is due for it, if any.
void ObserveCall(std::string_view entry, std::initializer_list<std::string> arguments = {});

// The status with which binding an entry is to fail this once.
[[nodiscard]] std::optional<int32_t> TakeWithholding(std::string_view entry);

}  // namespace tazmir::standin
