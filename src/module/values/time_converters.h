#pragma once

#include <cstdint>

#include "datatypemap/converter_manager.h"

namespace tazmir {

// The stored form of dtPythonTime. That of dtPythonTimeStamp is a TSQLTimeStamp.
struct TPythonTime {
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  uint16_t Unused = 0;
  uint32_t Fractions = 0;  // Microseconds.
};
static_assert(sizeof(TPythonTime) == GetBufferSize(dtPythonTime, 0));

struct TPythonConverterManager {
  // Adds the converters between the module's two time types and text, unless they are there.
  static void RegisterConverters(TConverterManager& manager);
};

}  // namespace tazmir
