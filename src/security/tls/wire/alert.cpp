/*
 * Throws the errors that carry an alert for the peer; the shorthands fix the alert and go through
 * RaiseAlert, so none of them returns.
 */
#include "security/tls/wire/alert.h"

namespace tazmir {

using enum TVxAlertDescription;
using enum TVxErrorCode;

void RaiseAlert(TVxAlertDescription alert, TVxErrorCode code) { throw EVxAlertError(alert, code); }

void RaiseDecodeError() { RaiseAlert(adDecodeError, seInvalidMessage); }

void RaiseUnexpectedMessage() { RaiseAlert(adUnexpectedMessage, seUnexpectedPacketType); }

void RaiseIllegalParameter(TVxErrorCode code) { RaiseAlert(adIllegalParameter, code); }

}  // namespace tazmir
