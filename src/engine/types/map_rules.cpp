/*
 * Fills the table that tells, from a column's type code, its declared sizes and the field type
 * asked for, which data type a record stores. The constant arrays hold rules without a type code;
 * the constructor pairs them with codes and passes them to AddFetchConverter. Text is split by
 * length and whole numbers by precision. Instance() fills one manager on its first call and shares
 * it afterwards.
 */
#include "engine/types/map_rules.h"

#include "engine/types/column_typing.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

// Both ends are inclusive, and kAnySize leaves an end open: {10, kAnySize} means 10 or more,
// {kAnySize, 14} means 14 or less.
struct TRange {
  int32_t min = kAnySize;
  int32_t max = kAnySize;
};

constexpr TRange kAny;
constexpr TRange kShort{0, kMaxInRecordLength};
// Starts one past the end of kShort, so no length can match both a string row and a memo row.
constexpr TRange kLong{kMaxInRecordLength + 1, kAnySize};

// A column of such sizes that is asked for as `field_type` is stored as `data_type`.
struct TFetchRule {
  TRange length;
  TRange scale;
  TDataType field_type;
  TDataType data_type;
};

// A fixed-length field type over a varying column is stored as varying text. The kLong rows name
// only memo types, so a longer column asked for as dtAnsiString has no row here.
constexpr TFetchRule kVaryingTextRules[] = {
    {kShort, kAny, dtAnsiString, dtAnsiString},
    {kShort, kAny, dtWideString, dtWideString},
    {kShort, kAny, dtAnsiFixedChar, dtAnsiString},
    {kShort, kAny, dtWideFixedChar, dtWideString},
    {kLong, kAny, dtMemo, dtMemo},
    {kLong, kAny, dtWideMemo, dtWideMemo},
};

constexpr TFetchRule kFixedTextRules[] = {
    {kShort, kAny, dtAnsiFixedChar, dtAnsiFixedChar},
    {kShort, kAny, dtWideFixedChar, dtWideFixedChar},
    {kShort, kAny, dtAnsiString, dtAnsiFixedChar},
    {kShort, kAny, dtWideString, dtWideFixedChar},
    {kLong, kAny, dtMemo, dtMemo},
    {kLong, kAny, dtWideMemo, dtWideMemo},
};

constexpr TFetchRule kDecimalRules[] = {
    {kAny, kAny, dtDouble, dtDouble},
    {kAny, kAny, dtCurrency, dtDouble},
    {kAny, kAny, dtSingle, dtDouble},
    {{kAnySize, 14}, {kAnySize, 4}, dtBCD, dtBCD},  // What fits, before the rest.
    {kAny, kAny, dtBCD, dtFmtBCD},
    {kAny, kAny, dtFmtBCD, dtFmtBCD},
};

// A number without a fraction is stored by its precision, whichever integer is asked for.
struct TIntegerRule {
  TRange precision;
  TDataType data_type;
};

// The ranges follow what the types can hold: 4 digits reach 9999, but 5 could pass 32767; 9 digits
// reach 999999999, but 10 could pass 2147483647.
constexpr TIntegerRule kIntegerRules[] = {
    {{1, 4}, dtInt16}, {{5, 9}, dtInt32}, {{10, kAnySize}, dtInt64}};
constexpr TDataType kIntegerFieldTypes[] = {dtBoolean, dtInt8,  dtUInt8,  dtInt16,
                                            dtUInt16,  dtInt32, dtUInt32, dtInt64};

}  // namespace

TAdoNetConverterManager::TAdoNetConverterManager() {
  const auto add = [this](uint16_t code, const TFetchRule& rule) {
    AddFetchConverter({code, rule.length.min, rule.length.max, rule.scale.min, rule.scale.max,
                       rule.field_type, rule.data_type});
  };

  for (const uint16_t code : {adoAnsiString, adoString}) {
    for (const TFetchRule& rule : kVaryingTextRules) add(code, rule);
  }
  for (const uint16_t code : {adoAnsiStringFixedLength, adoStringFixedLength}) {
    for (const TFetchRule& rule : kFixedTextRules) add(code, rule);
  }
  AddFetchConverter(adoGuid, dtAnsiString);
  AddFetchConverter(adoGuid, dtWideString);
  for (const uint16_t code : {adoDecimal, adoDouble}) {
    for (const TIntegerRule& rule : kIntegerRules) {
      for (const TDataType field_type : kIntegerFieldTypes) {
        // Only a declared scale of 0 matches. With precision 7, a column asked for as dtInt64
        // falls in {5, 9} and is stored as dtInt32.
        add(code, {rule.precision, {0, 0}, field_type, rule.data_type});
      }
    }
  }
  for (const TFetchRule& rule : kDecimalRules) add(adoDecimal, rule);
  AddFetchConverter(adoDateTimeOffset, dtSQLTimeStamp);
}

TAdoNetConverterManager& TAdoNetConverterManager::Instance() {
  static Immortal<TAdoNetConverterManager> manager;
  return *manager;
}

}  // namespace tazmir
