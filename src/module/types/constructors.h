#pragma once

#include <vector>

#include "module/py/python.h"

namespace tazmir {

// The DB-API's functions that make values: Date, Time, Timestamp, their FromTicks forms and Binary.
[[nodiscard]] std::vector<PyMethodDef> ValueConstructors();

}  // namespace tazmir
