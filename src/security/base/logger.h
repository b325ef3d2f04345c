#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "runtime/exception.h"
#include "runtime/format.h"

namespace tazmir {

enum class TVxLogLevel { llDebug, llInformation, llWarning, llError };

// Passes each message to the handler of its level, if that has one. Thread-safe: handlers run one
// at a time, and may log.
class TVxLogger {
 public:
  // `error` is null but for some messages of llError.
  using THandler = std::function<void(std::string_view message, const Exception* error)>;

  void SetHandler(TVxLogLevel level, THandler handler);
  void Write(TVxLogLevel level, std::string_view message, const Exception* error = nullptr);

 private:
  std::recursive_mutex mutex_;
  std::array<THandler, 4> handlers_;
};

// The logger of the process. It has no handlers until someone sets them.
[[nodiscard]] TVxLogger& DefaultLogger();

[[nodiscard]] std::string GetDefaultLogFileName();

// Writes through a logger, or nowhere when it is null. A text without arguments is no format.
class Log {
 public:
  Log() = delete;

  template <class... Args>
  static void Write(TVxLogger* logger, TVxLogLevel level, std::string_view text,
                    const Args&... args) {
    if (logger) logger->Write(level, Compose(text, args...));
  }

  // The error's message, if there is an error, follows on a line of its own.
  template <class... Args>
  static void Error(TVxLogger* logger, const Exception* error, std::string_view text,
                    const Args&... args) {
    if (!logger) return;
    const std::string detail = error ? "\r\n" + error->Message() : "";
    logger->Write(TVxLogLevel::llError, Compose(text, args...) + detail, error);
  }

  // Appends the local time, a tab and the message as one line, making the file if need be.
  static void WriteToFile(std::string_view message,
                          const std::string& file_name = GetDefaultLogFileName());

 private:
  template <class... Args>
  static std::string Compose(std::string_view text, const Args&... args) {
    return sizeof...(args) == 0 ? std::string(text) : Format(text, args...);
  }
};

}  // namespace tazmir
