#pragma once

#include "module/cursor/cursor.h"
#include "module/py/object_type.h"

namespace tazmir {

// `cursor`. An instance keeps its connection object alive, and never the other way round.
class TPythonCursorType final : public TPythonObjectType {
 public:
  TPythonCursorType();

  // Set before there is an instance.
  TClassOf<TPythonCursor> ObjectClass = nullptr;
};

}  // namespace tazmir
