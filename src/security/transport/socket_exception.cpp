#include "security/transport/socket_exception.h"

#include "runtime/file_descriptor.h"
#include "runtime/format.h"

namespace tazmir {

SocketException SocketException::FromSystem(std::string_view step, int error_code) {
  return SocketException(Format("%s:\r\n%s.\r\nSocket Error Code: %d($%X)", step,
                                SysErrorMessage(error_code), error_code, error_code),
                         error_code);
}

SocketException SocketException::Unknown() { return SocketException("Unknown socket error"); }
SocketException SocketException::NotConnected() { return SocketException("Socket not connected"); }
SocketException SocketException::Aborted() { return SocketException("Socket was aborted"); }

}  // namespace tazmir
