// Every coder reads any text or refuses it, and reads back what it wrote.
#include <algorithm>

#include "foundation/errors.h"
#include "security/coders/binhex_coder.h"
#include "security/coders/quoted_printable.h"
#include "security/coders/uu_coder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  const ByteView input(data, size);
  TVxBase64Coder base64;
  TVxCoderMIME mime;
  TVxCoderUUE uue;
  TVxCoderXXE xxe;
  TVxBinHex4Coder binhex;
  TVxCoderQuotedPrintable quoted;
  binhex.FileName = "a";

  for (TVxCoder* coder :
       std::initializer_list<TVxCoder*>{&base64, &mime, &uue, &xxe, &binhex, &quoted}) {
    // This stands outside the try block, so a coder that refuses its own output ends the run
    // instead of passing for a refusal.
    TAZMIR_CHECK(std::ranges::equal(coder->Decode(coder->Encode(input)), input));
    // The raw input may be malformed for this coder, but InvalidDataException is the one accepted
    // way to say so. Anything else escapes.
    try {
      (void)coder->Decode(input);
    } catch (const InvalidDataException&) {
    }
  }
  (void)TVxCoderQuotedPrintableSpecial().Decode(input);
  return 0;
}
