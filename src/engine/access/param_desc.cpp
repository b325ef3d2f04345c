/*
 * Moves parameter values between a descriptor and an engine's parameter. A table gives each data
 * type its engine type and a carrier, a pair of functions that write and read the value in the
 * form the engine takes. WriteEngineValue and ReadEngineValue pick the carrier by data type,
 * except that blobs are moved by methods of their own and some byte values are written as GUIDs. A
 * second table maps parameter directions both ways.
 */
#include "engine/access/param_desc.h"

#include <algorithm>

#include "engine/host/parameter_api.h"
#include "engine/types/decimal_text.h"
#include "engine/types/ticks.h"
#include "engine/types/type_codes.h"
#include "foundation/time/sql_timestamp.h"
#include "runtime/format.h"

namespace tazmir {
namespace {

using Api = TAdoNetParameterApi;

// How one kind of value crosses the boundary.
struct TCarrier {
  // Both pointers are null in kThroughBlob, so blob types must be sorted out before a carrier is
  // called.
  void (*write)(const Variant& value, Api& parameter);
  Variant (*read)(const Api& parameter);
};

// A value that the engine takes and gives as a T.
template <class T, auto kSet, auto kGet>
constexpr TCarrier kAs = {
    [](const Variant& value, Api& parameter) { (parameter.*kSet)(value.To<T>()); },
    [](const Api& parameter) -> Variant { return (parameter.*kGet)(); }};

// A text that comes back as UTF-8.
template <auto kSet, auto kGet>
constexpr TCarrier kAsUtf8 = {
    kAs<std::u16string, kSet, kGet>.write,
    [](const Api& parameter) -> Variant { return ToUtf8((parameter.*kGet)()); }};

// The two text carriers write alike and differ in what they read: this one gives UTF-8, the wide
// one leaves the engine's UTF-16 as it is.
constexpr auto kAnsiText = kAsUtf8<&Api::SetParameterAsString, &Api::GetParameterAsString>;
constexpr auto kWideText =
    kAs<std::u16string, &Api::SetParameterAsString, &Api::GetParameterAsString>;

// The amount crosses as text in both directions. What comes back passes through
// DecimalTextFromEngine before it is parsed, and a text that is no amount raises EConvertError
// instead of giving 0.
constexpr TCarrier kCurrency = {
    [](const Variant& value, Api& parameter) {
      parameter.SetParameterAsCurrency(ToUtf16(CurrencyToStr(value.To<TCurrency>())));
    },
    [](const Api& parameter) -> Variant {
      const std::string text = DecimalTextFromEngine(parameter.GetParameterAsCurrency());
      if (const auto amount = Variant(text).TryTo<TCurrency>()) return *amount;
      throw EConvertError(Format("\"%s\" is an invalid float", text));
    }};

// Like kCurrency it crosses as text, but through TBcd, so the value is not squeezed into a
// TCurrency.
constexpr TCarrier kDecimal = {
    [](const Variant& value, Api& parameter) {
      parameter.SetParameterAsDecimal(ToUtf16(BcdToStr(value.To<TBcd>())));
    },
    [](const Api& parameter) -> Variant {
      return StrToBcd(DecimalTextFromEngine(parameter.GetParameterAsDecimal()));
    }};

// Serves dates, times and both together: the value crosses as a count of ticks, and the engine
// type in kKinds tells them apart.
constexpr TCarrier kDateTime = {
    [](const Variant& value, Api& parameter) {
      parameter.SetParameterAsCharpTicks(DateTimeToTicks(value.To<TDateTime>()));
    },
    [](const Api& parameter) -> Variant {
      return TicksToDateTime(parameter.GetParameterAsCharpTicks());
    }};

constexpr TCarrier kTimeStamp = {
    [](const Variant& value, Api& parameter) {
      parameter.SetParameterAsCharpTicks(SQLTimeStampToTicks(VarToSQLTimeStamp(value)));
    },
    [](const Api& parameter) -> Variant {
      return TicksToSQLTimeStamp(parameter.GetParameterAsCharpTicks());
    }};

// Has its own pair of engine calls, since the offset has to travel along with the ticks.
constexpr TCarrier kTimeStampOffset = {
    [](const Variant& value, Api& parameter) {
      parameter.SetParameterAsCharpTicksOffset(
          SQLTimeStampOffsetToTicks(VarToSQLTimeStampOffset(value)));
    },
    [](const Api& parameter) -> Variant {
      return TicksToSQLTimeStampOffset(parameter.GetParameterAsCharpTicksOffset());
    }};

constexpr TCarrier kBytes = {
    [](const Variant& value, Api& parameter) {
      // Bytes are passed on directly. Any other value is converted to a string and its bytes are
      // sent; that temporary string lives until the call has returned.
      if (const auto* bytes = value.GetIf<TBytes>()) return parameter.SetParameterAsBytes(*bytes);
      parameter.SetParameterAsBytes(AsBytes(value.To<std::string>()));
    },
    [](const Api& parameter) -> Variant { return parameter.GetParameterAsBytes(); }};

// A blob is filled in place, so the descriptor moves it itself.
constexpr TCarrier kThroughBlob = {};

struct TParamKind {
  TDataType data_type;
  TDbType db_type;
  TCarrier carrier;
};

using enum TDbType;

// One row for each data type, found by KindOf. The engine type and the carrier are chosen apart:
// dtInt8 is declared as Int32 but its value crosses as an int8_t, and dtFmtBCD is declared as
// Double but crosses as decimal text. dtBCD uses the currency carrier, so it holds what a
// TCurrency can hold.
constexpr TParamKind kKinds[] = {
    {dtAnsiString, String, kAnsiText},
    {dtAnsiStringRef, String, kAnsiText},
    {dtWideString, String, kWideText},
    {dtWideStringRef, String, kWideText},
    {dtAnsiFixedChar, StringFixedLength, kAnsiText},
    {dtWideFixedChar, StringFixedLength, kWideText},
    {dtInt8, Int32, kAs<int8_t, &Api::SetParameterAsSByte, &Api::GetParameterAsSByte>},
    {dtInt16, Int32, kAs<int16_t, &Api::SetParameterAsInt16, &Api::GetParameterAsInt16>},
    {dtInt32, Int32, kAs<int32_t, &Api::SetParameterAsInt32, &Api::GetParameterAsInt32>},
    {dtInt64, Int64, kAs<int64_t, &Api::SetParameterAsInt64, &Api::GetParameterAsInt64>},
    {dtUInt8, Int32, kAs<uint8_t, &Api::SetParameterAsByte, &Api::GetParameterAsByte>},
    {dtUInt16, Int32, kAs<uint16_t, &Api::SetParameterAsUInt16, &Api::GetParameterAsUInt16>},
    {dtUInt32, UInt32, kAs<uint32_t, &Api::SetParameterAsUInt32, &Api::GetParameterAsUInt32>},
    {dtUInt64, UInt64, kAs<uint64_t, &Api::SetParameterAsUInt64, &Api::GetParameterAsUInt64>},
    {dtSingle, Double, kAs<float, &Api::SetParameterAsFloat, &Api::GetParameterAsFloat>},
    {dtDouble, Double, kAs<double, &Api::SetParameterAsDouble, &Api::GetParameterAsDouble>},
    {dtCurrency, Currency, kCurrency},
    {dtBCD, Currency, kCurrency},
    {dtFmtBCD, Double, kDecimal},
    {dtDate, Date, kDateTime},
    {dtTime, Time, kDateTime},
    {dtDateTime, DateTime, kDateTime},
    {dtSQLTimeStamp, DateTime, kTimeStamp},
    {dtSQLTimeStampOffset, DateTimeOffset, kTimeStampOffset},
    {dtBoolean, Boolean, kAs<bool, &Api::SetParameterAsBoolean, &Api::GetParameterAsBoolean>},
    {dtBytes, Binary, kBytes},
    {dtVarBytes, Binary, kBytes},
    {dtBlob, Binary, kThroughBlob},
    {dtMemo, String, kThroughBlob},
    {dtWideMemo, String, kThroughBlob},
    {dtGuid, Guid, kAsUtf8<&Api::SetParameterAsGuid, &Api::GetParameterAsGuid>},
    {dtXml, Xml, kAsUtf8<&Api::SetParameterAsXML, &Api::GetParameterAsXML>},
};

// A data type without a row raises an error, so a new type needs a row before a parameter can use
// it.
const TParamKind& KindOf(TDataType data_type) {
  const auto* kind = std::ranges::find(kKinds, data_type, &TParamKind::data_type);
  if (kind == std::end(kKinds)) RaiseUnsupportedDataType();
  return *kind;
}

struct TDirection {
  TParamDirection ours;
  TAdoNetParameterDirection engines;
};

// Order matters: pdInput and pdUnknown both map to Input, and a search takes the first match. With
// pdInput ahead, Input from the engine comes back as pdInput and never as pdUnknown.
constexpr TDirection kDirections[] = {
    {TParamDirection::pdInput, TAdoNetParameterDirection::Input},
    {TParamDirection::pdUnknown, TAdoNetParameterDirection::Input},
    {TParamDirection::pdOutput, TAdoNetParameterDirection::Output},
    {TParamDirection::pdInputOutput, TAdoNetParameterDirection::InputOutput},
    {TParamDirection::pdResult, TAdoNetParameterDirection::ReturnValue},
};

}  // namespace

// For a string type the subtype is asked first: with dtXml it is declared as Xml, with
// dtAnsiFixedChar as StringFixedLength. Other subtypes leave the choice to the table. This changes
// the declared type alone, as the value is still carried by its data type.
TDbType TAdoNetParamDesc::GetDbType() const {
  if (IsStringType(GetDataType())) {
    if (GetSubDataType() == dtXml) return Xml;
    if (GetSubDataType() == dtAnsiFixedChar) return StringFixedLength;
  }
  return KindOf(GetDataType()).db_type;
}

void TAdoNetParamDesc::SetEngineDbType(Api& parameter) const {
  parameter.SetParameterDbType(GetDbType());
}

void TAdoNetParamDesc::ClearEngineValue(Api& parameter) { parameter.ClearParameter(); }

// The blob test comes first because blob types have no carrier to call. The GUID test must precede
// the last branch, which would send the same bytes as plain binary.
void TAdoNetParamDesc::WriteEngineValue(Api& parameter) const {
  if (tazmir::IsBlobDataType(GetDataType())) {
    WriteEngineBlob(parameter);
  } else if (const TBytes* guid = GuidBytes()) {
    // The bytes need not be aligned for a TGUID, so they are copied out rather than read through a
    // cast pointer.
    parameter.SetParameterAsGuid(ToUtf16(GUIDToString(LoadUnaligned<TGUID>(guid->data()))));
  } else {
    KindOf(GetDataType()).carrier.write(GetItemValue(0), parameter);
  }
}

// A blob is filled in place, while other values are converted by their carrier and then set as a
// new value.
void TAdoNetParamDesc::ReadEngineValue(const Api& parameter) {
  if (tazmir::IsBlobDataType(GetDataType())) {
    ReadEngineBlob(parameter);
  } else {
    SetValue(KindOf(GetDataType()).carrier.read(parameter));
  }
}

// Null unless guid_bytes_ is set, the type is a byte type, and both the declared size and the
// actual length are that of a TGUID, 16 bytes. A value of 15 bytes under a declared size of 16 is
// thus written as binary.
const TBytes* TAdoNetParamDesc::GuidBytes() const {
  const bool is_bytes = GetDataType() == dtBytes || GetDataType() == dtVarBytes;
  if (!guid_bytes_ || !is_bytes || GetSize() != sizeof(TGUID)) return nullptr;
  const auto* bytes = GetItemValue(0).GetIf<TBytes>();
  return bytes && bytes->size() == sizeof(TGUID) ? bytes : nullptr;
}

// Null means that no object is held. An object of another class raises an error, so that it is not
// mistaken for a missing blob.
TBlob* TAdoNetParamDesc::GetBlob() const {
  TSharedObject* object = GetObject();
  auto* blob = dynamic_cast<TBlob*>(object);
  if (object && !blob) throw Exception("Cannot convert type");
  return blob;
}

// Without a blob the engine's value is cleared. dtBlob goes as bytes, and the memo types go as
// wide text.
void TAdoNetParamDesc::WriteEngineBlob(Api& parameter) const {
  const TBlob* blob = GetBlob();
  if (!blob) {
    ClearEngineValue(parameter);
  } else if (GetDataType() == dtBlob) {
    parameter.SetParameterAsBytes(blob->GetAsBytes());
  } else {
    parameter.SetParameterAsString(blob->GetAsWideString());
  }
}

void TAdoNetParamDesc::ReadEngineBlob(const Api& parameter) {
  // The read fills an existing blob, so one has to be made first if the parameter has none.
  if (!GetBlob()) CreateBlobValues();
  if (GetDataType() == dtBlob) {
    GetBlob()->SetAsBytes(parameter.GetParameterAsBytes());
  } else {
    GetBlob()->SetAsWideString(parameter.GetParameterAsString());
  }
  // This path does not go through SetValue, so the null state is cleared here, after the blob has
  // been filled.
  SetNull(false);
}

TAdoNetParameterDirection GetEngineDirection(TParamDirection direction) {
  const auto* found = std::ranges::find(kDirections, direction, &TDirection::ours);
  if (found == std::end(kDirections))
    throw Exception("Internal error: invalid parameter direction");
  return found->engines;
}

// The reverse of GetEngineDirection, except that a pdUnknown sent out as Input returns as pdInput.
// A direction outside the table raises an error.
TParamDirection AdoNetDirectionToParamDirection(TAdoNetParameterDirection direction) {
  const auto* found = std::ranges::find(kDirections, direction, &TDirection::engines);
  if (found == std::end(kDirections)) {
    throw Exception("Internal error: invalid AdoNet parameter direction");
  }
  return found->ours;
}

}  // namespace tazmir
