#include "standin/engine/probe.h"

#include <deque>
#include <map>
#include <mutex>

#include "runtime/utility.h"
#include "standin/exports.h"

namespace tazmir::standin {
namespace {

struct TProbe {
  struct TPlan {
    int32_t spared = 0;
    TStagedFailure failure;
  };

  std::mutex mutex;
  bool logging = false;
  std::deque<std::string> log;
  std::map<std::string, TPlan, std::less<>> plans;
  std::map<std::string, int32_t, std::less<>> withheld;
};

TProbe& Probe() {
  static Immortal<TProbe> probe;
  return *probe;
}

// Runs `action` with the probe locked.
template <class Action>
auto WithProbe(Action action) {
  TProbe& probe = Probe();
  const std::lock_guard lock(probe.mutex);
  const ScopeExit update([&] { is_observed = probe.logging || !probe.plans.empty(); });
  return action(probe);
}

std::string DescribeCall(std::string_view entry, std::initializer_list<std::string> arguments) {
  std::string call = std::string(entry) + "(";
  for (const std::string& argument : arguments) {
    if (&argument != arguments.begin()) call += ", ";
    call += argument;
  }
  return call + ")";
}

}  // namespace

constinit std::atomic<bool> is_observed = false;

void ObserveCall(std::string_view entry, std::initializer_list<std::string> arguments) {
  WithProbe([&](TProbe& probe) {
    if (probe.logging) probe.log.push_back(DescribeCall(entry, arguments));
    const auto plan = probe.plans.find(entry);
    if (plan == probe.plans.end() || plan->second.spared-- > 0) return;
    throw probe.plans.extract(plan).mapped().failure;
  });
}

std::optional<int32_t> TakeWithholding(std::string_view entry) {
  return WithProbe([&](TProbe& probe) -> std::optional<int32_t> {
    const auto found = probe.withheld.find(entry);
    if (found == probe.withheld.end()) return std::nullopt;
    return probe.withheld.extract(found).mapped();
  });
}

STANDIN_EXPORT void standin_log_calls(int32_t on) noexcept {
  WithProbe([&](TProbe& probe) {
    probe.log.clear();
    probe.logging = on != 0;
  });
}

STANDIN_EXPORT const char* standin_logged_call(int32_t index) noexcept {
  return WithProbe([&](TProbe& probe) {
    return static_cast<size_t>(index) < probe.log.size() ? probe.log[index].c_str() : nullptr;
  });
}

STANDIN_EXPORT void standin_fail_entry(const char* name, int32_t spared, int32_t status,
                                       const char* message) noexcept {
  TStagedFailure failure{status};
  if (message) failure.message = message;
  WithProbe([&](TProbe& probe) { probe.plans[name] = {spared, failure}; });
}

STANDIN_EXPORT void standin_withhold_entry(const char* name, int32_t status) noexcept {
  WithProbe([&](TProbe& probe) { probe.withheld[name] = status; });
}

STANDIN_EXPORT void standin_reset() noexcept {
  WithProbe([](TProbe& probe) {
    probe.logging = false;
    probe.log.clear();
    probe.plans.clear();
    probe.withheld.clear();
  });
}

}  // namespace tazmir::standin
