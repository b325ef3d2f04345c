#include "security/base/error.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr std::string_view kErrorMessages[] = {
#define TAZMIR_ERROR(code, text) text,
#include "security/base/error_codes.inc"
#undef TAZMIR_ERROR
};

// By name, because most of these belong to the layers above.
constexpr std::string_view kLibraryClasses[] = {"EVxError",
                                                "SocketException",
                                                "HttpException",
                                                "WebSocketException",
                                                "HubException",
                                                "ArgumentException",
                                                "JSONException",
                                                "InvalidDataException",
                                                "InvalidOperationException",
                                                "OperationCanceledException"};

}  // namespace

std::string_view ErrorMessage(TVxErrorCode code) {
  CheckListIndex(ToUnderlying(code), std::size(kErrorMessages));
  return kErrorMessages[ToUnderlying(code)];
}

EVxError::EVxError(TVxErrorCode code) : EVxError(std::string(ErrorMessage(code)), code) {}

EVxError::EVxError(std::string message, TVxErrorCode code)
    : Throwable(std::move(message)), code_(code) {}

EVxError EVxError::CreateFmtCode(std::string_view format, std::initializer_list<TFormatArg> args,
                                 TVxErrorCode code) {
  return EVxError(FormatList(format, args), code);
}

std::unique_ptr<Exception> CloneLibraryException(const std::exception& error) {
  const auto* ours = dynamic_cast<const Exception*>(&error);
  if (!ours) return std::make_unique<Exception>(error.what());
  if (std::ranges::count(kLibraryClasses, ours->ClassName()) > 0) return ours->Clone();
  return std::make_unique<Exception>(ours->Message());
}

std::unique_ptr<Exception> CloneLibraryException(const std::exception* error) {
  return error ? CloneLibraryException(*error) : nullptr;
}

}  // namespace tazmir
