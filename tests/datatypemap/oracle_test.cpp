/*
 * Has a Python script work out conversion cases, one run for each family of types, and puts the
 * C++ conversions through the same cases. Its output is split at whitespace into seven fields a
 * case, so neither text may be empty or hold a blank.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "datatypemap/cases.h"
#include "support/files.h"
#include "support/process.h"

namespace tazmir::test {
namespace {

class PythonOracle : public testing::TestWithParam<std::string> {};

TEST_P(PythonOracle, Agrees) {
  std::istringstream lines(
      RunProgram({kSystemPython, TestFile("datatypemap/oracle.py"), GetParam()}));
  uint16_t from, to;
  std::string source, expected;
  int status, room, scale;
  size_t count = 0;
  for (; lines >> from >> source >> to >> expected >> status >> room >> scale; ++count) {
    Check({{TDataType{from}, source},
           {TDataType{to}, expected},
           static_cast<TConvertStatus>(status),
           {.room = room, .scale = scale, .source_scale = scale}});
  }
  // A field that does not parse also ends the loop, but normally leaves text unread behind it.
  EXPECT_TRUE(lines.eof());
  EXPECT_GE(count, 80u);
}

INSTANTIATE_TEST_SUITE_P(Family, PythonOracle,
                         testing::Values("integers", "floats", "decimals", "readings", "dates",
                                         "texts", "guids"),
                         [](const auto& family) { return family.param; });

}  // namespace
}  // namespace tazmir::test
