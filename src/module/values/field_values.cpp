#include "module/values/field_values.h"

#include "foundation/time/sql_timestamp.h"
#include "module/py/convert.h"
#include "module/py/standard_classes.h"
#include "module/types/binary.h"
#include "module/values/kinds.h"
#include "module/values/time_converters.h"
#include "runtime/utf.h"
#include "values/blob.h"

namespace tazmir {
namespace {

using Value = const TStoredValue&;

template <class T>
PyRef NumberToPython(Value value) {
  return ToPython(value.As<T>());
}

PyRef ExtendedToPython(Value value) { return ToPython(LoadExtended(value.Data)); }
PyRef CurrencyToPython(Value value) { return ToPython(CurrencyToFloat(value.As<TCurrency>())); }
PyRef BcdToPython(Value value) { return ToPython(BcdToFloat<double>(value.As<TBcd>())); }
PyRef BooleanToPython(Value value) { return ToPython(value.As<uint16_t>() != 0); }

PyRef TextToPython(Value value) { return ToPython(value.Text<char>()); }
PyRef WideTextToPython(Value value) { return ToPython(ToUtf8(value.Text<char16_t>())); }
PyRef BytesToPython(Value value) { return ToPython(value.Bytes()); }

PyRef BytesRefToPython(Value value) {
  return ToPython(ByteView(value.As<const uint8_t*>(), value.Length));
}

PyRef MemoToPython(Value value) {
  const TBlob& blob = *value.Object<TBlob>();
  return blob.IsNull() ? PyNone() : ToPython(blob.GetAsString());
}

PyRef BlobToBinary(Value value) {
  const TBlob& blob = *value.Object<TBlob>();
  return blob.IsNull() ? PyNone() : BytesToBinary(blob.GetAsBytes());
}

using TMakeMoment = PyRef (*)(const TSQLTimeStamp&);

template <TMakeMoment Make>
PyRef DayCountToPython(Value value) {
  return Make(DateTimeToSQLTimeStamp(value.As<TDateTime>()));
}

// A timestamp with a zone starts with its clock fields.
template <TMakeMoment Make>
PyRef TimeStampToPython(Value value) {
  return Make(value.As<TSQLTimeStamp>());
}

PyRef TimeRecordToPython(Value value) {
  const auto time = value.As<TPythonTime>();
  return TimeToPython({1, 1, 1, time.Hour, time.Minute, time.Second, time.Fractions});
}

constexpr std::pair<TDataType, TFieldValueToPython> kReaders[] = {
    {dtAnsiString, TextToPython},
    {dtAnsiStringRef, TextToPython},
    {dtAnsiFixedChar, TextToPython},
    {dtGuid, TextToPython},
    {dtWideString, WideTextToPython},
    {dtWideStringRef, WideTextToPython},
    {dtWideFixedChar, WideTextToPython},
    {dtMemo, MemoToPython},
    {dtWideMemo, MemoToPython},

    {dtInt8, NumberToPython<int8_t>},
    {dtInt16, NumberToPython<int16_t>},
    {dtInt32, NumberToPython<int32_t>},
    {dtInt64, NumberToPython<int64_t>},
    {dtUInt8, NumberToPython<uint8_t>},
    {dtUInt16, NumberToPython<uint16_t>},
    {dtUInt32, NumberToPython<uint32_t>},
    {dtUInt64, NumberToPython<uint64_t>},
    {dtBoolean, BooleanToPython},

    {dtSingle, NumberToPython<float>},
    {dtDouble, NumberToPython<double>},
    {dtCurrency, NumberToPython<double>},
    {dtExtended, ExtendedToPython},
    {dtBCD, CurrencyToPython},
    {dtFmtBCD, BcdToPython},

    {dtDate, DayCountToPython<DateToPython>},
    {dtTime, DayCountToPython<TimeToPython>},
    {dtDateTime, DayCountToPython<DateTimeToPython>},
    {dtSQLTimeStamp, TimeStampToPython<DateTimeToPython>},
    {dtSQLTimeStampOffset, TimeStampToPython<DateTimeToPython>},
    {dtPythonTime, TimeRecordToPython},
    {dtPythonTimeStamp, TimeStampToPython<TimeToPython>},

    {dtBytes, BytesToPython},
    {dtVarBytes, BytesToPython},
    {dtVarBytesRef, BytesToPython},
    {dtBytesRef, BytesRefToPython},
    {dtBlob, BlobToBinary},
};

}  // namespace

TFieldValueToPython FieldValueToPython(TDataType type) {
  for (const auto& [known, reader] : kReaders) {
    if (known == type) return reader;
  }
  if (DataTypeToPythonType(type) == ptUnknown) return [](Value) { return PyNone(); };
  return [](Value) -> PyRef { RaiseUnsupportedValueType(); };
}

}  // namespace tazmir
