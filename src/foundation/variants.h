// Variant arrays with their errors, and the variant rules of the data-access layer.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/variant.h"

namespace tazmir {

// An operation on a variant array failed with an OLE status code.
class ESafeArrayError : public Throwable<ESafeArrayError> {
 public:
  // Without a message, one is made from the code.
  explicit ESafeArrayError(int32_t error_code, std::string message = {});

  [[nodiscard]] int32_t ErrorCode() const { return error_code_; }

 private:
  int32_t error_code_;
};

class ESafeArrayCreateError : public Throwable<ESafeArrayCreateError, ESafeArrayError> {
 public:
  using Throwable::Throwable;
};

class ESafeArrayBoundsError : public Throwable<ESafeArrayBoundsError, ESafeArrayError> {
 public:
  using Throwable::Throwable;
};

class ESafeArrayLockedError : public Throwable<ESafeArrayLockedError, ESafeArrayError> {
 public:
  using Throwable::Throwable;
};

[[noreturn]] void RaiseSafeArrayError(int32_t status);

// A negative status is a failure.
inline void CheckSafeArrayResult(int32_t status) {
  if (status < 0) RaiseSafeArrayError(status);
}

// An array of high - low + 1 zeros of that kind, which may be none. It is indexed from 0 whatever
// `low` is: a TBytes for varByte, else a TVariantArray.
[[nodiscard]] Variant CreateVarArray(int32_t low, int32_t high, TVarType element_type);

// Equality of field values. Null equals only Null, the empty text only itself, and an array or an
// object only one like it. Other values compare as in CompareVariants, which may raise.
[[nodiscard]] bool VarEqual(const Variant& a, const Variant& b);

// For the kinds that are numbers; any other raises EConvertError.
[[nodiscard]] TBcd VariantToBcd(const Variant& value);

}  // namespace tazmir
