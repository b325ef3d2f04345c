#pragma once

#include "module/py/object_type.h"
#include "runtime/bytes.h"

namespace tazmir {

// `binary`: bytes that are bound, and fetched, as a large object.
class TPythonBinaryType final : public TPythonObjectType {
 public:
  TPythonBinaryType();
};

[[nodiscard]] PyRef BytesToBinary(ByteView bytes);

// Valid until Python code runs, which may give the object another value.
[[nodiscard]] ByteView BinaryData(PyObject* binary);

}  // namespace tazmir
