#pragma once

#include "dataaccess/provider/property_ids.h"

namespace tazmir {

// The properties that an engine connection adds to TPropId.
enum TAdoNetPropId : int {
  prCacheMetadata = 99,
  prUTCDates = 100,
  prProviderAssembly = 2001,
  prDbConnectionClass = 2002,
  prExtraParams = 2003,
};

// How long the engine may keep what it knows of the service's tables.
enum class TCacheMetadata { cmFalse, cmHour, cmDay, cmMonth, cmTrue };

}  // namespace tazmir
