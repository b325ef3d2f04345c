#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/exception.h"
#include "runtime/format.h"

namespace tazmir {

enum class TVxErrorCode : uint16_t {
#define TAZMIR_ERROR(code, text) code,
#include "security/base/error_codes.inc"
#undef TAZMIR_ERROR
};

// The text of a code, with its placeholders unfilled.
[[nodiscard]] std::string_view ErrorMessage(TVxErrorCode code);

// The error of the security library: a message and the code of its case.
//
//   throw EVxError(TVxErrorCode::seWrongDataFormat);
//   throw EVxError::CreateFmtCode(TVxErrorCode::seUnknownAlgorithm, name);
class EVxError : public Throwable<EVxError> {
 public:
  explicit EVxError(TVxErrorCode code);
  explicit EVxError(std::string message, TVxErrorCode code = TVxErrorCode::seInternalError);

  // Fills the placeholders of the code's own text.
  template <class... Args>
  [[nodiscard]] static EVxError CreateFmtCode(TVxErrorCode code, const Args&... args) {
    return CreateFmtCode(ErrorMessage(code), {TFormatArg(args)...}, code);
  }
  [[nodiscard]] static EVxError CreateFmtCode(std::string_view format,
                                              std::initializer_list<TFormatArg> args,
                                              TVxErrorCode code);

  [[nodiscard]] TVxErrorCode ErrorCode() const noexcept { return code_; }

 private:
  TVxErrorCode code_;
};

// A copy of a caught error, for another thread to Raise(); null for null.
//
// The library's own classes (EVxError, SocketException, HttpException and the like) keep their type
// and codes. Any other, even one derived from those, becomes a plain Exception with the message.
[[nodiscard]] std::unique_ptr<Exception> CloneLibraryException(const std::exception& error);
[[nodiscard]] std::unique_ptr<Exception> CloneLibraryException(const std::exception* error);

}  // namespace tazmir
