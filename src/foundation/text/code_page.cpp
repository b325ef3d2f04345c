#include "foundation/text/code_page.h"

#include <algorithm>
#include <span>

#include "runtime/format.h"
#include "runtime/platform/system.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr int kWestern = 1252;
constexpr int kSimplifiedChinese = 936;

struct TLocaleRow {
  std::string_view locale;
  int code_page;
};

constexpr TLocaleRow kLanguages[] = {
    {"ar", 1256},      {"az-cyrl", 1251}, {"az-latn", 1254}, {"be", 1251},      {"bg", 1251},
    {"cs", 1250},      {"el", 1253},      {"et", 1257},      {"fa", 1256},      {"he", 1255},
    {"hr", 1250},      {"hu", 1250},      {"ja", 932},       {"kk", 1251},      {"ko", 949},
    {"lt", 1257},      {"lv", 1257},      {"mk", 1251},      {"pa-arab", 1256}, {"pl", 1250},
    {"ro", 1250},      {"ru", 1251},      {"sk", 1250},      {"sl", 1250},      {"sq", 1250},
    {"sr-cyrl", 1251}, {"sr-latn", 1250}, {"th", 874},       {"tr", 1254},      {"uk", 1251},
    {"ur", 1256},      {"uz-arab", 1256}, {"uz-cyrl", 1251}, {"uz-latn", 1254}, {"vi", 1258}};

// Every other Chinese locale uses the simplified script.
constexpr TLocaleRow kTraditionalChinese[] = {{"zh_hk", 950}, {"zh_mo", 950}, {"zh_tw", 950}};

int CodePageIn(std::span<const TLocaleRow> rows, std::string_view locale, int otherwise) {
  const auto row = std::ranges::find(rows, locale, &TLocaleRow::locale);
  return row == rows.end() ? otherwise : row->code_page;
}

struct TCharsetRow {
  int code_page;
  std::string_view name;
};

// The code pages that iconv does not know as "CPn".
constexpr TCharsetRow kCharsets[] = {{37, "IBM037"},           {708, "ISO-8859-6"},
                                     {858, "IBM858"},          {1140, "IBM1140"},
                                     {1141, "IBM1141"},        {1142, "IBM1142"},
                                     {1143, "IBM1143"},        {1144, "IBM1144"},
                                     {1145, "IBM1145"},        {1146, "IBM1146"},
                                     {1147, "IBM1147"},        {1148, "IBM1148"},
                                     {1149, "IBM1149"},        {1361, "JOHAB"},
                                     {10000, "MACINTOSH"},     {10001, "SHIFT_JIS"},
                                     {10002, "BIG5"},          {10003, "EUC-KR"},
                                     {10007, "MAC-CYRILLIC"},  {10008, "EUC-CN"},
                                     {10017, "MAC-UK"},        {10029, "MAC-CENTRALEUROPE"},
                                     {10079, "MAC-IS"},        {12000, "UTF-32LE"},
                                     {12001, "UTF-32BE"},      {20000, "EUC-TW"},
                                     {20105, "US-ASCII"},      {20106, "DIN_66003"},
                                     {20107, "SEN_850200_B"},  {20108, "NS_4551-1"},
                                     {20261, "T.61-8BIT"},     {20269, "ISO_6937"},
                                     {20273, "IBM273"},        {20277, "IBM277"},
                                     {20278, "IBM278"},        {20280, "IBM280"},
                                     {20284, "IBM284"},        {20285, "IBM285"},
                                     {20290, "IBM290"},        {20297, "IBM297"},
                                     {20420, "IBM420"},        {20423, "IBM423"},
                                     {20424, "IBM424"},        {20838, "IBM1160"},
                                     {20866, "KOI8-R"},        {20871, "IBM871"},
                                     {20880, "IBM880"},        {20905, "IBM905"},
                                     {20932, "EUC-JP"},        {20936, "EUC-CN"},
                                     {20949, "EUC-KR"},        {21025, "IBM1025"},
                                     {21866, "KOI8-U"},        {28591, "ISO-8859-1"},
                                     {28592, "ISO-8859-2"},    {28593, "ISO-8859-3"},
                                     {28594, "ISO-8859-4"},    {28595, "ISO-8859-5"},
                                     {28596, "ISO-8859-6"},    {28597, "ISO-8859-7"},
                                     {28598, "ISO-8859-8"},    {28599, "ISO-8859-9"},
                                     {28603, "ISO-8859-13"},   {28605, "ISO-8859-15"},
                                     {38598, "ISO-8859-8"},    {50220, "ISO-2022-JP"},
                                     {50221, "ISO-2022-JP-2"}, {50225, "ISO-2022-KR"},
                                     {50227, "ISO-2022-CN"},   {50930, "IBM930"},
                                     {50933, "IBM933"},        {50935, "IBM935"},
                                     {50937, "IBM937"},        {50939, "IBM939"},
                                     {51932, "EUC-JP"},        {51936, "EUC-CN"},
                                     {51949, "EUC-KR"},        {52936, "HZ"},
                                     {54936, "GB18030"},       {65000, "UTF-7"}};

// The code pages whose characters may take more than one byte. A pair of surrogates never takes
// more than twice what one unit may.
struct TWidthRow {
  int code_page;
  size_t per_unit;
  size_t shifts;  // What a text may need once, such as the escape that ends it.
};

constexpr TWidthRow kWidths[] = {
    {932, 2, 0},   {936, 2, 0},   {949, 2, 0},   {950, 2, 0},   {1255, 3, 0},  {1258, 2, 0},
    {1361, 2, 0},  {10001, 2, 0}, {10002, 2, 0}, {10003, 2, 0}, {10008, 2, 0}, {20261, 2, 0},
    {20936, 2, 0}, {20949, 2, 0}, {51936, 2, 0}, {51949, 2, 0}, {20932, 3, 0}, {51932, 3, 0},
    {12000, 4, 0}, {12001, 4, 0}, {20000, 4, 0}, {54936, 4, 0}, {50930, 4, 1}, {50933, 4, 1},
    {50935, 4, 1}, {50937, 4, 1}, {50939, 4, 1}, {65000, 5, 2}, {52936, 6, 2}, {50220, 8, 4},
    {50221, 8, 4}, {50225, 8, 4}, {50227, 8, 4}};

}  // namespace

int AnsiCodePageOfLocale(std::string_view locale) {
  const auto before = [&](char end) { return LowerCase(locale.substr(0, locale.find(end))); };
  if (StartsWithText(locale, "zh")) {
    return CodePageIn(kTraditionalChinese, before('@'), kSimplifiedChinese);
  }
  return CodePageIn(kLanguages, before('_'), kWestern);
}

int GetLocaleAnsiCodePage() { return AnsiCodePageOfLocale(GetLocaleName()); }

std::string CharsetNameOfCodePage(int code_page) {
  const auto* row = std::ranges::find(kCharsets, code_page, &TCharsetRow::code_page);
  return row == std::end(kCharsets) ? Format("CP%d", code_page) : std::string(row->name);
}

size_t MaxByteCountOfCodePage(int code_page, size_t char_count) {
  const auto* row = std::ranges::find(kWidths, code_page, &TWidthRow::code_page);
  if (row == std::end(kWidths)) return char_count;
  return row->per_unit * char_count + (char_count > 0 ? row->shifts : 0);
}

}  // namespace tazmir
