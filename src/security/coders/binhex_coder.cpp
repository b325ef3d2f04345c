#include "security/coders/binhex_coder.h"

#include <algorithm>
#include <utility>

#include "foundation/errors.h"
#include "foundation/text/encoding.h"

namespace tazmir {
namespace {

using namespace std::string_view_literals;

constexpr uint8_t kRunMarker = 0x90;

// The header after the name: a version, the file's type and creator, and flags; then the lengths of
// the two forks and a CRC.
constexpr std::string_view kFileInfo = "\0        \0\0"sv;
constexpr size_t kLengthsAndCRCSize = 2 * sizeof(uint32_t) + sizeof(uint16_t);

template <class T>
void AppendLittleEndian(TBytes& bytes, T value) {
  bytes.resize(bytes.size() + sizeof value);
  StoreLittleEndian(&bytes[bytes.size() - sizeof value], value);
}

}  // namespace

TVxBinHex4Coder::TVxBinHex4Coder()
    : TVxCustomBase64Coder(R"(!"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr)",
                           '=') {}

uint16_t TVxBinHex4Coder::ComputeCRC(ByteView data) {
  uint16_t crc = 0;
  for (const uint8_t byte : data) {
    for (int bit = 7; bit >= 0; --bit) {
      crc = static_cast<uint16_t>((crc << 1 | (byte >> bit & 1)) ^ (crc & 0x8000 ? 0x1021 : 0));
    }
  }
  return crc;
}

TBytes TVxBinHex4Coder::Pack(ByteView data) const {
  if (FileName.empty()) throw ArgumentException("FileName");
  TBytes name = Encoding::ANSI().GetBytes(FileName);
  name.resize(std::min<size_t>(name.size(), UINT8_MAX));

  TBytes escaped;
  for (const uint8_t byte : data) {
    escaped.push_back(byte);
    if (byte == kRunMarker) escaped.push_back(0);
  }
  if (!std::in_range<uint32_t>(escaped.size())) throw ERangeError();

  TBytes file;
  file.push_back(static_cast<uint8_t>(name.size()));
  Append(file, name);
  Append(file, AsBytes(kFileInfo));
  AppendLittleEndian(file, static_cast<uint32_t>(escaped.size()));
  AppendLittleEndian(file, uint32_t{0});
  AppendLittleEndian(file, ComputeCRC(file));
  Append(file, escaped);
  AppendLittleEndian(file, ComputeCRC(escaped));
  return file;
}

size_t TVxBinHex4Coder::EncodeBlock(ByteView input, TBytes& output, bool final) {
  if (!final) return 0;
  TBytes text = ToBytes(":");
  AppendGroups(Pack(input), text);
  text.push_back(':');

  Append(output, AsBytes("(This file must be converted with BinHex 4.0)\r\n"));
  ForEachLineOf(64, text, final, [&](ByteView line) {
    Append(output, line);
    Append(output, AsBytes("\r\n"));
  });
  return input.size();
}

size_t TVxBinHex4Coder::DecodeBlock(ByteView input, TBytes& output, bool final) {
  if (!final) return 0;
  const std::string_view text = AsText(input);
  const size_t start = text.find(':');
  if (start == std::string_view::npos) throw InvalidDataException("Missing a starting colon");
  const size_t end = text.find(':', start + 1);
  if (end == std::string_view::npos) throw InvalidDataException("Missing a terminating colon");

  TBytes file;
  for (const char c : text.substr(start + 1, end - start - 1)) TakeCharacter(c, file);
  if (!file.empty()) Unpack(file, output);
  return input.size();
}

void TVxBinHex4Coder::Unpack(ByteView file, TBytes& output) {
  const size_t lengths = 1 + file[0] + kFileInfo.size();
  if (file.size() < lengths + kLengthsAndCRCSize) RaiseIllegalCharacters();
  auto length = LoadLittleEndian<uint32_t>(&file[lengths]);
  if (length == 0) length = LoadLittleEndian<uint32_t>(&file[lengths + sizeof length]);
  ByteView data = file.subspan(lengths + kLengthsAndCRCSize);
  data = data.first(std::min<size_t>(length, data.size()));

  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] != kRunMarker || i + 1 == data.size()) {
      output.push_back(data[i]);
    } else if (const uint8_t count = data[++i]; count == 0) {
      output.push_back(kRunMarker);
    } else {
      if (output.empty()) RaiseIllegalCharacters();
      output.insert(output.end(), count - 1, uint8_t{output.back()});
    }
  }
}

}  // namespace tazmir
