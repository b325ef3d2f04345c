// The published test vectors that python3-cryptography-vectors installs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"

namespace tazmir::test {

// The path of a file of that package, such as "asymmetric/Ed25519/sign.input".
[[nodiscard]] std::string VectorPath(std::string_view relative_path);

// A run of "NAME = value" lines. Names are compared without regard to case.
class TestVector {
 public:
  [[nodiscard]] bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // These raise for a missing field. Bytes are written in hexadecimal or as a text in quotes.
  [[nodiscard]] std::string_view Text(std::string_view name) const;
  [[nodiscard]] TBytes Bytes(std::string_view name) const;
  [[nodiscard]] size_t Number(std::string_view name) const;

  // The last line in square brackets before the vector, without them.
  std::string_view section;

  struct Field {
    std::string_view name;
    std::string_view value;  // Empty for a line without "=", such as "FAIL".
  };
  std::vector<Field> fields;

 private:
  [[nodiscard]] const Field* Find(std::string_view name) const;
};

// Calls `check` with every vector of the files that `pattern` matches, such as "HMAC/rfc-2202-*".
// Stops after the first vector that fails. It is a failure when there is none.
void ForEachVector(std::string_view pattern, const std::function<void(const TestVector&)>& check);

}  // namespace tazmir::test
