#pragma once

#include "runtime/exception.h"

namespace tazmir {

class EDataTypeMappingError : public Throwable<EDataTypeMappingError> {
 public:
  explicit EDataTypeMappingError(std::string message = "Unexpected data type mapping error")
      : Throwable(std::move(message)) {}
};

class EInvalidMapRuleExpression
    : public Throwable<EInvalidMapRuleExpression, EDataTypeMappingError> {
 public:
  using Throwable::Throwable;
};

class EUnsupportedDataTypeMapping
    : public Throwable<EUnsupportedDataTypeMapping, EDataTypeMappingError> {
 public:
  using Throwable::Throwable;
};

// A map rule names an unknown database type, or a range that its type does not have.
class EInvalidDBTypeMapping : public Throwable<EInvalidDBTypeMapping, EDataTypeMappingError> {
 public:
  using Throwable::Throwable;
};

class EInvalidFieldTypeMapping : public Throwable<EInvalidFieldTypeMapping, EDataTypeMappingError> {
 public:
  using Throwable::Throwable;
};

// A field's value does not survive the conversion that its map rule asks for.
class EDataMappingError : public Throwable<EDataMappingError, EDataTypeMappingError> {
 public:
  using Throwable::Throwable;
};

}  // namespace tazmir
