#pragma once

#include <cstdint>

#include "module/py/object_type.h"

namespace tazmir {

class TCRFieldDesc;

// `description`: the seven things that the DB-API tells of a column, by index and by name. It
// slices, compares and hashes as the tuple of those seven values would.
class TPythonDescriptionType final : public TPythonObjectType {
 public:
  TPythonDescriptionType();
};

// It copies what it needs, and runs no Python code.
[[nodiscard]] PyRef DescribeField(const TCRFieldDesc& field);

[[nodiscard]] uint16_t DescribedTypeCode(PyObject* description);

}  // namespace tazmir
