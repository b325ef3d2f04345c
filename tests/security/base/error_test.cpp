/*
 * Checks the library's error class and the copying of exceptions. An error carries a code, and its
 * message comes from that code or from a given text; placeholders are filled only on request.
 * Copying keeps the class only for an exact match and otherwise falls back to a plain Exception
 * with the same message.
 */
#include "security/base/error.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/errors.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;

// Pins the numbers of these codes, so that inserting or moving an enumerator breaks the build.
static_assert(ToUnderlying(seSocketNotConnected) == 100);
static_assert(ToUnderlying(seErrorRequestingSubject) == 200);
static_assert(ToUnderlying(sePropertyNotDefined) == 301);

TEST(VxError, OnlyCreateFmtCodeFillsPlaceholders) {
  EXPECT_EQ(EVxError(seBadKeyData).Message(), "Could not import key from the data: %s");
  const EVxError filled = EVxError::CreateFmtCode(seFailureAlert, 40);
  EXPECT_EQ(filled.Message(), "The other side has sent a failure alert: [40]");
  EXPECT_EQ(filled.ErrorCode(), seFailureAlert);
  EXPECT_EQ(EVxError::CreateFmtCode("%s/%d", {"a", 1}, seWrongPort).Message(), "a/1");
  // A message without a code counts as an internal error.
  EXPECT_EQ(EVxError("x").ErrorCode(), seInternalError);
}

// Derives from a class that can be copied, to show that a subclass does not count as that class.
class EAlert : public Throwable<EAlert, EVxError> {
 public:
  using Throwable::Throwable;
};

TEST(CloneLibraryException, GoesByExactClass) {
  const auto copy = CloneLibraryException(EVxError(seNotEnoughData));
  EXPECT_EQ(CheckedCast<EVxError>(*copy).ErrorCode(), seNotEnoughData);
  EXPECT_THROW(CloneLibraryException(JSONException("x"))->Raise(), JSONException);

  // The subclass, the runtime's own exception and the standard one lose their class but keep the
  // message.
  for (const auto& plain : {CloneLibraryException(EAlert("x", seFailureAlert)),
                            CloneLibraryException(EConvertError("x")),
                            CloneLibraryException(std::runtime_error("x"))}) {
    EXPECT_EQ(plain->ClassName(), "Exception");
    EXPECT_EQ(plain->Message(), "x");
  }
  EXPECT_EQ(CloneLibraryException(nullptr), nullptr);
}

}  // namespace
}  // namespace tazmir
