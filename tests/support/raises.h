#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"

namespace tazmir::test {

// The message of the `Error` that `action` raises. Anything else fails the test.
template <class Error = Exception, class Action>
std::string MessageOf(Action action) {
  try {
    action();
  } catch (const Error& error) {
    return error.Message();
  }
  ADD_FAILURE() << "nothing was raised";
  return "(nothing was raised)";
}

}  // namespace tazmir::test

// EXPECT_RAISES(StrToInt("x"), EConvertError, "\"x\" is an invalid integer");
#define EXPECT_RAISES(expression, Error, message) \
  EXPECT_EQ(::tazmir::test::MessageOf<Error>([&] { (void)(expression); }), message)
