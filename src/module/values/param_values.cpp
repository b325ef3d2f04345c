/*
 * Turns a Python value into the Variant that a parameter of a given data type holds. The value's
 * kind is found once and kept with it; from that kind comes a stored form, a view into the Python
 * object or into a small cell on the caller's stack. If the data type already matches, the view is
 * read directly, otherwise a converter writes into a blob or a temporary buffer. The object and
 * the cell must therefore outlive the conversion.
 */
#include "module/values/param_values.h"

#include <algorithm>
#include <array>

#include "dataaccess/record/value_forms.h"
#include "foundation/time/sql_timestamp.h"
#include "module/py/convert.h"
#include "module/py/standard_classes.h"
#include "module/types/binary.h"
#include "values/blob.h"

namespace tazmir {
namespace {

// Room for the text of any number or date.
constexpr size_t kLeastRoom = 1024;

using TCell = std::array<uint8_t, sizeof(TSQLTimeStamp)>;

ByteView BytesOf(PyObject* value, TPythonType kind) {
  return kind == ptBinary ? BinaryData(value) : AsBytes(PyObjectToString(value));
}

// The stored form of the value's own data type. It points into the object, or into `cell`.
TStoredValue PythonToFieldValue(PyObject* value, TPythonType kind, TCell& cell) {
  // The cell is a plain byte array, so values are copied in without relying on alignment. Length
  // stays 0 for these fixed-size forms.
  const auto in_cell = [&](const auto& native) {
    StoreUnaligned(cell.data(), native);
    return TStoredValue{cell.data(), 0, PythonTypeToDataType(kind)};
  };
  switch (kind) {
    case ptLong:
      return in_cell(ToInteger<int64_t>(value));
    case ptFloat:
      return in_cell(PyFloat_AS_DOUBLE(value));
    case ptBool:
      return in_cell(uint16_t{value == Py_True});
    case ptDate:
      return in_cell(SQLTimeStampToDateTime(FieldsOf(value)));
    case ptTime:
      // The stored form is a whole date-time, so the time of day is placed on the epoch day.
      return in_cell(
          DateTimeFromTimeStamp({kDateTimeEpoch, EncodeTime(TimeFieldsOf(FieldsOf(value)))}));
    case ptDateTime:
      return in_cell(FieldsOf(value));
    case ptUnicode:
    case ptBytes:
    case ptBinary: {
      const ByteView bytes = BytesOf(value, kind);
      return {bytes.data(), bytes.size(), kind == ptUnicode ? dtAnsiString : dtBytes};
    }
    default:
      RaiseUnsupportedValueType();
  }
}

[[noreturn]] void RaiseInvalidValue() { throw Exception("invalid parameter value"); }

// Returns the length of what was written. A `room` of 0 is no limit for a blob.
size_t Convert(const TOnDemandConverter& converter, const TStoredValue& source, void* dest,
               size_t room) {
  // TConvertInfo counts in int32_t, so both lengths are checked before the casts below could cut
  // them.
  if (std::max(source.Length, room) > INT32_MAX) RaiseInvalidValue();
  TConvertInfo info{.Source = source.Data,
                    .SourceLength = static_cast<int32_t>(source.Length),
                    .Dest = dest,
                    .DestLength = static_cast<int32_t>(room)};
  TCell date;
  // Date converters read the internal form of their type, not a TDateTime. `date` is declared
  // outside this block because info.Source points into it during the call.
  if (IsDateTimeType(source.DataType)) {
    DateTimeToInternal(source.As<TDateTime>(), date, DateFormatOf(source.DataType));
    info.Source = date.data();
  }
  if (converter.GetDataConverter(info) != TConvertStatus::csSuccess) RaiseInvalidValue();
  // DestLength goes in as the room and comes back as the length written.
  return static_cast<size_t>(info.DestLength);
}

Variant ConvertToBlob(const TOnDemandConverter& converter, const TStoredValue& source) {
  Ref<TBlob> blob = MakeRef<TBlob>();
  // The converter gets the address of a pointer to the blob, not a buffer; `blob` keeps the
  // ownership.
  TSharedObject* cell = blob.get();
  Convert(converter, source, &cell, 0);
  return blob;
}

Variant ConvertToValue(const TOnDemandConverter& converter, const TStoredValue& source) {
  const TDataType type = converter.DestType;
  // A short source can grow as text: an int64_t has Length 0 here but may need 20 characters.
  const size_t room = std::max(source.Length, kLeastRoom);
  TBytes dest(GetClientSize(type, room));
  const size_t length = Convert(converter, source, dest.data(), room);
  if (IsDateTimeType(type)) return InternalToDateTime(dest, DateFormatOf(type));
  return ReadVariant({dest.data(), HasValueLen(type) ? length : 0, type});
}

}  // namespace

TPythonValueInfo TPythonValueInfo::Of(PyObject* value) {
  const TPythonType kind = PythonTypeOf(value);
  return {value, kind, BytesOf(value, kind).size()};
}

Variant ValueToVariant(const TPythonValueInfo& value, TDataType param_type,
                       const TConverterManager& converters) {
  // None has no stored form, and PythonToFieldValue would raise for it.
  if (value.ValueType == ptNone) return Null;
  TCell cell;
  const TStoredValue source = PythonToFieldValue(value.Value, value.ValueType, cell);
  if (source.DataType == param_type) return ReadVariant(source);

  const TOnDemandConverter* converter =
      converters.GetOnDemandConverter(source.DataType, param_type);
  if (!converter) throw Exception("invalid param type");
  return IsBlobDataType(param_type) ? ConvertToBlob(*converter, source)
                                    : ConvertToValue(*converter, source);
}

}  // namespace tazmir
