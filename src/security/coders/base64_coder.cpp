#include "security/coders/base64_coder.h"

#include <algorithm>
#include <iterator>

#include "foundation/errors.h"
#include "security/base/base64.h"

namespace tazmir {

void TVxCustomBase64Coder::SetCodingString(std::string_view alphabet, char pad) {
  if (alphabet.size() != 64 || std::ranges::any_of(alphabet, [](uint8_t c) { return c > 127; })) {
    throw ArgumentException("CodingStr");
  }
  digits_ = alphabet;
  alphabet_ = TDigitAlphabet<6>(digits_);
  pad_ = pad;
}

int TVxCustomBase64Coder::ValueOf(char c) const {
  const uint8_t value = alphabet_.ValueOf(c);
  return value == alphabet_.kNoDigit ? -1 : value;
}

void TVxCustomBase64Coder::AppendGroups(ByteView data, TBytes& output) const {
  const size_t start = output.size();
  output.resize(start + (data.size() + 2) / 3 * 4, static_cast<uint8_t>(pad_));
  alphabet_.Encode(data, output.begin() + start);
}

void TVxCustomBase64Coder::StartGroups() {
  decoder_ = {};
  padded_ = false;
}

void TVxCustomBase64Coder::TakeCharacter(char c, TBytes& output) {
  if (padded_) return;
  if (const int value = ValueOf(c); value >= 0) {
    decoder_.Push(static_cast<uint8_t>(value), [&](uint8_t byte) { output.push_back(byte); });
  } else {
    padded_ = c == pad_;
  }
}

void TVxCustomBase64Coder::Reset() { StartGroups(); }

size_t TVxCustomBase64Coder::EncodeBlock(ByteView input, TBytes& output, bool final) {
  const size_t used = final ? input.size() : input.size() / 3 * 3;
  AppendGroups(input.first(used), output);
  return used;
}

size_t TVxCustomBase64Coder::DecodeBlock(ByteView input, TBytes& output, bool) {
  for (const char c : AsText(input)) TakeCharacter(c, output);
  ended_ = padded_;
  return input.size();
}

TVxBase64Coder::TVxBase64Coder() : TVxCustomBase64Coder(kBase64Digits, '=') {}

void TVxCoderMIME::Reset() {
  TVxBase64Coder::Reset();
  line_empty_ = true;
  after_cr_ = false;
}

size_t TVxCoderMIME::EncodeBlock(ByteView input, TBytes& output, bool final) {
  return ForEachLineOf(57, input, final, [&](ByteView line) {
    AppendGroups(line, output);
    Append(output, AsBytes("\r\n"));
  });
}

size_t TVxCoderMIME::DecodeBlock(ByteView input, TBytes& output, bool) {
  for (const char c : AsText(input)) {
    if (std::exchange(after_cr_, c == '\r') && c == '\n') continue;
    if (c != '\r') {
      TakeCharacter(c, output);
      line_empty_ = false;
    } else if (std::exchange(line_empty_, true)) {
      ended_ = true;
      break;
    } else {
      StartGroups();
    }
  }
  return input.size();
}

}  // namespace tazmir
