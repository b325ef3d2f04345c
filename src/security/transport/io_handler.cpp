#include "security/transport/io_handler.h"

#include <algorithm>

#include "security/base/error.h"

namespace tazmir {

void TCRIOHandler::Disconnect(TCRIOHandle&) {
  RaiseProcedureNotOverridden("TCRIOHandler.Disconnect");
}

void TCRIOHandler::Renegotiate(TCRIOHandle&) {
  RaiseProcedureNotOverridden("TCRIOHandler.Renegotiate");
}

size_t TCRIOHandler::ReadNoWait(TCRIOHandle&, ByteSpan) {
  RaiseFunctionNotOverridden("TCRIOHandler.ReadNoWait");
}

size_t TCRIOHandler::Read(TCRIOHandle&, ByteSpan) {
  RaiseFunctionNotOverridden("TCRIOHandler.Read");
}

size_t TCRIOHandler::Write(TCRIOHandle&, ByteView) {
  RaiseFunctionNotOverridden("TCRIOHandler.Write");
}

bool TCRIOHandler::WaitForData(TCRIOHandle&, std::chrono::milliseconds) {
  RaiseFunctionNotOverridden("TCRIOHandler.WaitForData");
}

int TCRIOHandler::GetTimeout(TCRIOHandle&) {
  RaiseFunctionNotOverridden("TCRIOHandler.GetTimeout");
}

void TCRIOHandler::SetTimeout(TCRIOHandle&, int) {
  RaiseProcedureNotOverridden("TCRIOHandler.SetTimeout");
}

void TCRIOHandler::RegisterClient(const void* client) {
  const std::lock_guard lock(clients_mutex_);
  if (std::ranges::find(clients_, client) == clients_.end()) clients_.push_back(client);
}

void TCRIOHandler::UnregisterClient(const void* client) {
  const std::lock_guard lock(clients_mutex_);
  std::erase(clients_, client);
}

std::vector<const void*> TCRIOHandler::Clients() const {
  const std::lock_guard lock(clients_mutex_);
  return clients_;
}

}  // namespace tazmir
