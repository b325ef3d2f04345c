/*
 * Checks that copying an exception keeps its message, and keeps its class only if that is one of
 * five; a null pointer gives null.
 */
#include "foundation/errors.h"

#include <gtest/gtest.h>

namespace tazmir {
namespace {

TEST(CloneException, KeepsOnlyTheFiveKnownClasses) {
  struct DerivedError : JSONException {
    using JSONException::JSONException;
  };
  const auto class_of_copy = [](const Exception& error) {
    const auto copy = CloneException(&error);
    EXPECT_EQ(copy->Message(), "m");
    return copy->ClassName();
  };
  EXPECT_EQ(class_of_copy(ArgumentException("m")), "ArgumentException");
  EXPECT_EQ(class_of_copy(InvalidDataException("m")), "InvalidDataException");
  EXPECT_EQ(class_of_copy(InvalidOperationException("m")), "InvalidOperationException");
  EXPECT_EQ(class_of_copy(JSONException("m")), "JSONException");
  EXPECT_EQ(class_of_copy(OperationCanceledException("m")), "OperationCanceledException");
  EXPECT_EQ(class_of_copy(NotSupportedException("m")), "Exception");
  // The class must match exactly: a class derived from JSONException is not copied as its base but
  // as a plain Exception, just like an unlisted one.
  EXPECT_EQ(class_of_copy(DerivedError("m")), "Exception");
  EXPECT_EQ(CloneException(nullptr), nullptr);
}

}  // namespace
}  // namespace tazmir
