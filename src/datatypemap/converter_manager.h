#pragma once

#include <cstdint>
#include <string>

#include "datatypemap/converter_dictionary.h"

namespace tazmir {

// Knows which converter turns one data type into another, and as which data type a column is
// stored when a map rule applies to it.
//
// It starts with the standard converters; a provider derives from it and adds its own. Adding a
// registration twice raises EDataTypeMappingError. What a lookup returns lives as long as the
// manager. Lookups are safe across threads once nothing is added any more.
class TConverterManager {
 public:
  TConverterManager();
  virtual ~TConverterManager() = default;

  // The formats of map rules that name none.
  [[nodiscard]] virtual std::string GetDateFormat() const { return {}; }
  [[nodiscard]] virtual std::string GetTimeFormat() const { return {}; }
  [[nodiscard]] virtual std::string GetDateTimeFormat() const { return {}; }
  // Where the provider's database type codes begin.
  [[nodiscard]] virtual uint16_t GetTypeBase() const { return 0; }

  // Without a `data_type`, the column is stored as the field type. Of two registrations whose
  // ranges overlap, the first one wins.
  void AddFetchConverter(uint16_t db_type, TDataType field_type);
  void AddFetchConverter(uint16_t db_type, TDataType field_type, TDataType data_type,
                         TConvertProcedure get = nullptr, TConvertProcedure put = nullptr);
  void AddFetchConverter(uint16_t db_type, int32_t length_min, int32_t length_max,
                         int32_t scale_min, int32_t scale_max, TDataType field_type);
  void AddFetchConverter(const TFetchConverter& converter) { fetch_.Add(converter); }

  void AddOnDemandConverter(TDataType source, TDataType dest, TConvertProcedure get,
                            TConvertProcedure put, TCalcSizeFunc calc_length = nullptr,
                            TCalcSizeFunc calc_scale = nullptr) {
    on_demand_.Add({source, dest, get, put, calc_length, calc_scale});
  }
  void AddOnDemandConverterForSource(TDataType source, TDataType dest, TDataType new_source) {
    on_demand_.AddForSource(source, dest, new_source);
  }
  void AddOnDemandConverterForDest(TDataType source, TDataType dest, TDataType new_dest) {
    on_demand_.AddForDest(source, dest, new_dest);
  }
  void CloneOnDemandConverters(TDataType type, TDataType new_type) {
    on_demand_.Clone(type, new_type);
  }

  // Null when nothing matches.
  [[nodiscard]] const TFetchConverter* GetFetchConverter(uint16_t db_type, int32_t db_length,
                                                         int32_t db_scale,
                                                         TDataType field_type) const {
    return fetch_.GetConverter(db_type, db_length, db_scale, field_type);
  }
  [[nodiscard]] const TOnDemandConverter* GetOnDemandConverter(TDataType source,
                                                               TDataType dest) const {
    return on_demand_.GetConverter(source, dest);
  }

 private:
  TFetchConverterDictionary fetch_;
  TOnDemandConverterDictionary on_demand_;
};

}  // namespace tazmir
