/*
 * Fills a new manager with the standard converters and expands the short forms of a fetch
 * registration into full records.
 */
#include "datatypemap/converter_manager.h"

#include "datatypemap/standard_converters.h"

namespace tazmir {

// These capacities give 512 and 2048 slots, so the on-demand table takes 1024 registrations before
// it has to be rebuilt.
TConverterManager::TConverterManager() : fetch_(256), on_demand_(1024) {
  AddStandardConverters(on_demand_);
}

void TConverterManager::AddFetchConverter(uint16_t db_type, TDataType field_type) {
  AddFetchConverter(db_type, field_type, field_type);
}

void TConverterManager::AddFetchConverter(uint16_t db_type, TDataType field_type,
                                          TDataType data_type, TConvertProcedure get,
                                          TConvertProcedure put) {
  // The ranges are not named, so they keep kAnySize.
  fetch_.Add({.DBType = db_type,
              .FieldType = field_type,
              .DataType = data_type,
              .GetDataConverter = get,
              .PutDataConverter = put});
}

void TConverterManager::AddFetchConverter(uint16_t db_type, int32_t length_min, int32_t length_max,
                                          int32_t scale_min, int32_t scale_max,
                                          TDataType field_type) {
  // The values follow the order of the fields in TFetchConverter. The field type comes twice
  // because it is also the stored type, and both converters stay null.
  fetch_.Add({db_type, length_min, length_max, scale_min, scale_max, field_type, field_type});
}

}  // namespace tazmir
