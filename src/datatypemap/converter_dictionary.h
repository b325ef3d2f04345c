// The registrations of a converter manager, and the hash tables that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "datatypemap/convert_info.h"
#include "datatypemap/db_type_info.h"
#include "datatypemap/size_converters.h"
#include "values/data_type.h"

namespace tazmir {

// Presents a value stored as SourceType as a DestType.
struct TOnDemandConverter {
  TDataType SourceType{};
  TDataType DestType{};
  TConvertProcedure GetDataConverter = nullptr;  // From SourceType to DestType.
  TConvertProcedure PutDataConverter = nullptr;  // And back.
  TCalcSizeFunc CalcLength = nullptr;            // Null where the stored size says nothing.
  TCalcSizeFunc CalcScale = nullptr;
};

// Says that a column for which a map rule asks FieldType is stored as DataType.
struct TFetchConverter {
  uint16_t DBType = 0;
  int32_t DBLengthMin = kAnySize;
  int32_t DBLengthMax = kAnySize;
  int32_t DBScaleMin = kAnySize;
  int32_t DBScaleMax = kAnySize;
  TDataType FieldType{};
  TDataType DataType{};
  TConvertProcedure GetDataConverter = nullptr;
  TConvertProcedure PutDataConverter = nullptr;
};

// An open-addressing table that is never more than half full. A registration keeps its address
// until Clear(), and those of one key are met in the order of their addition.
template <class Converter>
class TConverterDictionary {
 public:
  // Makes room for about `capacity` registrations.
  explicit TConverterDictionary(int capacity = 0) { SetCapacity(capacity); }

  // Raises EDataTypeMappingError for a duplicate.
  void Add(const Converter& converter);
  void Clear();

  [[nodiscard]] size_t Count() const { return converters_.size(); }
  // The number of slots: 0 or a power of two.
  [[nodiscard]] size_t Capacity() const { return slots_.size(); }
  // Raises EDataTypeMappingError for a capacity below Count().
  void SetCapacity(int capacity);

 protected:
  template <class Predicate>
  const Converter* Find(uint32_t hash_code, Predicate matches) const;

  std::vector<std::unique_ptr<const Converter>> converters_;  // In the order of addition.

 private:
  struct Slot {
    uint32_t hash_code = 0;
    const Converter* converter = nullptr;
  };

  void Resize(size_t slot_count);
  void Place(const Converter& converter);

  std::vector<Slot> slots_;
};

class TFetchConverterDictionary : public TConverterDictionary<TFetchConverter> {
 public:
  using TConverterDictionary::TConverterDictionary;

  // The first registration that covers the column, or null.
  [[nodiscard]] const TFetchConverter* GetConverter(uint16_t db_type, int32_t db_length,
                                                    int32_t db_scale, TDataType field_type) const;
};

class TOnDemandConverterDictionary : public TConverterDictionary<TOnDemandConverter> {
 public:
  using TConverterDictionary::TConverterDictionary;

  // Null for a pair that is not registered.
  [[nodiscard]] const TOnDemandConverter* GetConverter(TDataType source, TDataType dest) const;

  // Register a pair's converters for another source or destination too, if the pair has any.
  void AddForSource(TDataType source, TDataType dest, TDataType new_source);
  void AddForDest(TDataType source, TDataType dest, TDataType new_dest);
  // Gives `new_type` a copy of every registration from or to `type`.
  void Clone(TDataType type, TDataType new_type);
};

}  // namespace tazmir
