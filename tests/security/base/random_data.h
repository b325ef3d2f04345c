#pragma once

#include <random>
#include <string>
#include <string_view>

namespace tazmir::test {

// The same choices in every run.
class RandomData {
 public:
  // From 0 to `limit`, both included.
  size_t UpTo(size_t limit) { return engine_() % (limit + 1); }

  std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(engine_());
    return bytes;
  }

  std::string Text(size_t size, std::string_view alphabet) {
    std::string text(size, '\0');
    for (char& c : text) c = alphabet[UpTo(alphabet.size() - 1)];
    return text;
  }

 private:
  std::minstd_rand engine_;
};

}  // namespace tazmir::test
