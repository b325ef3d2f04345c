// Small tools that the standard library gains only after C++20, or not at all.
#pragma once

#include <compare>
#include <memory>
#include <type_traits>
#include <utility>

namespace tazmir {

template <class Enum>
[[nodiscard]] constexpr std::underlying_type_t<Enum> ToUnderlying(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

// -1, 0 or 1 for an order that is less, equivalent or greater; 0 also for unordered.
[[nodiscard]] constexpr int SignOf(std::partial_ordering order) {
  return int{std::is_gt(order)} - int{std::is_lt(order)};
}

// Joins lambdas into one visitor for std::visit.
template <class... Lambdas>
struct Overloaded : Lambdas... {
  using Lambdas::operator()...;
};
template <class... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

// Runs an action, which must not throw, when the scope is left by any way.
template <class Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) action_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

// Holds a function-local static that is never destroyed, because other threads or the destructors
// of other statics may still use it while the process ends.
template <class T>
class Immortal {
 public:
  template <class... Args>
  explicit Immortal(Args&&... args) : value_(std::forward<Args>(args)...) {}
  ~Immortal() {}

  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  union {
    T value_;
  };
};

}  // namespace tazmir
