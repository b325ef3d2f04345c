/*
 * Checks the placeholder formatter and the exception classes that report its errors, including
 * copying an exception through its base class and raising it again.
 */
#include "runtime/format.h"

#include <gmock/gmock.h>

#include "runtime/exception.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::string_literals;

TEST(Format, FillsEachKindOfPlaceholder) {
  EXPECT_EQ(Format("%s=%d%%", "a", INT64_MIN), "a=-9223372036854775808%");
  // A negative value is written at the width of its own type, so a 16-bit -1 gives four digits,
  // not eight or sixteen.
  EXPECT_EQ(Format("%x %X %.8x %x", 255, 171u, 0xBEEF, int16_t{-1}), "FF AB 0000BEEF FFFF");
  EXPECT_EQ(Format("%.*f %f %.0f", 3, 2.5, -1e20, 9.9), "2.500 -100000000000000000000.00 10");
  // The precision of %s counts é as one although it takes two bytes in UTF-8. For %d it counts
  // digits without the sign.
  EXPECT_EQ(Format("[%4d|%-3s|%.3d|%.2s]", 7, 'x', -5, "aé"), "[   7|x  |-005|a]");
}

TEST(Format, NeverReadsAnArgumentAsAFormat) { EXPECT_EQ(Format("%s%s", "%d", "%"), "%d%"); }

TEST(Format, RefusesArgumentsThatDoNotMatch) {
  // With one text argument these are, in turn, a wrong type, a missing argument, an unknown letter
  // and an unfinished placeholder.
  for (const char* format : {"%d", "%s %s", "%q", "%"}) {
    EXPECT_THROW((void)Format(format, "text"), EConvertError) << format;
  }
}

TEST(Exception, KeepsClassAndMessageThroughACopy) {
  // Held through the base class, so Clone has to preserve the derived class. The message contains
  // a zero character, which a C string would cut short.
  const Exception& original = EConvertError("a\0b"s);
  const auto copy = original.Clone();
  EXPECT_EQ(copy->ClassName(), "EConvertError");
  EXPECT_RAISES(copy->Raise(), EConvertError, "a\0b"s);
}

TEST(Exception, FailedCheckNamesItsSource) {
  // The line number is matched by a pattern, so edits above do not break the test.
  EXPECT_THAT(test::MessageOf<EAssertionFailed>([] { TAZMIR_CHECK(1 > 2); }),
              testing::MatchesRegex(R"(Assertion failed \(format_test.cpp, line [0-9]+\))"));
}

}  // namespace
}  // namespace tazmir
