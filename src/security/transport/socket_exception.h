#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "runtime/exception.h"

namespace tazmir {

// The error of every transport.
class SocketException : public Throwable<SocketException> {
 public:
  explicit SocketException(std::string message, int error_code = 0)
      : Throwable(std::move(message)), error_code_(error_code) {}

  // Names the step that failed, followed by the system's text and number for `error_code`.
  [[nodiscard]] static SocketException FromSystem(std::string_view step, int error_code);

  [[nodiscard]] static SocketException Unknown();
  [[nodiscard]] static SocketException NotConnected();
  [[nodiscard]] static SocketException Aborted();

  // The system's error number, the resolver's code for an unknown host, or 0.
  [[nodiscard]] int ErrorCode() const noexcept { return error_code_; }

 private:
  int error_code_;
};

}  // namespace tazmir
