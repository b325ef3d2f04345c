#include "security/base/persistent.h"

#include "runtime/class_name.h"
#include "security/base/error.h"

namespace tazmir {

void TVxPersistent::AssignError(const TVxPersistent* source) const {
  throw EVxError::CreateFmtCode(TVxErrorCode::seAssignError,
                                source ? ClassNameOf(typeid(*source)) : "nil",
                                ClassNameOf(typeid(*this)));
}

void RaiseWrongItemClass(const std::type_info& expected, const TVxPersistent* item) {
  if (!item) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  throw EVxError::CreateFmtCode(TVxErrorCode::seInvalidObjectClass, ClassNameOf(expected),
                                ClassNameOf(typeid(*item)));
}

}  // namespace tazmir
