/*
 * Checks that PEM blocks are found within surrounding text and written with the right line length.
 * Damaged framing makes the reader pass over a block silently, while bad content inside a whole
 * block is an error.
 */
#include "security/asn1/pem.h"

#include <gtest/gtest.h>

#include "support/security_errors.h"

namespace tazmir {
namespace {

// Each block as "label=content;".
std::string BlocksOf(std::string_view text) {
  std::string blocks;
  TPemReader reader(AsBytes(text));
  while (const auto block = reader.Next())
    blocks += Format("%s=%s;", block->label, AsText(block->Decode()));
  return blocks;
}

TEST(Pem, FindsTheWholeBlocksOfAText) {
  // A line break may split a Base64 group, and the dashes that close one block may touch those
  // that open the next. A block without its own end line is dropped, and the search goes on to a
  // later block.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"text\r\n-----BEGIN A B-----\r\nb2\r\n5l\r\n-----END A B-----\r\nmore", "A B=one;"},
      {"-----BEGIN A-----\ndHc=\n-----END A----------BEGIN B-----\n-----END B-----", "A=tw;B=;"},
      {"-----BEGIN A-----\nb25l\n-----BEGIN B-----\ndHdv\n-----END B-----", "B=two;"},
      {"-----BEGIN A\n-----BEGIN B-----\ndHdv\n-----END B-----", "B=two;"},
      {"-----BEGIN A-----\nb25l\n-----END AB-----", ""},
      {"-----BEGIN A-----\nb25l", ""},
      {"-----BEGIN ", ""},
  };
  for (const auto& [text, blocks] : cases) EXPECT_EQ(BlocksOf(text), blocks) << text;
  // Block content is stricter than TBase64::DecodeBytes, which skips characters outside its
  // alphabet.
  EXPECT_VX_ERROR(BlocksOf("-----BEGIN A-----\nb2?5l\n-----END A-----"),
                  TVxErrorCode::seWrongDataFormat);
}

TEST(Pem, WritesLinesOf64Characters) {
  // 48 zero bytes fill one line of 64 characters, and the 49th goes on a second line as AA==.
  EXPECT_EQ(PemEncode("A", TBytes(49)),
            "-----BEGIN A-----\n" + std::string(64, 'A') + "\nAA==\n-----END A-----\n");
}

}  // namespace
}  // namespace tazmir
