#include "engine/host/parameter_api.h"

#include "engine/host/call.h"

namespace tazmir {

int32_t TAdoNetParameterCollectionApi::GetParametersCount() const {
  return Call<int32_t>(&TEngineEntries::GetParametersCount);
}

bool TAdoNetParameterCollectionApi::GetParameterIsFixedSize() const {
  return Call<bool>(&TEngineEntries::GetParameterIsFixedSize);
}

bool TAdoNetParameterCollectionApi::GetParameterIsReadOnly() const {
  return Call<bool>(&TEngineEntries::GetParameterIsReadOnly);
}

IAdoNetParameter TAdoNetParameterCollectionApi::GetParameterByIndex(int32_t index) const {
  return Required(Call<IAdoNetParameter>(&TEngineEntries::GetParameterByIndex, index));
}

IAdoNetParameter TAdoNetParameterCollectionApi::GetParameterByName(std::u16string_view name) const {
  return Required(Call<IAdoNetParameter>(&TEngineEntries::GetParameterByName, name));
}

bool TAdoNetParameterCollectionApi::ContainsParameter(const TAdoNetParameterApi& parameter) const {
  return Call<bool>(&TEngineEntries::ContainsParameter, parameter.GetHandle());
}

bool TAdoNetParameterCollectionApi::ContainsParameterName(std::u16string_view name) const {
  return Call<bool>(&TEngineEntries::ContainsParameterName, name);
}

int16_t TAdoNetParameterCollectionApi::IndexOfParameter(
    const TAdoNetParameterApi& parameter) const {
  return static_cast<int16_t>(
      Call<int32_t>(&TEngineEntries::IndexOfParameter, parameter.GetHandle()));
}

int16_t TAdoNetParameterCollectionApi::IndexOfParameterName(std::u16string_view name) const {
  return static_cast<int16_t>(Call<int32_t>(&TEngineEntries::IndexOfParameterName, name));
}

int32_t TAdoNetParameterCollectionApi::AddParameter(const TAdoNetParameterApi& parameter) {
  return Call<int32_t>(&TEngineEntries::AddParameter, parameter.GetHandle());
}

void TAdoNetParameterCollectionApi::InsertParameter(int32_t index,
                                                    const TAdoNetParameterApi& parameter) {
  Call(&TEngineEntries::InsertParameter, index, parameter.GetHandle());
}

void TAdoNetParameterCollectionApi::RemoveParameter(const TAdoNetParameterApi& parameter) {
  Call(&TEngineEntries::RemoveParameter, parameter.GetHandle());
}

void TAdoNetParameterCollectionApi::RemoveParameterAt(int32_t index) {
  Call(&TEngineEntries::RemoveParameterAt, index);
}

void TAdoNetParameterCollectionApi::RemoveParameterAtName(std::u16string_view name) {
  Call(&TEngineEntries::RemoveParameterAtName, name);
}

void TAdoNetParameterCollectionApi::ClearParameters() { Call(&TEngineEntries::ClearParameters); }

bool TAdoNetParameterApi::GetParameterIsNullable() const {
  return Call<bool>(&TEngineEntries::GetParameterIsNullable);
}

std::u16string TAdoNetParameterApi::GetParameterName() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterName);
}

void TAdoNetParameterApi::SetParameterName(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterName, value);
}

TDbType TAdoNetParameterApi::GetParameterDbType() const {
  return Call<TDbType>(&TEngineEntries::GetParameterDbType);
}

void TAdoNetParameterApi::SetParameterDbType(TDbType value) {
  Call(&TEngineEntries::SetParameterDbType, value);
}

TAdoNetParameterDirection TAdoNetParameterApi::GetParameterDirection() const {
  return Call<TAdoNetParameterDirection>(&TEngineEntries::GetParameterDirection);
}

void TAdoNetParameterApi::SetParameterDirection(TAdoNetParameterDirection value) {
  Call(&TEngineEntries::SetParameterDirection, value);
}

int16_t TAdoNetParameterApi::GetParameterPrecision() const {
  return Call<int16_t>(&TEngineEntries::GetParameterPrecision);
}

void TAdoNetParameterApi::SetParameterPrecision(int16_t value) {
  Call(&TEngineEntries::SetParameterPrecision, value);
}

int16_t TAdoNetParameterApi::GetParameterScale() const {
  return Call<int16_t>(&TEngineEntries::GetParameterScale);
}

void TAdoNetParameterApi::SetParameterScale(int16_t value) {
  Call(&TEngineEntries::SetParameterScale, value);
}

int32_t TAdoNetParameterApi::GetParameterSize() const {
  return Call<int32_t>(&TEngineEntries::GetParameterSize);
}

void TAdoNetParameterApi::SetParameterSize(int32_t value) {
  Call(&TEngineEntries::SetParameterSize, value);
}

void TAdoNetParameterApi::ClearParameter() { Call(&TEngineEntries::ClearParameter); }

bool TAdoNetParameterApi::GetParameterIsDBNull() const {
  return Call<bool>(&TEngineEntries::GetParameterIsDBNull);
}

bool TAdoNetParameterApi::GetParameterAsBoolean() const {
  return Call<bool>(&TEngineEntries::GetParameterAsBoolean);
}

void TAdoNetParameterApi::SetParameterAsBoolean(bool value) {
  Call(&TEngineEntries::SetParameterAsBoolean, value);
}

uint8_t TAdoNetParameterApi::GetParameterAsByte() const {
  return Call<uint8_t>(&TEngineEntries::GetParameterAsByte);
}

void TAdoNetParameterApi::SetParameterAsByte(uint8_t value) {
  Call(&TEngineEntries::SetParameterAsByte, value);
}

uint16_t TAdoNetParameterApi::GetParameterAsUInt16() const {
  return Call<uint16_t>(&TEngineEntries::GetParameterAsUInt16);
}

void TAdoNetParameterApi::SetParameterAsUInt16(uint16_t value) {
  Call(&TEngineEntries::SetParameterAsUInt16, value);
}

uint32_t TAdoNetParameterApi::GetParameterAsUInt32() const {
  return Call<uint32_t>(&TEngineEntries::GetParameterAsUInt32);
}

void TAdoNetParameterApi::SetParameterAsUInt32(uint32_t value) {
  Call(&TEngineEntries::SetParameterAsUInt32, value);
}

uint64_t TAdoNetParameterApi::GetParameterAsUInt64() const {
  return Call<uint64_t>(&TEngineEntries::GetParameterAsUInt64);
}

void TAdoNetParameterApi::SetParameterAsUInt64(uint64_t value) {
  Call(&TEngineEntries::SetParameterAsUInt64, value);
}

int8_t TAdoNetParameterApi::GetParameterAsSByte() const {
  return Call<int8_t>(&TEngineEntries::GetParameterAsSByte);
}

void TAdoNetParameterApi::SetParameterAsSByte(int8_t value) {
  Call(&TEngineEntries::SetParameterAsSByte, value);
}

int16_t TAdoNetParameterApi::GetParameterAsInt16() const {
  return Call<int16_t>(&TEngineEntries::GetParameterAsInt16);
}

void TAdoNetParameterApi::SetParameterAsInt16(int16_t value) {
  Call(&TEngineEntries::SetParameterAsInt16, value);
}

int32_t TAdoNetParameterApi::GetParameterAsInt32() const {
  return Call<int32_t>(&TEngineEntries::GetParameterAsInt32);
}

void TAdoNetParameterApi::SetParameterAsInt32(int32_t value) {
  Call(&TEngineEntries::SetParameterAsInt32, value);
}

int64_t TAdoNetParameterApi::GetParameterAsInt64() const {
  return Call<int64_t>(&TEngineEntries::GetParameterAsInt64);
}

void TAdoNetParameterApi::SetParameterAsInt64(int64_t value) {
  Call(&TEngineEntries::SetParameterAsInt64, value);
}

float TAdoNetParameterApi::GetParameterAsFloat() const {
  return Call<float>(&TEngineEntries::GetParameterAsFloat);
}

void TAdoNetParameterApi::SetParameterAsFloat(float value) {
  Call(&TEngineEntries::SetParameterAsFloat, value);
}

double TAdoNetParameterApi::GetParameterAsDouble() const {
  return Call<double>(&TEngineEntries::GetParameterAsDouble);
}

void TAdoNetParameterApi::SetParameterAsDouble(double value) {
  Call(&TEngineEntries::SetParameterAsDouble, value);
}

std::u16string TAdoNetParameterApi::GetParameterAsDecimal() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterAsDecimal);
}

void TAdoNetParameterApi::SetParameterAsDecimal(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterAsDecimal, value);
}

std::u16string TAdoNetParameterApi::GetParameterAsCurrency() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterAsCurrency);
}

void TAdoNetParameterApi::SetParameterAsCurrency(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterAsCurrency, value);
}

TDateTime TAdoNetParameterApi::GetParameterAsDateTime() const {
  return Call<TDateTime>(&TEngineEntries::GetParameterAsDateTime);
}

void TAdoNetParameterApi::SetParameterAsDateTime(TDateTime value) {
  Call(&TEngineEntries::SetParameterAsDateTime, value);
}

int64_t TAdoNetParameterApi::GetParameterAsCharpTicks() const {
  return Call<int64_t>(&TEngineEntries::GetParameterAsCharpTicks);
}

void TAdoNetParameterApi::SetParameterAsCharpTicks(int64_t value) {
  Call(&TEngineEntries::SetParameterAsCharpTicks, value);
}

TZoned<TDateTime> TAdoNetParameterApi::GetParameterAsDateTimeOffset() const {
  return Call<TZoned<TDateTime>>(&TEngineEntries::GetParameterAsDateTimeOffset);
}

void TAdoNetParameterApi::SetParameterAsDateTimeOffset(TZoned<TDateTime> value) {
  Call(&TEngineEntries::SetParameterAsDateTimeOffset, value);
}

TZoned<int64_t> TAdoNetParameterApi::GetParameterAsCharpTicksOffset() const {
  return Call<TZoned<int64_t>>(&TEngineEntries::GetParameterAsCharpTicksOffset);
}

void TAdoNetParameterApi::SetParameterAsCharpTicksOffset(TZoned<int64_t> value) {
  Call(&TEngineEntries::SetParameterAsCharpTicksOffset, value);
}

std::u16string TAdoNetParameterApi::GetParameterAsAnsiString() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterAsAnsiString);
}

void TAdoNetParameterApi::SetParameterAsAnsiString(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterAsAnsiString, value);
}

std::u16string TAdoNetParameterApi::GetParameterAsString() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterAsString);
}

void TAdoNetParameterApi::SetParameterAsString(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterAsString, value);
}

std::u16string TAdoNetParameterApi::GetParameterAsGuid() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterAsGuid);
}

void TAdoNetParameterApi::SetParameterAsGuid(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterAsGuid, value);
}

std::u16string TAdoNetParameterApi::GetParameterAsXML() const {
  return Call<std::u16string>(&TEngineEntries::GetParameterAsXML);
}

void TAdoNetParameterApi::SetParameterAsXML(std::u16string_view value) {
  Call(&TEngineEntries::SetParameterAsXML, value);
}

TBytes TAdoNetParameterApi::GetParameterAsBytes() const {
  return Call<TBytes>(&TEngineEntries::GetParameterAsBytes);
}

void TAdoNetParameterApi::SetParameterAsBytes(ByteView value) {
  Call(&TEngineEntries::SetParameterAsBytes, value);
}

}  // namespace tazmir
