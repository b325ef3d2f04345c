#include "security/base/base64.h"

#include <algorithm>
#include <iterator>

#include "runtime/stream.h"
#include "security/base/bit_packer.h"
#include "security/base/error.h"

namespace tazmir {
namespace {

using Alphabet = TDigitAlphabet<6>;
constexpr Alphabet kAlphabet(kBase64Digits);
constexpr Alphabet kUrlAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
constexpr char kPad = '=';

// A multiple of 3, so that only the last piece of a stream is padded.
constexpr size_t kPieceSize = 65535;

struct Decoded {
  size_t bytes = 0;
  size_t whole_group_bytes = 0;  // Where the last whole group ends in the output,
  size_t whole_group_chars = 0;  // and in the text.
  bool met_pad = false;
};

// `decoder` carries the bits of an unfinished byte from one call to the next.
Decoded Decode(std::string_view text, uint8_t* output, Alphabet::Decoder& decoder) {
  Decoded result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (const uint8_t value = kAlphabet.ValueOf(text[i]); value != Alphabet::kNoDigit) {
      decoder.Push(value, [&](uint8_t byte) { output[result.bytes++] = byte; });
      if (decoder.Aligned()) {
        result.whole_group_bytes = result.bytes;
        result.whole_group_chars = i + 1;
      }
    } else if (text[i] == kPad) {
      result.met_pad = true;
      break;
    }
  }
  return result;
}

void CheckDistinct(const TStream& input, const TStream& output) {
  if (&input == &output) {
    throw Exception(std::string(ErrorMessage(TVxErrorCode::seInvalidInputArgs)));
  }
}

// Fills `buffer` unless the stream ends first, and returns the part filled.
ByteView ReadPiece(TStream& input, ByteSpan buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const size_t count = input.Read(buffer.subspan(filled));
    if (count == 0) break;
    filled += count;
  }
  return buffer.first(filled);
}

}  // namespace

std::string TBase64::EncodeBytes(ByteView data) {
  std::string text(EncodedSize(data.size()), '\0');
  EncodeBlock(data, text);
  return text;
}

TBytes TBase64::DecodeBytes(std::string_view text) {
  TBytes data(MaxDecodedSize(text.size()));
  data.resize(DecodeBlock(text, data, /*last=*/true).written);
  return data;
}

size_t TBase64::EncodeBlock(ByteView data, std::span<char> output) {
  const size_t size = EncodedSize(data.size());
  TAZMIR_CHECK(output.size() >= size);
  std::fill(kAlphabet.Encode(data, output.data()), output.data() + size, kPad);
  return size;
}

TBase64::DecodedBlock TBase64::DecodeBlock(std::string_view text, ByteSpan output, bool last) {
  TAZMIR_CHECK(output.size() >= MaxDecodedSize(text.size()));
  Alphabet::Decoder decoder;
  const Decoded decoded = Decode(text, output.data(), decoder);
  const bool ended = last || decoded.met_pad;
  return {.written = ended ? decoded.bytes : decoded.whole_group_bytes,
          .left_over = text.size() - decoded.whole_group_chars,
          .ended = ended};
}

void TBase64::EncodeStream(TStream& input, TStream& output) {
  CheckDistinct(input, output);
  TBytes buffer(kPieceSize);
  for (ByteView piece; !(piece = ReadPiece(input, buffer)).empty();) {
    output.WriteBuffer(AsBytes(EncodeBytes(piece)));
  }
}

void TBase64::DecodeStream(TStream& input, TStream& output) {
  CheckDistinct(input, output);
  TBytes text(kPieceSize);
  TBytes data(kPieceSize);
  Alphabet::Decoder decoder;
  for (ByteView piece; !(piece = ReadPiece(input, text)).empty();) {
    const Decoded decoded = Decode(AsText(piece), data.data(), decoder);
    output.WriteBuffer(ByteView(data).first(decoded.bytes));
    if (decoded.met_pad) break;
  }
  output.SetSize(output.Position());
}

std::string Base64UrlEncode(ByteView data) {
  std::string text;
  text.reserve(TBase64::EncodedSize(data.size()));
  kUrlAlphabet.Encode(data, std::back_inserter(text));
  return text;
}

}  // namespace tazmir
