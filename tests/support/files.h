#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"

namespace tazmir::test {

// A new folder that is removed, with all it holds, when the test is done.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] std::string operator/(std::string_view name) const;

  // Makes a file in the folder and returns its path.
  std::string Write(std::string_view name, std::string_view content) const;

 private:
  std::string path_;
};

[[nodiscard]] std::string ReadFile(const std::string& path);

// The path of a file of the source tree, given from tests/.
[[nodiscard]] std::string TestFile(std::string_view relative_path);

// The pieces between separators. A separator at the very end closes the last piece.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator = '\n');

// `text` written `count` times.
[[nodiscard]] std::string Repeat(std::string_view text, int count);

// For test vectors. Reading skips everything but digits; writing gives lower case.
[[nodiscard]] TBytes FromHex(std::string_view hex);
[[nodiscard]] std::string ToHex(ByteView bytes);

}  // namespace tazmir::test
