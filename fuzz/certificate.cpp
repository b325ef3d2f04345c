// A certificate that a peer sent, checked as its own issuer. Only loading it may raise.
#include "refusal.h"
#include "security/keys/certificate_chain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  const auto certificate = std::make_shared<TVxCertificate>();
  AllowRefusal([&] { certificate->Load({data, size}); });
  if (!certificate->GetReady()) return 0;

  const TVxCertificateArray chain = {certificate, certificate};
  const TVxCertificateStatusSet status = TVxCertificateChain::GetChainStatus(
      [](auto&&...) { return TVxCRLPtr(); }, chain, kOidServerAuth);
  TAZMIR_CHECK(status.Contains(TVxCertificateStatus::csUntrustedRoot) !=
               certificate->GetSelfSigned());
  return 0;
}
