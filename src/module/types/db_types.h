#pragma once

#include <cstdint>
#include <span>

#include "module/py/object_type.h"

namespace tazmir {

// `dbtype`, the class of STRING, NUMBER and their kin: a named set of database type codes.
class TPythonDbTypesType final : public TPythonObjectType {
 public:
  TPythonDbTypesType();
};

// `name` must be a literal. Raises for a code that DBTypeInfos() lacks.
[[nodiscard]] PyRef MakeDbTypeObject(const char* name, std::span<const uint16_t> codes);

// Its dict from type code to type name.
[[nodiscard]] PyRef DbTypeValues(PyObject* db_type);

}  // namespace tazmir
