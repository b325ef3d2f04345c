// A downloaded revocation list. Only loading it may raise, and no stranger's list is valid.
#include "security/keys/crl.h"

#include "refusal.h"
#include "security/keys/localhost_certificate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  static const TVxCertificatePtr certificate = LocalhostCertificate();
  std::optional<TVxCRL> crl;
  AllowRefusal([&] { crl.emplace(TBytes(data, data + size)); });
  if (!crl) return 0;

  TAZMIR_CHECK(!crl->IsValidFor(*certificate, *certificate, {}, NowUTC()));
  (void)crl->Lists(*certificate);
  return 0;
}
