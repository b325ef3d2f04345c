// A key file. Whatever a key that loads manages to sign must verify.
#include "security/keys/key.h"

#include "refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  constexpr TVxHashAlgorithm kHash = TVxHashAlgorithm::haSHA1;
  const TVxPaddingMode padding = size % 2 ? TVxPaddingMode::pmPKCS1 : TVxPaddingMode::pmPSS;
  const ByteView input(data, size);

  TVxKey key;
  AllowRefusal([&] { key.Load(input); });
  (void)key.VerifySign(input, input.last(std::min(size, (key.GetBitCount() + 7) / 8)), kHash,
                       padding);
  AllowRefusal([&] {
    TAZMIR_CHECK(key.VerifySign(input, key.Sign(input, kHash, padding), kHash, padding));
  });
  return 0;
}
