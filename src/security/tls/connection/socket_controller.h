#pragma once

#include <memory>

#include "security/tls/connection/secure_controller.h"
#include "security/transport/vio.h"

namespace tazmir {

// Both raise the transport's SocketException. Reading gives 0 at the end of the stream.
size_t ReadFromVio(TCRVio& vio, ByteSpan buffer);
void WriteToVio(TCRVio& vio, ByteView data);

// The controller over a transport. With AsyncStartTLS, the transport's receive thread processes
// what arrives once StartHandshake has returned. It must be held by a shared_ptr, which that thread
// shares while it is at work.
class TSecureSocketController final : public TSecureController,
                                      public std::enable_shared_from_this<TSecureSocketController> {
 public:
  TSecureSocketController(TVxSecurityOptions options, std::shared_ptr<TCRVio> vio);
  ~TSecureSocketController() override;

  void StartHandshake() override;
  void HandOver(TSecureController& successor) override;

 private:
  void BeginReceive();
  void DoReceive();

  const std::shared_ptr<TCRVio> vio_;
  std::atomic<bool> is_receiving_ = false;
};

}  // namespace tazmir
