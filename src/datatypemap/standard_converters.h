#pragma once

#include "datatypemap/converter_dictionary.h"

namespace tazmir {

// Registers every pair of convert/matrix.h.
void AddStandardConverters(TOnDemandConverterDictionary& dictionary);

}  // namespace tazmir
