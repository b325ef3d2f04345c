/*
 * Checks file-name style masks with *, ? and character sets. Random masks are compared with
 * Python's fnmatch where the two agree, and separate tests cover the rules that differ, zero
 * bytes, running time and the position named in errors.
 */
#include "security/base/mask.h"

#include <gtest/gtest.h>

#include "random_data.h"
#include "runtime/format.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::string_view_literals;

TEST(Mask, AgreesWithFnmatch) {
  // The star is listed twice to make it more frequent. Only lower-case letters are used, because
  // fnmatchcase minds the case and MatchesMask does not.
  constexpr std::string_view kItems[] = {"a", "b", ".", "*", "*", "?", "[ab]", "[!a]", "[b-c]"};
  test::RandomData random;
  std::vector<std::pair<std::string, std::string>> cases;
  std::string input;
  while (cases.size() < 3000) {
    std::string mask;
    for (size_t n = random.UpTo(5); n > 0; --n) mask += kItems[random.UpTo(std::size(kItems) - 1)];
    // After a star, ? may match nothing here, while fnmatch demands a character for it, so such
    // masks cannot be compared.
    if (mask.find("*?") != std::string::npos) continue;
    cases.emplace_back(random.Text(random.UpTo(6), "abc."), mask);
    // Neither names nor masks can contain a comma or a line break, so the script can split each
    // line safely.
    input += cases.back().first + ',' + mask + '\n';
  }
  const auto expected = test::Split(test::RunPython(R"(
import fnmatch, sys
for line in sys.stdin:
    print(fnmatch.fnmatchcase(*line.rstrip("\n").split(",")))
)",
                                                    input));
  // The loop takes the answers by index, so their number must be right first.
  ASSERT_EQ(expected.size(), cases.size());
  for (size_t i = 0; const auto& [name, mask] : cases) {
    ASSERT_EQ(MatchesMask(name, mask), expected[i++] == "True") << name << " against " << mask;
  }
}

TEST(Mask, RulesOfItsOwn) {
  EXPECT_TRUE(MatchesMask("WwW", "w[u-x][!A]"));
  EXPECT_FALSE(MatchesMask("a", "[!A]"));
  // Both question marks follow a star and so match nothing.
  EXPECT_TRUE(MatchesMask("a", "a*??"));
  // The first ] ends the range that starts at A, and the second closes the set. The backslash (5c)
  // lies between A (41) and ] (5d).
  EXPECT_TRUE(MatchesMask("\\", "[A-]]"));
  EXPECT_TRUE(MatchesMask("b", "[c-a-e]"));
  EXPECT_FALSE(MatchesMask("", "[!a]"));
}

TEST(Mask, ZeroByteIsAnOrdinaryCharacter) {
  // The sv suffix keeps the characters after the zero byte, where a plain literal would end.
  EXPECT_FALSE(MatchesMask("bank", "bank\0evil"sv));
  EXPECT_FALSE(MatchesMask("bank\0evil"sv, "bank"));
  EXPECT_TRUE(MatchesMask("a\0b"sv, "a?b"));
}

TEST(Mask, HostileMaskTakesNoExponentialTime) {
  // The mask must end on a character other than the dot, but the name ends on one. Trying each way
  // to share out 200 letters among 30 stars would practically never finish.
  EXPECT_FALSE(MatchesMask(std::string(200, 'a') + '.', test::Repeat("*[!.]", 30)));
}

TEST(Mask, MalformedOneNamesThePosition) {
  // Positions count from 1. In [a-] the bracket is taken as the end of the range, so the missing
  // close is noticed at 5, just past the mask. Thirty stars are allowed; the 31st stands at 61 and
  // the error names the place after it, 62.
  const std::pair<std::string, int> cases[] = {{"[", 2},
                                               {"[-a]", 2},
                                               {"[]", 2},
                                               {"[!]", 3},
                                               {"x[a-", 4},
                                               {"[a-]", 5},
                                               {"[ab", 4},
                                               {test::Repeat("*a", 31), 62},
                                               {test::Repeat("*a", 30) + '*', 62}};
  for (const auto& [mask, position] : cases) {
    EXPECT_RAISES(TVxMask{mask}, Exception,
                  Format("'%s' is an invalid mask at (%d)", mask, position));
  }
}

}  // namespace
}  // namespace tazmir
