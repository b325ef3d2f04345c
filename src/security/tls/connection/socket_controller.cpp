/*
 * Joins the controller to a TCRVio, which its event lambdas share. With AsyncStartTLS,
 * BeginReceive hands the transport room in the input buffer, and DoReceive processes what arrived
 * and asks again until WantsData is false. The pending callback holds a weak reference, so it does
 * not keep the controller alive.
 */
#include "security/tls/connection/socket_controller.h"

namespace tazmir {
namespace {

TControllerEvents EventsOf(const std::shared_ptr<TCRVio>& vio) {
  return {
      .OnReadData = [vio](ByteSpan buffer) { return ReadFromVio(*vio, buffer); },
      .OnWriteData = [vio](ByteView data) { WriteToVio(*vio, data); },
      .OnWaitForData =
          [vio](std::chrono::milliseconds timeout) { return vio->WaitForData(timeout); },
      .OnClose = [vio] { vio->Close(); },
  };
}

}  // namespace

size_t ReadFromVio(TCRVio& vio, ByteSpan buffer) {
  const TVioResult result = vio.ReadOnce(buffer);
  if (result.Count == 0 && result.Error) throw SocketException(*result.Error);
  return result.Count;
}

void WriteToVio(TCRVio& vio, ByteView data) {
  const TVioResult result = vio.WriteAll(data);
  // The count decides: a short write is a failure even without an Error.
  if (result.Count == data.size()) return;
  if (result.Error) throw SocketException(*result.Error);
  throw EVxError(TVxErrorCode::seCannotWriteSocketData);
}

TSecureSocketController::TSecureSocketController(TVxSecurityOptions options,
                                                 std::shared_ptr<TCRVio> vio)
    : TSecureController(std::move(options), EventsOf(vio)), vio_(std::move(vio)) {}

// The transport may stay open, and must not receive into this object's buffer then.
TSecureSocketController::~TSecureSocketController() {
  if (is_receiving_) vio_->SetAsyncReceive(false);
}

void TSecureSocketController::StartHandshake() {
  TSecureController::StartHandshake();
  try {
    if (Options().AsyncStartTLS && WantsData()) BeginReceive();
  } catch (const std::exception& error) {
    SetError(&error);
    throw;
  }
}

void TSecureSocketController::HandOver(TSecureController& successor) {
  // Receiving stops first, since data that arrived after the base class has emptied the buffer
  // would be lost to the successor.
  vio_->SetAsyncReceive(false);
  is_receiving_ = false;
  TSecureController::HandOver(successor);
}

void TSecureSocketController::BeginReceive() {
  // Set before the call, because the callback may run on another thread and clear it before
  // BeginReceive returns.
  is_receiving_ = true;
  vio_->BeginReceive(ReceiveRoom(), [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->DoReceive();
  });
}

void TSecureSocketController::DoReceive() try {
  ProcessReceivedData(vio_->EndReceive());
  if (WantsData()) return BeginReceive();
  is_receiving_ = false;
  vio_->TerminateAsyncThread();
} catch (const std::exception& error) {
  SetError(&error);
}

}  // namespace tazmir
