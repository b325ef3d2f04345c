/*
 * Reads files of test vectors and passes each vector to a check. ForEachVector gathers fields line
 * by line and calls the check at the blank line that ends them, and TestVector finds fields by
 * name and converts their text. Names, values and the section are views into the file's content,
 * so they must not be kept after the check returns.
 */
#include "support/vectors.h"

#include <glob.h>
#include <gtest/gtest.h>

#include <utility>

#include "runtime/exception.h"
#include "runtime/text.h"
#include "support/files.h"

namespace tazmir::test {
namespace {

constexpr std::string_view kFolder = "/usr/lib/python3/dist-packages/cryptography_vectors/";

// A pattern without a match gives an empty list, which ForEachVector reports as a failure.
// GLOB_BRACE allows alternatives such as "{a,b}".
std::vector<std::string> MatchingFiles(std::string_view pattern) {
  glob_t matches = {};
  ::glob(VectorPath(pattern).c_str(), GLOB_BRACE, nullptr, &matches);
  std::vector<std::string> paths(matches.gl_pathv, matches.gl_pathv + matches.gl_pathc);
  ::globfree(&matches);
  return paths;
}

// Removes what comes before `separator`, and the separator, from `text` and returns it trimmed.
std::string_view TakeUntil(std::string_view& text, char separator) {
  // For '=', "KEY = 0b" returns "KEY" and leaves " 0b". Without a separator the whole text is
  // returned, and min keeps the removal within the text.
  const std::string_view front = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(front.size() + 1, text.size()));
  return Trim(front);
}

}  // namespace

std::string VectorPath(std::string_view relative_path) {
  return std::string(kFolder).append(relative_path);
}

const TestVector::Field* TestVector::Find(std::string_view name) const {
  for (const Field& field : fields) {
    if (SameText(field.name, name)) return &field;
  }
  return nullptr;
}

std::string_view TestVector::Text(std::string_view name) const {
  if (const Field* field = Find(name)) return field->value;
  throw Exception("The vector has no field " + std::string(name));
}

TBytes TestVector::Bytes(std::string_view name) const {
  const std::string_view text = Text(name);
  return text.starts_with('"') ? ToBytes(text.substr(1, text.size() - 2)) : FromHex(text);
}

size_t TestVector::Number(std::string_view name) const {
  return std::stoul(std::string(Text(name)));
}

void ForEachVector(std::string_view pattern, const std::function<void(const TestVector&)>& check) {
  size_t count = 0;
  for (const std::string& path : MatchingFiles(pattern)) {
    // The added line feeds end the last line and supply a blank one, so a vector at the very end
    // of the file is checked too.
    const std::string content = ReadFile(path) + "\n\n";
    TestVector vector;
    // Counts from 0, so at the blank line it equals the usual number of the line before it.
    int line_number = 0;
    for (std::string_view rest = content; !rest.empty(); ++line_number) {
      std::string_view line = TakeUntil(rest, '\n');
      if (line.starts_with('[')) {
        vector.section = line.substr(1, line.size() - 2);
      } else if (!line.empty() && !line.starts_with('#')) {
        const std::string_view name = TakeUntil(line, '=');
        vector.fields.push_back({name, Trim(line)});
      } else if (line.empty() && !vector.fields.empty()) {
        const testing::ScopedTrace trace(path.c_str(), line_number, "the vector that ends here");
        check(vector);
        if (testing::Test::HasFailure()) return;
        // Only the fields are cleared; the section holds for the following vectors until another
        // line in brackets.
        vector.fields.clear();
        ++count;
      }
    }
  }
  EXPECT_GT(count, 0u) << "no vectors in " << kFolder << pattern;
}

}  // namespace tazmir::test
