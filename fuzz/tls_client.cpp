// A client's handshake, fed whatever a server sends. By the first byte, the client trusts the
// server's certificate blindly, or trusts the P-256 identity alone and checks the host name.

#include "tls_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  if (size == 0) return 0;
  TVxSecurityOptions options = fuzz::BaseOptions(TVxSSLConnectionEnd::ceClient, data[0]);
  options.CertificateHostName = "localhost";
  if (data[0] & 0x80) {
    options.TrustRemoteCertificate = true;
  } else {
    options.CACertificate = fuzz::Identity(0);
  }
  fuzz::Play(std::move(options), ByteView(data, size).subspan(1));
  return 0;
}
