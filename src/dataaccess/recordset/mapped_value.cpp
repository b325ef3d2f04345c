/*
 * Runs a field's converters between its stored and its mapped form. Read prepares a cell of the
 * size that RoomFor allows, lets the converter fill it and then brings the result into its
 * in-place form. WriteMappedValue goes the other way: it builds the stored form of the mapped type
 * in a temporary cell and converts from there into the record's slot. Both pass dates through
 * ConverterFormOf and leave errors to Convert. What Read returns points into the object's own
 * cell, so the next Read through the same object overwrites it.
 */
#include "dataaccess/recordset/mapped_value.h"

#include <algorithm>
#include <array>

#include "dataaccess/record/value_forms.h"
#include "datatypemap/converter_dictionary.h"
#include "foundation/text/hex.h"
#include "runtime/date_text.h"
#include "runtime/utf.h"
#include "values/blob.h"
#include "values/string_heap.h"
#include "values/variant_object.h"

namespace tazmir {
namespace {

// No conversion between texts and bytes makes more units of one.
constexpr size_t kMostUnitsPerUnit = 3;
// Nor does any make more of a number or a date, apart from what its format adds.
constexpr size_t kMostUnitsOfAScalar = 1024;

using TDateCell = std::array<uint8_t, sizeof(TDateTime)>;

bool IsSized(TDataType type) { return IsStringType(type) || IsBytesType(type); }
bool IsByReference(TDataType type) { return IsHeapType(type) || type == dtBytesRef; }
bool IsObject(TDataType type) { return IsBlobDataType(type) || type == dtVariant; }
TDataType InPlace(TDataType type) { return type == dtBytesRef ? dtBytes : InPlaceType(type); }
// The bytes of a dtVarBytes cell start after a count, so pointers into the cell must skip this
// much.
size_t CountSize(TDataType type) { return InPlace(type) == dtVarBytes ? sizeof(TValueLen) : 0; }
// A larger size is passed on as INT32_MAX, since a plain cast could turn it negative.
int32_t ToInt32(size_t size) { return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)); }

// Converters take a date as a day number or as milliseconds, where records keep a TDateTime.
const void* ConverterFormOf(const TStoredValue& value, TDateCell& cell) {
  // For a date the result points into `cell`, which must therefore outlive the conversion.
  if (!IsDateTimeType(value.DataType)) return value.Data;
  DateTimeToInternal(value.As<TDateTime>(), cell, DateFormatOf(value.DataType));
  return cell.data();
}

// Serves the error message in Convert, so a value that has no text form gives an empty string and
// not a second exception.
std::string TextOf(const TStoredValue& value, const TCRMapRule& rule) {
  if (value.DataType == dtSQLTimeStamp) {
    return SQLTimeStampToStr(rule.Format, value.As<TSQLTimeStamp>());
  }
  if (IsBlobDataType(value.DataType)) {
    const TBlob& blob = *value.Object<TBlob>();
    return value.DataType == dtBlob ? BytesToUpperHex(blob.GetAsBytes()) : blob.GetAsString();
  }
  const Variant variant = ReadVariant(value);
  if (const auto* bytes = variant.GetIf<TBytes>()) return BytesToUpperHex(*bytes);
  return variant.TryTo<std::string>().value_or("");
}

// `value` is what the source of `info` holds.
void Convert(TConvertProcedure converter, TConvertInfo& info, const TCRFieldDesc& field,
             const TStoredValue& value) {
  const TCRMapRule& rule = *field.MapRule;
  info.IgnoreConvertErrors = rule.IgnoreErrors;
  info.Format = rule.Format;
  const TConvertStatus status = converter ? converter(info) : TConvertStatus::csInvalidDataMapping;
  // IgnoreErrors forgives a conversion that failed but not a missing converter, which raises in
  // either case. After a forgiven failure the caller goes on with what the converter left.
  if (status == TConvertStatus::csSuccess || (converter && rule.IgnoreErrors)) return;
  RaiseDataMappingError(field.Name, status, TextOf(value, rule));
}

// The converter's DestLength. A cell is made no larger than this value can need.
size_t RoomFor(const TCRFieldDesc& field, const TStoredValue& stored) {
  if (IsBlobDataType(field.GetDataType())) return std::max(field.MapRule->FieldLength, 0);
  if (!IsSized(field.GetDataType())) return field.MapLength;
  if (IsBlobDataType(stored.DataType)) {
    const size_t size = stored.Object<TBlob>()->GetSize();
    // A wide memo of 100 bytes holds 50 units and so gets room for 150.
    const size_t whole = stored.DataType == dtWideMemo ? size / 2 * kMostUnitsPerUnit : size;
    return field.MapsWholeValue() ? whole : std::min(whole, field.MapCapacity);
  }
  if (stored.DataType == dtVariant) return field.MapCapacity;
  if (!IsSized(stored.DataType))
    return std::min(field.MapCapacity,
                    kMostUnitsOfAScalar + field.MapRule->Format.size() * kMostUnitsPerUnit);
  // Ten units get room for 30. MapCapacity limits this only when the rule gives a length, so that
  // without one a long value is not cut.
  const size_t most = stored.Length * kMostUnitsPerUnit;
  return field.MapRule->FieldLength < 0 ? most : std::min(most, field.MapCapacity);
}

size_t LengthWritten(TDataType type, const TConvertInfo& info) {
  if (type == dtGuid) return kGuidTextSize;
  return IsSized(type) ? std::max(info.DestLength, 0) : 0;
}

// The bytes of the first `count` characters of UTF-8 text.
size_t FirstCharacters(std::string_view text, size_t count) {
  size_t size = 0;
  // The inner minimum stops a sequence that is broken off at the end of the text from carrying the
  // size past it.
  for (; count > 0 && size < text.size(); --count) {
    size += std::min(FirstCodePoint(text.substr(size)).size, text.size() - size);
  }
  return size;
}

}  // namespace

TStoredValue TMappedValue::Read(const TCRFieldDesc& field, const TStoredValue& stored,
                                TStringHeap& heap) {
  const TDataType type = field.GetDataType();
  if (field.MapsWholeValue() && IsBytesType(type)) {  // A converter's count would end at 16 bits.
    cell_ = stored.Object<TBlob>()->GetAsBytes();
    return {cell_.data(), cell_.size(), InPlace(type)};
  }

  const size_t room = RoomFor(field, stored);
  // This has to come before cell_.data() is taken below, because assigning to the cell may move
  // its memory.
  PrepareCell(type, room);
  TDateCell date;
  // DestLength goes in as the room and comes back as the length written, which LengthWritten then
  // reads. A source without a length of its own passes the field's declared one.
  TConvertInfo info{.StringHeap = &heap,
                    .Source = ConverterFormOf(stored, date),
                    .SourceLength = ToInt32(field.HasValueLen() ? stored.Length : field.Length),
                    .SourceScale = field.Scale,
                    .Dest = cell_.data(),
                    .DestLength = ToInt32(room),
                    .DestScale = field.MapScale};
  Convert(field.Converter->GetDataConverter, info, field, stored);

  size_t length = LengthWritten(type, info);
  if (IsByReference(type)) {
    MoveOutOfHeap(type, length, heap);
  } else if (IsDateTimeType(type)) {
    StoreUnaligned(cell_.data(), InternalToDateTime(cell_, DateFormatOf(type)));
  } else if (IsBlobDataType(type)) {
    // Either our own blob, which has no earlier value to return to, or the record's, lent.
    auto* blob = static_cast<TBlob*>(LoadUnaligned<TSharedObject*>(cell_.data()));
    if (blob == object_.get() && blob->Cached()) blob->Commit();
    // Holding a reference keeps a lent blob alive for as long as the cell points at it. It is
    // taken before the old one is dropped, so our own blob survives being assigned to itself.
    object_ = Ref<TSharedObject>::Retain(blob);
  }
  // The converter's room was in bytes but the rule counts characters. With a rule length of 3 the
  // room may be 12 bytes, and 12 ASCII letters must still be cut to 3.
  if (IsAnsiStringType(type) && field.MapRule->FieldLength >= 0) {
    length = FirstCharacters(AsText(ByteView(cell_.data(), length)), field.MapLength);
  }
  return {cell_.data() + CountSize(type), length, InPlace(type)};
}

void TMappedValue::PrepareCell(TDataType type, size_t room) {
  // A type held by reference needs space for the pointer alone, as the converter supplies the
  // buffer from the string heap.
  cell_.assign(IsByReference(type) ? sizeof(void*) : GetClientSize(type, room), 0);
  if (!IsObject(type)) return;
  if (type == dtVariant) {
    object_ = MakeRef<TVariantObject>();
  } else {
    object_ = MakeRef<TBlob>(/*is_unicode=*/type == dtWideMemo);
  }
  // The cell holds a bare pointer; object_ is what owns the object.
  StoreUnaligned(cell_.data(), object_.get());
}

void TMappedValue::MoveOutOfHeap(TDataType type, size_t length, TStringHeap& heap) {
  // The pointer must be read before the cell that holds it is replaced by the value itself.
  auto* buffer = LoadUnaligned<uint8_t*>(cell_.data());
  cell_.assign(GetClientSize(InPlace(type), length), 0);
  const size_t unit = IsWideStringType(type) ? sizeof(char16_t) : 1;
  // A count in front of the bytes is copied along, so Read can skip it as it does in a cell filled
  // in place. A null buffer leaves zeros.
  if (buffer) std::copy_n(buffer, CountSize(type) + length * unit, cell_.data());
  heap.DisposeBuf(buffer);
}

void WriteMappedValue(const TCRFieldDesc& field, const TFieldSlot& slot, ByteView value,
                      TStringHeap& heap) {
  // First to the stored form of the mapped type, with its length in front.
  const TDataType type = field.GetDataType();
  // The room for the length lies directly before the data, so one pointer to the cell's start can
  // pass both.
  TBytes cell(sizeof(TValueLen) + GetClientSize(InPlace(type), value.size()));
  const TFieldSlot mapped{cell.data() + sizeof(TValueLen), cell.data(), InPlace(type),
                          value.size()};
  TStoredValue source = mapped.Value();
  if (IsObject(type)) {
    TAZMIR_CHECK(value.size() >= sizeof(void*) && LoadUnaligned<void*>(value.data()),
                 "Invalid data size");
    // The client form of an object is a pointer to it, so the converter reads the caller's bytes
    // directly.
    source.Data = value.data();
  } else if (IsSized(type) && CountSize(type) == 0) {  // As it is, however long.
    CopyBytes(value, mapped.Data);
    // The count before the data is not written on this path, so the length is set by hand: 12
    // bytes of wide text are 6 units.
    source.Length = value.size() / (IsWideStringType(type) ? sizeof(char16_t) : 1);
  } else {
    WriteClientForm(mapped, value, heap, /*is_database_value=*/true);
    source = mapped.Value();
  }

  TDateCell source_date;
  TDateCell dest_date{};
  // Counted bytes are passed from their count onwards, dates in the converter's form, and other
  // values as they lie.
  const void* content = CountSize(type) != 0 ? cell.data() : ConverterFormOf(source, source_date);
  const bool to_date = IsDateTimeType(slot.DataType);
  const size_t room = field.IsBlob() ? 0 : field.HasValueLen() ? slot.Capacity : field.Length;
  // For a type held by reference the converter expects the address of a pointer, hence the extra
  // level around `content`.
  TConvertInfo info{
      .StringHeap = &heap,
      .Source = IsByReference(type) ? &content : content,
      .SourceLength = ToInt32(IsSized(type) || type == dtGuid ? source.Length : field.MapLength),
      .SourceScale = field.MapScale,
      .Dest = to_date ? dest_date.data() : slot.Data,
      .DestLength = ToInt32(room),
      .DestScale = field.Scale};
  Convert(field.Converter->PutDataConverter, info, field, source);

  // The converter wrote a date in its own form to a local buffer, and the slot takes it once
  // Convert has returned.
  if (to_date) slot.Set(InternalToDateTime(dest_date, DateFormatOf(slot.DataType)));
  // The stored length changes only after Convert, so a conversion that raises leaves the old one
  // in place.
  if (slot.LenBuf) {
    StoreUnaligned(slot.LenBuf, static_cast<TValueLen>(LengthWritten(slot.DataType, info)));
  }
}

}  // namespace tazmir
