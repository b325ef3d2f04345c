#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace tazmir {

// The root of every error this code base raises.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message);

  // The whole text. Unlike what(), it goes on past a NUL.
  [[nodiscard]] const std::string& Message() const noexcept { return *message_; }
  [[nodiscard]] const char* what() const noexcept override { return message_->c_str(); }

  // The unqualified name of the most derived class, such as "EConvertError".
  [[nodiscard]] std::string ClassName() const;

  // Copies or throws this error as its most derived class.
  [[nodiscard]] virtual std::unique_ptr<Exception> Clone() const;
  [[noreturn]] virtual void Raise() const;

 private:
  std::shared_ptr<const std::string> message_;  // Shared, so that copying cannot throw.
};

// What an error class derives from, so that Clone() and Raise() keep its type:
//
//   class EParseError : public Throwable<EParseError, EConvertError> {
//    public:
//     using Throwable::Throwable;
//   };
template <class Self, class Base = Exception>
class Throwable : public Base {
 public:
  using Base::Base;

  [[nodiscard]] std::unique_ptr<Exception> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  [[noreturn]] void Raise() const override { throw Self(static_cast<const Self&>(*this)); }
};

// A value has no form in the type asked for.
class EConvertError : public Throwable<EConvertError> {
 public:
  using Throwable::Throwable;
};

// A character set is unknown.
class EEncodingError : public Throwable<EEncodingError> {
 public:
  using Throwable::Throwable;
};

// An operation was given up on purpose; there is nothing to report.
class EAbort : public Throwable<EAbort> {
 public:
  explicit EAbort(std::string message = "Operation aborted") : Throwable(std::move(message)) {}
};

class ERangeError : public Throwable<ERangeError> {
 public:
  explicit ERangeError(std::string message = "Range check error") : Throwable(std::move(message)) {}
};

class EListError : public Throwable<EListError> {
 public:
  using Throwable::Throwable;
};

class EInvalidCast : public Throwable<EInvalidCast> {
 public:
  EInvalidCast() : Throwable("Invalid type cast") {}
};

class EAbstractError : public Throwable<EAbstractError> {
 public:
  EAbstractError() : Throwable("Abstract method called") {}
};

// A TAZMIR_CHECK did not hold: a fault of this code or its caller, never of outside input.
class EAssertionFailed : public Throwable<EAssertionFailed> {
 public:
  using Throwable::Throwable;
};

// For an operation that a descendant should have supplied; `name` is its qualified name.
[[noreturn]] void RaiseFunctionNotOverridden(std::string_view name);
[[noreturn]] void RaiseProcedureNotOverridden(std::string_view name);

[[noreturn]] void RaiseListIndexError(long long index);
[[noreturn]] void RaiseAssertionFailed(const char* file, int line,
                                       std::string_view message = "Assertion failed");

// Raises EListError unless `index` names one of `count` items.
inline void CheckListIndex(size_t index, size_t count) {
  if (index >= count) RaiseListIndexError(static_cast<long long>(index));
}

// A dynamic_cast that raises EInvalidCast.
template <class To, class From>
[[nodiscard]] To& CheckedCast(From& object) {
  if (auto* cast = dynamic_cast<To*>(&object)) return *cast;
  throw EInvalidCast();
}

}  // namespace tazmir

// The project's consistency check; it stays on in release builds. An optional second argument
// replaces "Assertion failed" and is evaluated only on failure.
#define TAZMIR_CHECK(condition, ...)                                                      \
  do {                                                                                    \
    if (!(condition)) [[unlikely]]                                                        \
      ::tazmir::RaiseAssertionFailed(__FILE_NAME__, __LINE__ __VA_OPT__(, ) __VA_ARGS__); \
  } while (false)
