// The three numberings of a column's type: the engine's TDbType, the type code that map rules and
// Python programs see, and the data type of a record's field.
#pragma once

#include <cstdint>

#include "engine/abi/codes.h"
#include "values/data_type.h"

namespace tazmir {

inline constexpr uint16_t kAdoNetTypeBase = 3000;

// Plain integers, because map rules hold the codes of any provider.
enum TAdoNetTypeCode : uint16_t {
  adoAnsiString = 3001,
  adoBinary = 3002,
  adoByte = 3003,
  adoBoolean = 3004,
  adoCurrency = 3005,
  adoDate = 3006,
  adoDateTime = 3007,
  adoDecimal = 3008,
  adoDouble = 3009,
  adoGuid = 3010,
  adoInt16 = 3011,
  adoInt32 = 3012,
  adoInt64 = 3013,
  adoObject = 3014,
  adoSByte = 3015,
  adoSingle = 3016,
  adoString = 3017,
  adoTime = 3018,
  adoUInt16 = 3019,
  adoUInt32 = 3020,
  adoUInt64 = 3021,
  adoVarNumeric = 3022,
  adoAnsiStringFixedLength = 3023,
  adoStringFixedLength = 3024,
  adoXml = 3025,
  adoDateTime2 = 3026,
  adoDateTimeOffset = 3027,
};

// Enters the codes in DBTypeInfos(), all but adoSingle. Only the first call does anything.
void RegisterAdoNetTypeNames();

// The ProviderType of a schema table, of which the low byte counts. -1 raises EAdoNetError.
[[nodiscard]] TDbType GetColumnDbType(int32_t provider_type);

// Raises EAdoNetError for a number that is no TDbType.
[[nodiscard]] TAdoNetTypeCode DbTypeToTypeCode(TDbType db_type);

// The length of a text or binary column that declares none.
inline constexpr int32_t kUnboundedLength = INT32_MAX;

// The size of a text or binary column, the precision of a number, and 0 for the rest.
[[nodiscard]] int32_t GetColumnLength(TDbType db_type, int32_t column_size, int32_t precision);

// The data type that is closest to a code. Raises for adoObject, adoVarNumeric and unknown codes.
[[nodiscard]] TDataType GetDataType(uint16_t code);

[[noreturn]] void RaiseUnsupportedDataType();

}  // namespace tazmir
