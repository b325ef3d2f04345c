/*
 * Turns values spelled as text into the bytes they occupy in memory, and runs conversion cases on
 * them. Make picks a parser by type and fits the result to the type's width. Check passes source
 * and target type to Convert, once strictly and once with errors ignored, and compares status and
 * written value with the expected ones. The parsers take invalid values on purpose, so that a
 * converter's own checks can be tested.
 */
#include "datatypemap/cases.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/text/hex.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/utf.h"
#include "runtime/utility.h"

namespace tazmir::test {
namespace {

template <class T>
TBytes ImageOf(const T& value) {
  TBytes bytes(sizeof value);
  StoreUnaligned(bytes.data(), value);
  return bytes;
}

// The fields as they are written, valid or not.
TSQLTimeStampOffset FieldsOf(const std::string& spelling) {
  TSQLTimeStampOffset value;
  TSQLTimeStamp& t = value.Local;
  // Scanning stops at the first mismatch and the remaining fields keep their defaults, so a date
  // alone is enough. No range is checked, hence month 13 gets through. The fraction is read as a
  // plain number: .250 gives 250, but .25 gives 25.
  std::sscanf(spelling.c_str(), "%hu-%hu-%hu %hu:%hu:%hu.%u %hd:%hd", &t.Year, &t.Month, &t.Day,
              &t.Hour, &t.Minute, &t.Second, &t.Fractions, &value.TimeZoneHour,
              &value.TimeZoneMinute);
  return value;
}

// The fraction is in milliseconds here.
TTimeStamp StampOf(const std::string& spelling) {
  const TSQLTimeStamp t = FieldsOf(spelling).Local;
  return {EncodeDate(DateFieldsOf(t)),
          EncodeTime({t.Hour, t.Minute, t.Second, static_cast<int>(t.Fractions)})};
}

// In the form in which it is spelled, with its trailing zeros.
TBcd DecimalOf(std::string_view spelling) {
  TBcd value;
  if (TakeSign(spelling)) value.SignSpecialPlaces = TBcd::kSignBit;
  // One leading zero is dropped, so "0.5" has a precision of 1 with 1 decimal place.
  if (spelling.starts_with('0')) spelling.remove_prefix(1);
  for (size_t i = 0; i < spelling.size(); ++i) {
    if (spelling[i] == '.') {
      // The places are the characters behind the point: in "12.50" it stands at index 2 of 5,
      // which gives 5 - 2 - 1 = 2, with a precision of 4.
      value.SignSpecialPlaces |= spelling.size() - i - 1;
    } else {
      value.SetDigit(value.Precision++, spelling[i] - '0');
    }
  }
  return value;
}

TBytes BytesOf(TDataType type, const std::string& spelling) {
  // This comes first so that raw memory can be given for a value of any type, even one that no
  // spelling would produce.
  if (spelling.starts_with('#')) return HexToBytes(spelling.substr(1));
  if (IsBytesType(type) || type == dtBlob) return HexToBytes(spelling);
  if (IsWideStringType(type) || type == dtWideMemo) return ToBytes(AsBytes(ToUtf16(spelling)));
  if (type == dtUInt64) return ImageOf(StrToInt<uint64_t>(spelling));
  // Smaller integers are made 64 bits wide here and cut down by Make. With the low byte first,
  // "258" as dtInt16 keeps 02 01. dtUInt64 is handled above because its upper half does not fit
  // int64_t.
  if (IsIntegerType(type) || type == dtBoolean) return ImageOf(StrToInt<int64_t>(spelling));
  switch (type) {
    case dtSingle:
      return ImageOf(StrToFloat<float>(spelling));
    case dtDouble:
    case dtCurrency:
      return ImageOf(StrToFloat<double>(spelling));
    case dtExtended:
      return ImageOf(StrToFloat<long double>(spelling));
    case dtBCD:
      return ImageOf(TryBcdToCurrency(StrToBcd(spelling)).value());
    case dtFmtBCD:
      return ImageOf(DecimalOf(spelling));
    case dtDate:
      return ImageOf(StampOf(spelling).Date);
    case dtTime:
      // The scan begins with a date, so a time alone gets one in front; only the time is used.
      return ImageOf(StampOf("1-1-1 " + spelling).Time);
    case dtDateTime:
      return ImageOf(ToDateTimeMs(StampOf(spelling)));
    case dtSQLTimeStamp:
    case dtSQLTimeStampOffset:
      return ImageOf(FieldsOf(spelling));
    default:
      return ToBytes(spelling);
  }
}

std::string Show(const TValue& value) {
  const std::string shown = value.type == dtVariant
                                ? value.variant.TryTo<std::string>().value_or("?")
                                : BytesToUpperHex(value.bytes);
  return Format("type %d: %s", ToUnderlying(value.type), shown);
}

}  // namespace

TValue Make(TDataType type, std::string_view spelling) {
  TBytes bytes = BytesOf(type, std::string(spelling));
  // Pads with zeros or cuts to the fixed width. Types without one, such as texts and bytes, keep
  // their length.
  if (WidthOf(type)) bytes.resize(WidthOf(type));
  return {type, bytes};
}

TResult Convert(const TSpelled& source, TDataType to, const TOptions& options) {
  const TConvertProcedure converter = ConverterOf(source.value.type, to);
  TAZMIR_CHECK(converter, "No converter");
  return Convert(converter, source.value, to, options);
}

void Check(const TCase& test) {
  const TValue& expected = test.expected.value;
  SCOPED_TRACE(Show(test.source.value) + " to " + Show(expected));
  TOptions options = test.options;
  for (bool ignore : {false, true}) {
    options.ignore = ignore;
    const TResult result = Convert(test.source, expected.type, options);
    // The strict run may stop at an earlier error than the one reported when errors are ignored.
    const TConvertStatus status = ignore ? test.status : test.strict_status.value_or(test.status);
    EXPECT_EQ(int{ToUnderlying(result.status)}, int{ToUnderlying(status)}) << "ignore " << ignore;
    // A failed strict conversion writes nothing, so there is no value to compare.
    if (!result.written) continue;
    EXPECT_EQ(Show(*result.written), Show(expected));
    // Show prints "?" for a variant without a text form, so unequal variants could look alike;
    // this compares them directly.
    EXPECT_TRUE(result.written->variant == expected.variant);
  }
}

void Check(std::initializer_list<TCase> cases) {
  for (const TCase& test : cases) Check(test);
}

}  // namespace tazmir::test
