#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "security/base/error.h"

namespace tazmir::test {

// The code of the EVxError that `action` raises, if it does.
template <class Action>
std::optional<TVxErrorCode> ErrorCodeOf(Action action) {
  try {
    action();
  } catch (const EVxError& error) {
    return error.ErrorCode();
  }
  return std::nullopt;
}

}  // namespace tazmir::test

// EXPECT_VX_ERROR(value.Divide(0), TVxErrorCode::seInvalidInputArgs);
#define EXPECT_VX_ERROR(expression, code) \
  EXPECT_EQ(::tazmir::test::ErrorCodeOf([&] { (void)(expression); }), code)
