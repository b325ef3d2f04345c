#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/abi/interfaces.h"
#include "standin/engine/moment.h"
#include "standin/engine/value.h"

namespace tazmir::standin {

// The setter decides how a value is stored; the DbType and the sizes are only kept.
class TParameter {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetParameter;

  explicit TParameter(char decimal_separator) : separator_(decimal_separator) {}

  // The ParameterKey of the name.
  [[nodiscard]] const std::string& Key() const { return key_; }
  [[nodiscard]] TValue& Value() { return value_; }

  std::string_view GetParameterName() { return name_; }
  void SetParameterName(std::string name);
  TDbType GetParameterDbType() { return db_type_; }
  void SetParameterDbType(TDbType value) { db_type_ = value; }
  TAdoNetParameterDirection GetParameterDirection() { return direction_; }
  void SetParameterDirection(TAdoNetParameterDirection value);
  int16_t GetParameterPrecision() { return precision_; }
  void SetParameterPrecision(int16_t value) { precision_ = value; }
  int16_t GetParameterScale() { return scale_; }
  void SetParameterScale(int16_t value) { scale_ = value; }
  int32_t GetParameterSize() { return size_; }
  void SetParameterSize(int32_t value) { size_ = value; }

  bool GetParameterIsNullable() { return true; }
  bool GetParameterIsDBNull() { return value_.IsNull(); }
  void ClearParameter() { value_.Data() = std::monostate(); }

  bool GetParameterAsBoolean() { return value_.AsBoolean(); }
  uint8_t GetParameterAsByte() { return value_.AsInteger<uint8_t>(); }
  uint16_t GetParameterAsUInt16() { return value_.AsInteger<uint16_t>(); }
  uint32_t GetParameterAsUInt32() { return value_.AsInteger<uint32_t>(); }
  uint64_t GetParameterAsUInt64() { return value_.AsInteger<uint64_t>(); }
  int8_t GetParameterAsSByte() { return value_.AsInteger<int8_t>(); }
  int16_t GetParameterAsInt16() { return value_.AsInteger<int16_t>(); }
  int32_t GetParameterAsInt32() { return value_.AsInteger<int32_t>(); }
  int64_t GetParameterAsInt64() { return value_.AsInteger<int64_t>(); }
  float GetParameterAsFloat() { return value_.AsFloat(); }
  double GetParameterAsDouble() { return value_.AsDouble(); }
  std::string GetParameterAsDecimal() { return value_.AsDecimal(separator_); }
  std::string GetParameterAsCurrency() { return value_.AsDecimal(separator_); }
  double GetParameterAsDateTime() { return value_.AsMomentInDays().local; }
  int64_t GetParameterAsCharpTicks() { return value_.AsMoment().local; }
  TZoned<double> GetParameterAsDateTimeOffset() { return value_.AsMomentInDays(); }
  TZoned<int64_t> GetParameterAsCharpTicksOffset() { return value_.AsMoment(); }
  std::string GetParameterAsAnsiString() { return value_.AsText(); }
  std::string GetParameterAsString() { return value_.AsText(); }
  std::string GetParameterAsGuid() { return value_.AsText(); }
  std::string GetParameterAsXML() { return value_.AsText(); }
  ByteView GetParameterAsBytes() { return value_.AsBytes(); }

  void SetParameterAsBoolean(int32_t value) { value_ = value != 0; }
  void SetParameterAsByte(uint8_t value) { value_ = value; }
  void SetParameterAsUInt16(uint16_t value) { value_ = value; }
  void SetParameterAsUInt32(uint32_t value) { value_ = value; }
  void SetParameterAsUInt64(uint64_t value) { value_ = value; }
  void SetParameterAsSByte(int8_t value) { value_ = value; }
  void SetParameterAsInt16(int16_t value) { value_ = value; }
  void SetParameterAsInt32(int32_t value) { value_ = value; }
  void SetParameterAsInt64(int64_t value) { value_ = value; }
  void SetParameterAsFloat(float value) { value_ = value; }
  void SetParameterAsDouble(double value) { value_ = value; }
  void SetParameterAsDecimal(std::string text) { value_ = DecimalValue(text, separator_); }
  void SetParameterAsCurrency(std::string text) { value_ = DecimalValue(text, separator_); }
  void SetParameterAsDateTime(double days) { value_ = FormatMoment(DaysToTicks(days)); }
  void SetParameterAsCharpTicks(int64_t ticks) { value_ = FormatMoment(ticks); }
  void SetParameterAsDateTimeOffset(double days, int32_t offset_minutes) {
    value_ = FormatMoment(DaysToTicks(days), offset_minutes);
  }
  void SetParameterAsCharpTicksOffset(int64_t ticks, int32_t offset_minutes) {
    value_ = FormatMoment(ticks, offset_minutes);
  }
  void SetParameterAsAnsiString(std::string text) { value_ = std::move(text); }
  void SetParameterAsString(std::string text) { value_ = std::move(text); }
  void SetParameterAsGuid(std::string text) { value_ = std::move(text); }
  void SetParameterAsXML(std::string text) { value_ = std::move(text); }
  void SetParameterAsBytes(ByteView bytes) { value_ = ToBytes(bytes); }

 private:
  std::string name_;
  std::string key_;
  TValue value_;
  TDbType db_type_ = TDbType::String;
  TAdoNetParameterDirection direction_ = TAdoNetParameterDirection::Input;
  int16_t precision_ = 0;
  int16_t scale_ = 0;
  int32_t size_ = 0;
  char separator_;
};

// Names are matched without regard to letter case.
class TParameterCollection {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetParameterCollection;
  using TItem = std::shared_ptr<TParameter>;

  // Null when no parameter has this ParameterKey.
  [[nodiscard]] TParameter* Find(std::string_view key);

  int32_t GetParametersCount() { return static_cast<int32_t>(items_.size()); }
  bool GetParameterIsFixedSize() { return false; }
  bool GetParameterIsReadOnly() { return false; }
  TItem GetParameterByIndex(int32_t index);
  TItem GetParameterByName(std::string name) { return items_[Require(IndexOfParameterName(name))]; }
  bool ContainsParameter(TItem item) { return IndexOfParameter(item) >= 0; }
  bool ContainsParameterName(std::string name) { return IndexOfParameterName(name) >= 0; }
  int32_t IndexOfParameter(TItem item);
  int32_t IndexOfParameterName(std::string name);

  int32_t AddParameter(TItem item);
  void InsertParameter(int32_t index, TItem item);
  void RemoveParameter(TItem item) { RemoveParameterAt(Require(IndexOfParameter(item))); }
  void RemoveParameterAt(int32_t index);
  void RemoveParameterAtName(std::string name) {
    RemoveParameterAt(Require(IndexOfParameterName(name)));
  }
  void ClearParameters() { items_.clear(); }

 private:
  static int32_t Require(int32_t index);
  int32_t IndexOfKey(std::string_view key);
  int32_t IndexOf(std::vector<TItem>::iterator position);

  std::vector<TItem> items_;
};

}  // namespace tazmir::standin
