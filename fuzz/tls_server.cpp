// A server's handshake, fed whatever a client sends. By the first byte, the server signs with the
// P-256 or the RSA identity, and asks for a client's certificate or not.

#include "tls_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  if (size == 0) return 0;
  TVxSecurityOptions options = fuzz::BaseOptions(TVxSSLConnectionEnd::ceServer, data[0]);
  const TVxCertificateArray chain = {fuzz::Identity(data[0] >> 3 & 1)};
  options.OnCertificateRequest = [chain](const auto&) { return chain; };
  if (data[0] & 0x80) {
    options.IsClientCertificateRequired = true;
    options.CACertificate = fuzz::Identity(0);
  }
  options.NewSessionTicketDistributedCount = 1;
  fuzz::Play(std::move(options), ByteView(data, size).subspan(1));
  return 0;
}
