// Wildcard masks, Base64 and Base32. The input is a mask, a line feed and a name.

#include <cstdlib>

#include "runtime/exception.h"
#include "runtime/stream.h"
#include "security/base/base32.h"
#include "security/base/base64.h"
#include "security/base/mask.h"
#include "security/base/stream_utils.h"

using namespace tazmir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  if (TBase32::Decode(TBase32::Encode(input)) != ToBytes(input)) std::abort();
  (void)TBase32::Decode(AsText(input));

  TMemoryStream stream(ToBytes(input));
  TMemoryStream decoded;
  TBase64::DecodeStream(stream, decoded);
  if (decoded.Bytes() != TBase64::DecodeBytes(AsText(input))) std::abort();

  std::string mask;
  stream.SetPosition(0);
  TStreamUtils::ReadLine(stream, mask);
  const TBytes name = stream.ReadToEnd();
  try {
    (void)MatchesMask(AsText(name), mask);
  } catch (const Exception&) {
    // A malformed mask.
  }
  return 0;
}
