#include "engine/access/column_reader.h"

#include <algorithm>

#include "engine/types/decimal_text.h"
#include "engine/types/ticks.h"
#include "engine/types/type_codes.h"
#include "runtime/utf.h"
#include "values/blob.h"
#include "values/string_heap.h"

namespace tazmir {

// A value that is not null, and the place that it goes to.
struct TColumnReader::TCell {
  const TAdoNetDataRecordApi& row;
  int32_t ordinal;
  TFieldSlot slot;
  size_t length;  // As the column declares it.
  TStringHeap& heap;

  [[nodiscard]] TBlob& Blob() const { return *slot.Value().Object<TBlob>(); }
};

namespace {

using Row = TAdoNetDataRecordApi;
using TCell = TColumnReader::TCell;

template <auto kGet, auto kConvert>
void ReadValue(const TCell& cell) {
  cell.slot.Set(kConvert((cell.row.*kGet)(cell.ordinal)));
}

template <class Stored, auto kGet>
void ReadNumber(const TCell& cell) {
  cell.slot.Set(static_cast<Stored>((cell.row.*kGet)(cell.ordinal)));
}

int16_t ToStoredBoolean(bool value) { return value ? -1 : 0; }

TCurrency ToStoredBCD(double value) {
  if (const auto amount = TryFloatToCurrency(value)) return *amount;
  throw EBcdOverflowException();
}

TBcd ToStoredFmtBCD(std::u16string_view text) {
  if (const auto number = TryStrToBcd(DecimalTextFromEngine(text))) return *number;
  throw EConvertError("in StrToBCD");
}

void TranscodeTo(std::span<char> room, std::u16string_view text, const TFieldSlot& slot) {
  const size_t size = ToUtf8(text, room).written;
  room.data()[size] = '\0';
  StoreUnaligned(slot.LenBuf, static_cast<TValueLen>(size));
}

void ReadAnsiString(const TCell& cell) {
  const TEngineText value = cell.row.BorrowFieldAsString(cell.ordinal);
  TranscodeTo({reinterpret_cast<char*>(cell.slot.Data), cell.slot.Capacity},
              CutText(value.Get(), cell.length), cell.slot);
}

void ReadAnsiStringRef(const TCell& cell) {
  const TEngineText value = cell.row.BorrowFieldAsString(cell.ordinal);
  const std::u16string_view text = CutText(value.Get(), cell.length);
  const size_t size = std::min(Utf8Length(text), cell.slot.Capacity);
  uint8_t* buffer = cell.heap.AllocStr(size + 1);
  cell.slot.Set(buffer);
  TranscodeTo({reinterpret_cast<char*>(buffer), size}, text, cell.slot);
}

void ReadWideString(const TCell& cell) {
  cell.slot.SetText(cell.row.BorrowFieldAsString(cell.ordinal).Get(), cell.heap);
}

void ReadBytes(const TCell& cell) {
  const TEngineBuffer value = cell.row.BorrowFieldAsBytes(cell.ordinal);
  cell.slot.SetBytes(value.Get().first(std::min(value.Get().size(), cell.length)), cell.heap);
}

void ReadBlob(const TCell& cell) {
  cell.Blob().SetAsBytes(cell.row.BorrowFieldAsBytes(cell.ordinal).Get());
}

void ReadMemo(const TCell& cell) {
  cell.Blob().SetAsWideString(cell.row.BorrowFieldAsString(cell.ordinal).Get());
}

struct TFetchRule {
  TDataType data_type;
  void (*read)(const TCell&);
};

constexpr TFetchRule kRules[] = {
    {dtAnsiString, ReadAnsiString},
    {dtAnsiStringRef, ReadAnsiStringRef},
    {dtWideString, ReadWideString},
    {dtWideStringRef, ReadWideString},
    {dtInt8, ReadNumber<int8_t, &Row::GetFieldAsInt16>},
    {dtInt16, ReadNumber<int16_t, &Row::GetFieldAsInt16>},
    {dtInt32, ReadNumber<int32_t, &Row::GetFieldAsInt32>},
    {dtInt64, ReadNumber<int64_t, &Row::GetFieldAsInt64>},
    {dtUInt8, ReadNumber<uint8_t, &Row::GetFieldAsByte>},
    {dtUInt16, ReadNumber<uint16_t, &Row::GetFieldAsInt32>},
    {dtUInt32, ReadNumber<uint32_t, &Row::GetFieldAsInt64>},
    {dtUInt64, ReadNumber<uint64_t, &Row::GetFieldAsInt64>},
    {dtSingle, ReadNumber<float, &Row::GetFieldAsFloat>},
    {dtDouble, ReadNumber<double, &Row::GetFieldAsDouble>},
    {dtCurrency, ReadNumber<double, &Row::GetFieldAsDouble>},
    {dtBCD, ReadValue<&Row::GetFieldAsDouble, ToStoredBCD>},
    {dtFmtBCD, ReadValue<&Row::GetFieldAsDecimal, ToStoredFmtBCD>},
    {dtDate, ReadValue<&Row::GetFieldAsCharpTicks, TicksToDateTime>},
    {dtTime, ReadValue<&Row::GetFieldAsCharpTicks, TicksToDateTime>},
    {dtDateTime, ReadValue<&Row::GetFieldAsCharpTicks, TicksToDateTime>},
    {dtSQLTimeStamp, ReadValue<&Row::GetFieldAsCharpTicks, TicksToSQLTimeStamp>},
    {dtSQLTimeStampOffset, ReadValue<&Row::GetFieldAsCharpTicksOffset, TicksToSQLTimeStampOffset>},
    {dtBoolean, ReadValue<&Row::GetFieldAsBoolean, ToStoredBoolean>},
    {dtBytes, ReadBytes},
    {dtVarBytes, ReadBytes},
    {dtVarBytesRef, ReadBytes},
    {dtBlob, ReadBlob},
    {dtMemo, ReadMemo},
    {dtWideMemo, ReadMemo},
    {dtGuid, ReadAnsiString},
};

}  // namespace

TColumnReader::TColumnReader(const TFieldDesc& field)
    : field_(&field), ordinal_(field.ActualFieldNo - 1) {
  const auto* rule = std::ranges::find(kRules, field.DataType(), &TFetchRule::data_type);
  if (rule == std::end(kRules)) RaiseUnsupportedDataType();
  read_ = rule->read;
}

void TColumnReader::ReadFieldValue(const Row& row, TRecordView record, TStringHeap& heap) const {
  record.SetNull(*field_, true);
  if (row.GetFieldIsDBNull(ordinal_)) return;
  read_({row, ordinal_, record.Slot(*field_), field_->Length, heap});
  record.SetNull(*field_, false);
}

}  // namespace tazmir
