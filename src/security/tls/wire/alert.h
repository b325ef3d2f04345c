#pragma once

#include <cstdint>

#include "security/base/error.h"

namespace tazmir {

// The values of both are their wire codes.
enum class TVxAlertLevel : uint8_t { alWarning = 1, alFatal = 2 };

enum class TVxAlertDescription : uint8_t {
  adCloseNotify = 0,
  adUnexpectedMessage = 10,
  adBadRecordMac = 20,
  adDecryptionFailed = 21,
  adRecordOverflow = 22,
  adDecompressionFailure = 30,
  adHandshakeFailure = 40,
  adBadCertificate = 42,
  adUnsupportedCertificate = 43,
  adCertificateRevoked = 44,
  adCertificateExpired = 45,
  adCertificateUnknown = 46,
  adIllegalParameter = 47,
  adUnknownCa = 48,
  adAccessDenied = 49,
  adDecodeError = 50,
  adDecryptError = 51,
  adExportRestriction = 60,
  adProtocolVersion = 70,
  adInsufficientSecurity = 71,
  adInternalError = 80,
  adInappropriateFallback = 86,
  adUserCanceled = 90,
  adNoRenegotiation = 100,
  adMissingExtension = 109,
  adUnsupportedExtension = 110,
  adUnrecognizedName = 112,
  adBadCertificateStatusResponse = 113,
  adUnknownPskIdentity = 115,
  adCertificateRequired = 116,
  adNoApplicationProtocol = 120,
};

// A failure of which the peer is told. Whoever finds one only raises it; TProtocolEngine sends the
// alert as the error passes. An alert from the peer is a plain EVxError with seFailureAlert.
class EVxAlertError : public Throwable<EVxAlertError, EVxError> {
 public:
  EVxAlertError(TVxAlertDescription alert, TVxErrorCode code) : Throwable(code), alert_(alert) {}
  EVxAlertError(TVxAlertDescription alert, const EVxError& cause)
      : Throwable(cause.Message(), cause.ErrorCode()), alert_(alert) {}

  [[nodiscard]] TVxAlertDescription Alert() const noexcept { return alert_; }

 private:
  TVxAlertDescription alert_;
};

[[noreturn]] void RaiseAlert(TVxAlertDescription alert, TVxErrorCode code);

// The three that are raised all over: decode_error with seInvalidMessage, unexpected_message with
// seUnexpectedPacketType, and illegal_parameter.
[[noreturn]] void RaiseDecodeError();
[[noreturn]] void RaiseUnexpectedMessage();
[[noreturn]] void RaiseIllegalParameter(TVxErrorCode code);

}  // namespace tazmir
