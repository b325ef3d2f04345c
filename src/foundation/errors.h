// The error classes that the data-access runtime and the security library share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/exception.h"

namespace tazmir {

// The base of data-access errors that carry a code.
class ECRError : public Throwable<ECRError> {
 public:
  ECRError(int32_t error_code, std::string message)
      : Throwable(std::move(message)), error_code_(error_code) {}

  [[nodiscard]] int32_t ErrorCode() const { return error_code_; }

 private:
  int32_t error_code_;
};

// The argument errors of the utility routines. They are not related to ArgumentException.
class EArgumentException : public Throwable<EArgumentException> {
 public:
  using Throwable::Throwable;
};

class EArgumentOutOfRangeException
    : public Throwable<EArgumentOutOfRangeException, EArgumentException> {
 public:
  using Throwable::Throwable;
};

// The classes below are named after their counterparts in .NET.

// The message is usually the name of the argument.
class ArgumentException : public Throwable<ArgumentException> {
 public:
  explicit ArgumentException(std::string message = {}) : Throwable(std::move(message)) {}
};

class NotSupportedException : public Throwable<NotSupportedException> {
 public:
  using Throwable::Throwable;
};

class InvalidDataException : public Throwable<InvalidDataException> {
 public:
  using Throwable::Throwable;
};

class InvalidOperationException : public Throwable<InvalidOperationException> {
 public:
  using Throwable::Throwable;
};

class JSONException : public Throwable<JSONException> {
 public:
  using Throwable::Throwable;
};

class OperationCanceledException : public Throwable<OperationCanceledException> {
 public:
  explicit OperationCanceledException(std::string message = "Operation canceled")
      : Throwable(std::move(message)) {}
};

using ExceptionArray = std::vector<std::shared_ptr<const Exception>>;

// Several failures at once. Its message has a line for each.
class AggregateException : public Throwable<AggregateException> {
 public:
  explicit AggregateException(ExceptionArray inner_exceptions);

  [[nodiscard]] const ExceptionArray& InnerExceptions() const { return inner_exceptions_; }

 private:
  ExceptionArray inner_exceptions_;
};

// A copy with the same message, or null for null. Only an error that is exactly an
// ArgumentException, InvalidDataException, InvalidOperationException, JSONException or
// OperationCanceledException keeps its class; Exception::Clone keeps any.
[[nodiscard]] std::unique_ptr<Exception> CloneException(const Exception* error);

// Raises EArgumentOutOfRangeException unless `index` lies in `first` to `last`.
void CheckStringIndex(size_t index, size_t first, size_t last);

}  // namespace tazmir
