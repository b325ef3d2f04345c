#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace tazmir {

template <class Signature>
class TCallback;

// A std::function that can be compared, for handlers that are registered and later removed.
//
// Two callbacks from Bind are equal when object and method are. One made from any other callable
// equals only its own copies. A callback does not keep its object alive.
template <class Result, class... Args>
class TCallback<Result(Args...)> {
 public:
  TCallback() = default;
  TCallback(std::nullptr_t) {}

  template <class Callable, std::enable_if_t<!std::same_as<Callable, TCallback> &&
                                                 std::is_invocable_r_v<Result, Callable&, Args...>,
                                             int> = 0>
  TCallback(Callable callable)
      : function_(std::make_shared<const Function>(std::move(callable))), code_(function_.get()) {}

  // TCallback<void(int)>::Bind<&TWindow::Resize>(window)
  template <auto Method, class Object>
  [[nodiscard]] static TCallback Bind(Object* object) {
    static char method_identity;
    TCallback callback([object](Args... args) -> Result {
      return std::invoke(Method, object, std::forward<Args>(args)...);
    });
    callback.code_ = &method_identity;
    callback.object_ = object;
    return callback;
  }

  // The callee may reassign or destroy this callback.
  Result operator()(Args... args) const {
    const auto function = function_;
    return (*function)(std::forward<Args>(args)...);
  }

  explicit operator bool() const { return function_ != nullptr; }
  bool operator==(const TCallback& other) const {
    return code_ == other.code_ && object_ == other.object_;
  }

  // The object given to Bind, else null.
  [[nodiscard]] const void* Target() const { return object_; }

 private:
  using Function = std::function<Result(Args...)>;

  std::shared_ptr<const Function> function_;
  const void* code_ = nullptr;
  const void* object_ = nullptr;
};

}  // namespace tazmir
