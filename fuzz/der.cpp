// The input as DER of any shape, as a distinguished name and as PEM.
#include "security/asn1/der.h"

#include <algorithm>

#include "refusal.h"
#include "security/asn1/distinguished_name.h"
#include "security/asn1/pem.h"

namespace {

using namespace tazmir;

// The reader is taken by value, so the caller's position stays on the element whatever happens
// here.
void ReadAsItsType(TDerReader element) {
  if (element.NextIs(DerTag::kObjectIdentifier)) {
    element.ReadObjectIdentifier();
  } else if (element.NextIs(DerTag::kInteger)) {
    element.ReadSmallInteger();
  } else if (element.NextIs(DerTag::kBitString)) {
    const TDerBitString bits = element.ReadBitString();
    (void)bits.Test(bits.bit_count - 1);
  } else if (element.NextIsTime()) {
    const TDateTime moment = element.ReadTime();
    // The text may differ from the input's, so the moments are compared and not the bytes.
    const TBytes written = DerTime(moment);
    TAZMIR_CHECK(TDerReader(written).ReadTime() == moment);
  }
}

// Goes down into sequences by recursion and treats every other element as a leaf.
void Walk(TDerReader reader) {
  while (!reader.AtEnd()) {
    if (reader.NextIs(DerTag::kSequence)) {
      Walk(reader.Enter());
    } else {
      // A leaf with bad content is refused on a copy of the reader, and ReadAny then steps over
      // it, so the walk goes on.
      AllowRefusal([&] { ReadAsItsType(reader); });
      const TDerElement element = reader.ReadAny();
      // DER has one encoding for each value, so writing the tag and content again must give the
      // same bytes.
      TAZMIR_CHECK(std::ranges::equal(DerEncode(element.tag, element.content), element.encoded));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  // Each reading has its own AllowRefusal, so a refusal in one does not keep the others from
  // running.
  AllowRefusal([&] { Walk(TDerReader(input)); });
  AllowRefusal([&] { (void)TVxDistinguishedName(input).DisplayText(); });

  TPemReader blocks(input);
  while (const auto block = blocks.Next()) AllowRefusal([&] { (void)block->Decode(); });
  const std::string armoured = PemEncode("DATA", input);
  TAZMIR_CHECK(std::ranges::equal(TPemReader(AsBytes(armoured)).Next()->Decode(), input));
  return 0;
}
