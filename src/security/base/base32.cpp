#include "security/base/base32.h"

#include "security/base/bit_packer.h"

namespace tazmir {
namespace {

using Alphabet = TDigitAlphabet<5>;
constexpr Alphabet kAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
constexpr char kPad = '=';

}  // namespace

std::string TBase32::Encode(ByteView data) {
  std::string text((data.size() + 4) / 5 * 8, kPad);
  kAlphabet.Encode(data, text.data());
  return text;
}

TBytes TBase32::Decode(std::string_view text) {
  TBytes data;
  data.reserve(text.size() * 5 / 8);
  Alphabet::Decoder decoder;
  for (const char c : text.substr(0, text.find(kPad))) {
    if (const uint8_t value = kAlphabet.ValueOf(c); value != Alphabet::kNoDigit) {
      decoder.Push(value, [&](uint8_t byte) { data.push_back(byte); });
    }
  }
  return data;
}

}  // namespace tazmir
