#include "dataaccess/memory/value_comparison.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dataaccess/record/value_forms.h"
#include "foundation/text/char_buffer.h"
#include "foundation/text/collation.h"
#include "foundation/time/sql_timestamp.h"
#include "runtime/date_text.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "runtime/utility.h"
#include "runtime/variant_ops.h"
#include "values/blob.h"
#include "values/variant_object.h"
#include "values/vector.h"

namespace tazmir {

using enum TCompareOption;

namespace {

template <class T>
int Order(const T& a, const T& b) {
  return int{a > b} - int{a < b};
}

template <class T>
int OrderAs(const TStoredValue& a, const TStoredValue& b) {
  return Order(a.As<T>(), b.As<T>());
}

int CompareFloats(long double a, long double b, double tolerance = 0) {
  if (std::isnan(a) || std::isnan(b)) return Order(std::isnan(a), std::isnan(b));
  return std::abs(a - b) <= tolerance ? 0 : Order(a, b);
}

// Before 1899-12-30 the days count backward but the fraction counts forward.
double LinearDays(double days) { return days < 0 ? 2 * std::trunc(days) - days : days; }

int CompareDateTimes(const TStoredValue& a, const TStoredValue& b) {
  return CompareFloats(LinearDays(a.As<double>()), LinearDays(b.As<double>()),
                       kDateTimeCompareTolerance);
}

// A value of fixed length is filled up with zeros, which do not count.
int CompareBytes(const TStoredValue& a, const TStoredValue& b, TCompareOptions options) {
  ByteView first = a.Bytes();
  ByteView second = b.Bytes();
  if (a.DataType == dtBytes) {
    const size_t shorter = std::min(first.size(), second.size());
    ByteView& longer = first.size() > shorter ? first : second;
    while (longer.size() > shorter && longer.back() == 0) longer = longer.first(longer.size() - 1);
  }
  return CompareBinary(first, second, options);
}

const Variant& VariantOf(const TStoredValue& value) {
  return value.Object<TVariantObject>()->Value;
}

bool IsNumeric(const Variant& value) {
  return value.IsInteger() || value.Is<float>() || value.Is<double>() || value.Is<TCurrency>();
}

int CompareVariantValues(const Variant& a, const Variant& b, TCompareOptions options) {
  const auto* a_bytes = a.GetIf<TBytes>();
  const auto* b_bytes = b.GetIf<TBytes>();
  if (a_bytes && b_bytes) {
    const int by_size = Order(a_bytes->size(), b_bytes->size());
    return by_size != 0 ? by_size : CompareBinary(*a_bytes, *b_bytes, options);
  }
  if (a.VarType() == b.VarType() || (IsNumeric(a) && IsNumeric(b))) {
    const std::partial_ordering order = CompareVariants(a, b);
    if (order != std::partial_ordering::unordered) return SignOf(order);
    return CompareFloats(a.To<double>(), b.To<double>());
  }
  if (!a_bytes && !b_bytes && (a.IsText() || b.IsText())) {
    return CompareTextA(a.To<std::string>(), b.To<std::string>(), options);
  }
  return Order(a.VarType(), b.VarType());
}

std::string TimeStampText(const TSQLTimeStamp& stamp) {
  const TFormatSettings& settings = kDefaultFormatSettings;
  std::string format = Format("%s %s", settings.ShortDateFormat, settings.LongTimeFormat);
  if (stamp.Fractions != 0) format += ".zzz";
  return SQLTimeStampToStr(format, stamp);
}

// For a value that is not itself a text.
std::string TextOf(const TStoredValue& value) {
  const TDataType type = value.DataType;
  if (IsIntegerType(type)) return ReadVariant(value).To<std::string>();
  if (IsBlobDataType(type)) return value.Object<TBlob>()->GetAsString();
  if (IsVectorType(type)) return value.Object<TCRVector>()->GetAsString();
  switch (type) {
    case dtSingle:
      return FloatToStr(value.As<float>());
    case dtDouble:
    case dtCurrency:
      return FloatToStr(value.As<double>());
    case dtBCD:
      return CurrencyToStr(value.As<TCurrency>());
    case dtFmtBCD:
      return BcdToStr(value.As<TBcd>());
    case dtDate:
      return FormatDateTime("ddddd", value.As<TDateTime>());
    case dtTime:
      return FormatDateTime("tt", value.As<TDateTime>());
    case dtDateTime:
      return DateTimeToStr(value.As<TDateTime>());
    case dtSQLTimeStamp:
      return TimeStampText(value.As<TSQLTimeStamp>());
    case dtVariant:
      return VariantOf(value).To<std::string>();
    case dtGuid:
      return std::string(value.Text<char>());
    default:
      throw EConvertError("Cannot convert type");
  }
}

// Compares in the width of the first operand.
int CompareTexts(std::string_view a, std::string_view b, TCompareOptions options) {
  return CompareTextA(a, b, options);
}
int CompareTexts(std::string_view a, std::u16string_view b, TCompareOptions options) {
  return CompareTextA(a, ToUtf8(b), options);
}
int CompareTexts(std::u16string_view a, std::string_view b, TCompareOptions options) {
  return CompareTextW(a, ToUtf16(b), options);
}
int CompareTexts(std::u16string_view a, std::u16string_view b, TCompareOptions options) {
  return CompareTextW(a, b, options);
}

template <class Char>
int CompareTextWith(std::basic_string_view<Char> a, const TStoredValue& b, TCompareOptions options,
                    bool trim) {
  const auto trimmed = [&](auto text) { return trim ? WithoutPadding(text) : text; };
  const TDataType type = b.DataType;
  if (IsAnsiStringType(type)) return CompareTexts(trimmed(a), trimmed(b.Text<char>()), options);
  if (IsWideStringType(type)) return CompareTexts(trimmed(a), trimmed(b.Text<char16_t>()), options);

  // The letters in these texts are digits and exponents.
  if (type == dtBCD || type == dtFmtBCD || type == dtGuid || IsVectorType(type)) {
    options.Include(coCaseInsensitive);
  }
  return CompareTexts(a, TextOf(b), options);
}

int CompareBlobWith(const TBlob& a, const TStoredValue& b, TCompareOptions options) {
  if (a.IsUnicode()) return CompareTextWith<char16_t>(a.GetAsWideString(), b, options, false);
  return CompareTextWith<char>(a.GetAsString(), b, options, false);
}

template <class Text>
int Search(Text part, Text text, TCompareOptions options) {
  if (part.empty()) return 1;
  if (!options.Contains(coCaseInsensitive)) return text.find(part) == Text::npos;
  return UnicodeUpperCase(text).find(UnicodeUpperCase(part)) == Text::npos;
}

}  // namespace

TCompareOptions GetSortOptions(TSortType type) {
  if (type == TSortType::stCaseInsensitive) return {coCaseInsensitive};
  if (type == TSortType::stBinary) return {coOrdinalCompare};
  return {};
}

int CompareStrA(std::string_view a, std::string_view b, TCompareOptions options) {
  if (options.Contains(coOrdinalCompare)) return a.compare(b);
  return options.Contains(coCaseInsensitive) ? CollateText(a, b) : CollateStr(a, b);
}

int CompareStrW(std::u16string_view a, std::u16string_view b, TCompareOptions options) {
  if (options.Contains(coOrdinalCompare)) return a.compare(b);
  return options.Contains(coCaseInsensitive) ? CompareWideText(a, b) : CompareWideStr(a, b);
}

int CompareTextA(std::string_view a, std::string_view b, TCompareOptions options) {
  if (options.Contains(coPartialCompare)) return Search(a, b, options);
  if (!options.Contains(coPartialKey) || a.empty()) return CompareStrA(a, b, options);
  return b.size() < a.size() ? 1 : CompareStrA(a, b.substr(0, a.size()), options);
}

int CompareTextW(std::u16string_view a, std::u16string_view b, TCompareOptions options) {
  if (options.Contains(coPartialCompare)) return Search(a, b, options);
  if (!options.Contains(coPartialKey)) return CompareStrW(a, b, options);
  return b.size() < a.size() ? 1 : CompareStrW(a, b.substr(0, a.size()), options);
}

int CompareBinary(ByteView a, ByteView b, TCompareOptions options) {
  if (options.Contains(coPartialCompare)) return AsText(b).find(AsText(a)) == std::string::npos;
  if (options.Contains(coPartialKey)) {
    if (b.size() < a.size()) return 1;
    b = b.first(a.size());
  }
  return Order(AsText(a).compare(AsText(b)), 0);
}

int InternalCompareFieldValue(const TStoredValue& a, const TStoredValue& b, TCompareOptions options,
                              bool trim) {
  switch (a.DataType) {
    case dtAnsiString:
    case dtAnsiStringRef:
    case dtGuid:
      return CompareTextWith(a.Text<char>(), b, options, trim);
    case dtWideString:
    case dtWideStringRef:
      return CompareTextWith(a.Text<char16_t>(), b, options, trim);
    case dtInt8:
      return OrderAs<int8_t>(a, b);
    case dtInt16:
      return OrderAs<int16_t>(a, b);
    case dtInt32:
      return OrderAs<int32_t>(a, b);
    case dtInt64:
    case dtBCD:
      return OrderAs<int64_t>(a, b);
    case dtUInt8:
      return OrderAs<uint8_t>(a, b);
    case dtUInt16:
      return OrderAs<uint16_t>(a, b);
    case dtUInt32:
      return OrderAs<uint32_t>(a, b);
    case dtUInt64:
      return OrderAs<uint64_t>(a, b);
    case dtSingle:
      return CompareFloats(a.As<float>(), b.As<float>());
    case dtDouble:
    case dtCurrency:
      if (IsDateTimeType(b.DataType)) return CompareDateTimes(a, b);
      return CompareFloats(a.As<double>(), b.As<double>());
    case dtFmtBCD:
      return BcdCompare(a.As<TBcd>(), b.As<TBcd>());
    case dtDate:
    case dtTime:
    case dtDateTime:
      return CompareDateTimes(a, b);
    case dtSQLTimeStamp:
      return CompareSQLTimeStamp(a.As<TSQLTimeStamp>(), b.As<TSQLTimeStamp>());
    case dtSQLTimeStampOffset:
      return CompareSQLTimeStampOffset(a.As<TSQLTimeStampOffset>(), b.As<TSQLTimeStampOffset>());
    case dtBoolean:
      return Order(a.As<uint16_t>() != 0, b.As<uint16_t>() != 0);
    case dtBytes:
    case dtVarBytes:
    case dtVarBytesRef:
      return CompareBytes(a, b, options);
    case dtBlob:
    case dtMemo:
    case dtWideMemo:
      return CompareBlobWith(*a.Object<TBlob>(), b, options);
    case dtVariant:
      return CompareVariantValues(VariantOf(a), VariantOf(b), options);
    default:
      if (IsVectorType(a.DataType)) return a.Object<TCRVector>()->Compare(*b.Object<TCRVector>());
      throw Exception(
          Format("Internal error in TData.InternalCompareFieldValuer.\r\nInvalid ValueType: %d",
                 ToUnderlying(a.DataType)));
  }
}

}  // namespace tazmir
