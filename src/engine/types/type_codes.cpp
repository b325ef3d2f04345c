/*
 * Translates a column's type between the engine's number, the type code and the data type by
 * searching one table, kTypes. A ProviderType first goes through GetColumnDbType; its result leads
 * to a type code or a length, and the code leads to a data type. The same rows supply the names
 * that RegisterAdoNetTypeNames enters for map rules. GetColumnDbType lets a number without a row
 * through, and the later lookup raises.
 */
#include "engine/types/type_codes.h"

#include <algorithm>
#include <mutex>

#include "datatypemap/db_type_info.h"
#include "engine/host/errors.h"

namespace tazmir {
namespace {

// What a column's length means, and which ranges a map rule may give for it.
enum class TSizing {
  kNone,
  kSize,            // Characters or bytes; a rule may give lengths.
  kPrecision,       // Digits that follow from the type.
  kPrecisionScale,  // Digits that the column declares; a rule may give lengths and scales.
};
using enum TSizing;

struct TEngineType {
  TDbType db_type;
  TAdoNetTypeCode code;
  const char* name;  // Null for one that is not registered.
  TSizing sizing;
  TDataType data_type;  // dtUnknown for one that cannot be fetched.
};

// A search takes the first row that matches, so a db_type or a code may appear only once. A new
// type code without a row here is treated as unknown.
constexpr TEngineType kTypes[] = {
    {TDbType::AnsiString, adoAnsiString, "AnsiString", kSize, dtAnsiString},
    {TDbType::Binary, adoBinary, "Binary", kSize, dtVarBytes},
    {TDbType::Byte, adoByte, "Byte", kPrecision, dtUInt8},
    {TDbType::Boolean, adoBoolean, "Boolean", kNone, dtBoolean},
    {TDbType::Currency, adoCurrency, "Currency", kPrecision, dtCurrency},
    {TDbType::Date, adoDate, "Date", kNone, dtDate},
    {TDbType::DateTime, adoDateTime, "DateTime", kNone, dtDateTime},
    {TDbType::Decimal, adoDecimal, "Decimal", kPrecisionScale, dtFmtBCD},
    {TDbType::Double, adoDouble, "Double", kPrecisionScale, dtDouble},
    {TDbType::Guid, adoGuid, "Guid", kNone, dtGuid},
    {TDbType::Int16, adoInt16, "Int16", kPrecision, dtInt16},
    {TDbType::Int32, adoInt32, "Int32", kPrecision, dtInt32},
    {TDbType::Int64, adoInt64, "Int64", kPrecision, dtInt64},
    {TDbType::Object, adoObject, "Object", kNone, dtUnknown},
    {TDbType::SByte, adoSByte, "SByte", kPrecision, dtInt8},
    {TDbType::Single, adoSingle, nullptr, kPrecision, dtSingle},
    {TDbType::String, adoString, "String", kSize, dtWideString},
    {TDbType::Time, adoTime, "Time", kNone, dtTime},
    {TDbType::UInt16, adoUInt16, "UInt16", kPrecision, dtUInt16},
    {TDbType::UInt32, adoUInt32, "UInt32", kPrecision, dtUInt32},
    {TDbType::UInt64, adoUInt64, "UInt64", kPrecision, dtUInt64},
    {TDbType::VarNumeric, adoVarNumeric, "VarNumeric", kPrecisionScale, dtUnknown},
    {TDbType::AnsiStringFixedLength, adoAnsiStringFixedLength, "AnsiStringFixedLength", kSize,
     dtAnsiFixedChar},
    {TDbType::StringFixedLength, adoStringFixedLength, "StringFixedLength", kSize, dtWideFixedChar},
    {TDbType::Xml, adoXml, "Xml", kNone, dtXml},
    {TDbType::DateTime2, adoDateTime2, "DateTime2", kNone, dtSQLTimeStamp},
    {TDbType::DateTimeOffset, adoDateTimeOffset, "DateTimeOffset", kNone, dtSQLTimeStampOffset},
};

// A bad engine type ends here as EAdoNetError; a bad type code ends in RaiseUnsupportedDataType as
// a plain Exception.
[[noreturn]] void RaiseUnknownColumnType() { throw EAdoNetError(0, SAdoNetUnknownColumnType); }

const TEngineType& TypeOf(TDbType db_type) {
  const auto* type = std::ranges::find(kTypes, db_type, &TEngineType::db_type);
  if (type == std::end(kTypes)) RaiseUnknownColumnType();
  return *type;
}

void AddTypeNames() {
  for (const TEngineType& type : kTypes) {
    // Such a type is unknown to map rules by name, yet GetDataType still resolves its code.
    if (!type.name) continue;
    const bool has_scale = type.sizing == kPrecisionScale;
    // The two flags tell whether lengths and scales may be given: String passes true and false,
    // Decimal true and true, Int32 false and false.
    DBTypeInfos().Add(type.code, type.name, has_scale || type.sizing == kSize, has_scale);
  }
}

}  // namespace

void RegisterAdoNetTypeNames() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until the names are in. If AddTypeNames throws,
  // the next call tries again.
  std::call_once(once, AddTypeNames);
}

TDbType GetColumnDbType(int32_t provider_type) {
  // Must come before the cast, which would turn -1 into 255. The cast also drops the higher bytes,
  // so 264 becomes 8.
  if (provider_type == -1) RaiseUnknownColumnType();
  return TDbType{static_cast<uint8_t>(provider_type)};
}

TAdoNetTypeCode DbTypeToTypeCode(TDbType db_type) { return TypeOf(db_type).code; }

int32_t GetColumnLength(TDbType db_type, int32_t column_size, int32_t precision) {
  const TSizing sizing = TypeOf(db_type).sizing;
  // A size of 0 or -1 counts as undeclared and gives INT32_MAX, while 40 stays 40.
  if (sizing == kSize) return column_size < 1 ? kUnboundedLength : column_size;
  return sizing == kNone ? 0 : precision;
}

TDataType GetDataType(uint16_t code) {
  const auto* type = std::ranges::find(kTypes, code, &TEngineType::code);
  // Two cases raise alike: a code without a row, such as 2999, and one like adoObject whose row
  // has no data type.
  if (type == std::end(kTypes) || type->data_type == dtUnknown) RaiseUnsupportedDataType();
  return type->data_type;
}

void RaiseUnsupportedDataType() { throw Exception(SAdoNetUnsupportedDataType); }

}  // namespace tazmir
