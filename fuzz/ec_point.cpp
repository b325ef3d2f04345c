// What a peer sends to a curve: the first byte picks the curve, and the rest is tried as a point
// and as a signature.
#include <algorithm>

#include "refusal.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/ec/weierstrass_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  if (size == 0) return 0;
  const TNamedCurve& curve = kNamedCurves[data[0] % kNamedCurveCount];
  const ByteView input(data + 1, size - 1);

  if (curve.name == TVxECName::x25519) {
    if (input.size() >= sizeof(Bytes32))
      (void)Ed25519Verify({}, input.subspan(sizeof(Bytes32)), LoadUnaligned<Bytes32>(input.data()));
    return 0;
  }
  const auto& engine = dynamic_cast<const TVxECCryptographyBI&>(NamedCurveEngine(curve.name));
  AllowRefusal([&] {
    TAZMIR_CHECK(std::ranges::equal(engine.EncodePoint(engine.DecodePoint(input)), input));
  });
  AllowRefusal([&] { (void)engine.Verify(input, input, engine.Domain().Base); });
  return 0;
}
