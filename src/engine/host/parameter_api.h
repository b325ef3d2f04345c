#pragma once

#include <string>
#include <string_view>

#include "engine/abi/codes.h"
#include "engine/host/handle.h"
#include "runtime/bytes.h"
#include "runtime/date_time.h"

namespace tazmir {

// The parameters of a command, in the order they were added.
class TAdoNetParameterCollectionApi
    : public TAdoNetHandle<&TEngineEntries::ReleaseParameterCollection> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] int32_t GetParametersCount() const;
  [[nodiscard]] bool GetParameterIsFixedSize() const;
  [[nodiscard]] bool GetParameterIsReadOnly() const;
  [[nodiscard]] IAdoNetParameter GetParameterByIndex(int32_t index) const;
  [[nodiscard]] IAdoNetParameter GetParameterByName(std::u16string_view name) const;
  [[nodiscard]] bool ContainsParameter(const TAdoNetParameterApi& parameter) const;
  [[nodiscard]] bool ContainsParameterName(std::u16string_view name) const;
  [[nodiscard]] int16_t IndexOfParameter(const TAdoNetParameterApi& parameter) const;
  [[nodiscard]] int16_t IndexOfParameterName(std::u16string_view name) const;

  int32_t AddParameter(const TAdoNetParameterApi& parameter);
  void InsertParameter(int32_t index, const TAdoNetParameterApi& parameter);
  void RemoveParameter(const TAdoNetParameterApi& parameter);
  void RemoveParameterAt(int32_t index);
  void RemoveParameterAtName(std::u16string_view name);
  void ClearParameters();
};

// A parameter. Its name has no marker character; decimals and currencies travel as texts.
class TAdoNetParameterApi : public TAdoNetHandle<&TEngineEntries::ReleaseParameter> {
 public:
  using TAdoNetHandle::TAdoNetHandle;

  [[nodiscard]] bool GetParameterIsNullable() const;
  [[nodiscard]] std::u16string GetParameterName() const;
  void SetParameterName(std::u16string_view value);
  [[nodiscard]] TDbType GetParameterDbType() const;
  void SetParameterDbType(TDbType value);
  [[nodiscard]] TAdoNetParameterDirection GetParameterDirection() const;
  void SetParameterDirection(TAdoNetParameterDirection value);
  [[nodiscard]] int16_t GetParameterPrecision() const;
  void SetParameterPrecision(int16_t value);
  [[nodiscard]] int16_t GetParameterScale() const;
  void SetParameterScale(int16_t value);
  [[nodiscard]] int32_t GetParameterSize() const;
  void SetParameterSize(int32_t value);

  void ClearParameter();
  [[nodiscard]] bool GetParameterIsDBNull() const;

  [[nodiscard]] bool GetParameterAsBoolean() const;
  void SetParameterAsBoolean(bool value);
  [[nodiscard]] uint8_t GetParameterAsByte() const;
  void SetParameterAsByte(uint8_t value);
  [[nodiscard]] uint16_t GetParameterAsUInt16() const;
  void SetParameterAsUInt16(uint16_t value);
  [[nodiscard]] uint32_t GetParameterAsUInt32() const;
  void SetParameterAsUInt32(uint32_t value);
  [[nodiscard]] uint64_t GetParameterAsUInt64() const;
  void SetParameterAsUInt64(uint64_t value);
  [[nodiscard]] int8_t GetParameterAsSByte() const;
  void SetParameterAsSByte(int8_t value);
  [[nodiscard]] int16_t GetParameterAsInt16() const;
  void SetParameterAsInt16(int16_t value);
  [[nodiscard]] int32_t GetParameterAsInt32() const;
  void SetParameterAsInt32(int32_t value);
  [[nodiscard]] int64_t GetParameterAsInt64() const;
  void SetParameterAsInt64(int64_t value);
  [[nodiscard]] float GetParameterAsFloat() const;
  void SetParameterAsFloat(float value);
  [[nodiscard]] double GetParameterAsDouble() const;
  void SetParameterAsDouble(double value);
  [[nodiscard]] std::u16string GetParameterAsDecimal() const;
  void SetParameterAsDecimal(std::u16string_view value);
  [[nodiscard]] std::u16string GetParameterAsCurrency() const;
  void SetParameterAsCurrency(std::u16string_view value);
  [[nodiscard]] TDateTime GetParameterAsDateTime() const;
  void SetParameterAsDateTime(TDateTime value);
  [[nodiscard]] int64_t GetParameterAsCharpTicks() const;
  void SetParameterAsCharpTicks(int64_t value);
  [[nodiscard]] TZoned<TDateTime> GetParameterAsDateTimeOffset() const;
  void SetParameterAsDateTimeOffset(TZoned<TDateTime> value);
  [[nodiscard]] TZoned<int64_t> GetParameterAsCharpTicksOffset() const;
  void SetParameterAsCharpTicksOffset(TZoned<int64_t> value);
  [[nodiscard]] std::u16string GetParameterAsAnsiString() const;
  void SetParameterAsAnsiString(std::u16string_view value);
  [[nodiscard]] std::u16string GetParameterAsString() const;
  void SetParameterAsString(std::u16string_view value);
  [[nodiscard]] std::u16string GetParameterAsGuid() const;
  void SetParameterAsGuid(std::u16string_view value);
  [[nodiscard]] std::u16string GetParameterAsXML() const;
  void SetParameterAsXML(std::u16string_view value);
  [[nodiscard]] TBytes GetParameterAsBytes() const;
  void SetParameterAsBytes(ByteView value);
};

}  // namespace tazmir
