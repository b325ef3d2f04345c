#pragma once

#include "dataaccess/record/stored_value.h"
#include "module/py/python.h"

namespace tazmir {

// Makes the Python object of a value that is not null. Unless it fails, it runs no Python code, and
// makes nothing that the garbage collector tracks.
using TFieldValueToPython = PyRef (*)(const TStoredValue& value);

// The function for values of that type. Where Python has no form for them, it raises or gives None.
[[nodiscard]] TFieldValueToPython FieldValueToPython(TDataType type);

}  // namespace tazmir
