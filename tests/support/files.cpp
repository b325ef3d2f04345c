#include "support/files.h"

#include <cstdlib>
#include <filesystem>

#include "runtime/file_stream.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::test {

TempDir::TempDir() : path_(std::filesystem::temp_directory_path() / "tazmir-XXXXXX") {
  TAZMIR_CHECK(::mkdtemp(path_.data()) != nullptr);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const { return Format("%s/%s", path_, name); }

std::string TempDir::Write(std::string_view name, std::string_view content) const {
  TFileStream file(*this / name, TFileMode::fmCreate);
  file.WriteBuffer(AsBytes(content));
  return file.FileName();
}

std::string ReadFile(const std::string& path) {
  return std::string(AsText(TFileStream(path, TFileMode::fmOpenRead).ReadToEnd()));
}

std::string TestFile(std::string_view relative_path) {
  return Format("%s/%s", TAZMIR_TESTS_DIR, relative_path);
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    pieces.emplace_back(text.substr(0, text.find(separator)));
    text.remove_prefix(std::min(pieces.back().size() + 1, text.size()));
  }
  return pieces;
}

std::string Repeat(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

TBytes FromHex(std::string_view hex) {
  TBytes bytes;
  bool starts_byte = true;
  for (char c : hex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) continue;
    if (starts_byte) bytes.push_back(0);
    bytes.back() = static_cast<uint8_t>(bytes.back() << 4 | digit);
    starts_byte = !starts_byte;
  }
  TAZMIR_CHECK(starts_byte, "Odd number of hexadecimal digits");
  return bytes;
}

std::string ToHex(ByteView bytes) {
  std::string hex;
  for (uint8_t byte : bytes) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 0x0F];
  }
  return hex;
}

}  // namespace tazmir::test
