#include "foundation/time/date_names.h"

#include <algorithm>
#include <array>

#include "runtime/format_settings.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

constexpr std::array<std::string_view, 5> kMonthSpellings[] = {
    {"JAN", "ENO", "JANV"},
    {"FEB", "FBRO", "FÉV", "FÉVR"},
    {"MAR", "MZO", "MRZ", "MRT", "MARS"},
    {"APR", "AB", "AVR"},
    {"MAY", "MAI", "MEI", "MAJ"},
    {"JUN", "JUNE", "JUIN"},
    {"JUL", "JULY", "JUIL", "JUI"},
    {"AUG", "AGTO", "AVG", "AOÛ", "AOÛT"},
    {"SEP", "SEPT", "SBRE"},
    {"OCT", "OBRE", "OKT"},
    {"NOV", "NBRE"},
    {"DEC", "DBRE", "DEZ", "DÉC"}};

struct TZone {
  std::string_view abbreviation;
  std::string_view offset;
};

constexpr TZone kZones[] = {
    {"A", "+0100"},     {"ACDT", "+1030"},  {"ACST", "+0930"},  {"ACT", "+0800"},
    {"ADT", "-0300"},   {"AEDT", "+1100"},  {"AEST", "+1000"},  {"AFT", "+0430"},
    {"AKDT", "-0800"},  {"AKST", "-0900"},  {"AMST", "-0300"},  {"AMT", "-0400"},
    {"ART", "-0300"},   {"AST", "-0400"},   {"AWDT", "+0900"},  {"AWST", "+0800"},
    {"AZOST", "-0100"}, {"AZT", "+0400"},   {"B", "+0200"},     {"BDT", "+0800"},
    {"BIOT", "+0600"},  {"BIT", "-1200"},   {"BOT", "-0400"},   {"BRT", "-0300"},
    {"BST", "+0100"},   {"BTT", "+0600"},   {"C", "+0300"},     {"CAT", "+0200"},
    {"CCT", "+0630"},   {"CDT", "+1030"},   {"CEDT", "+0200"},  {"CEST", "+0200"},
    {"CET", "+0100"},   {"CHADT", "+1345"}, {"CHAST", "+1245"}, {"CHOT", "+0800"},
    {"CHST", "+1000"},  {"CHUT", "+1000"},  {"CIST", "-0800"},  {"CIT", "+0800"},
    {"CKT", "-1000"},   {"CLST", "-0300"},  {"CLT", "-0400"},   {"COST", "-0400"},
    {"COT", "-0500"},   {"CST", "+1030"},   {"CT", "+0800"},    {"CVT", "-0100"},
    {"CWST", "+0845"},  {"CXT", "+0700"},   {"D", "+0400"},     {"DAVT", "+0700"},
    {"DDUT", "+1000"},  {"DFT", "+0100"},   {"E", "+0500"},     {"EASST", "-0500"},
    {"EAST", "-0600"},  {"EAT", "+0300"},   {"ECT", "-0400"},   {"EDT", "+1100"},
    {"EEDT", "+0300"},  {"EEST", "+0300"},  {"EET", "+0200"},   {"EGST", "+0000"},
    {"EGT", "-0100"},   {"EIT", "+0900"},   {"EST", "+1100"},   {"F", "+0600"},
    {"FET", "+0300"},   {"FJT", "+1200"},   {"FKST", "-0300"},  {"FKT", "-0400"},
    {"FNT", "-0200"},   {"G", "+0700"},     {"GALT", "-0600"},  {"GAMT", "-0900"},
    {"GET", "+0400"},   {"GFT", "-0300"},   {"GILT", "+1200"},  {"GIT", "-0900"},
    {"GMT", "+0000"},   {"GST", "-0200"},   {"GYT", "-0400"},   {"H", "+0800"},
    {"HAA", "-0300"},   {"HAC", "-0500"},   {"HADT", "-0900"},  {"HAE", "-0400"},
    {"HAEC", "+0200"},  {"HAP", "-0700"},   {"HAR", "-0600"},   {"HAST", "-1000"},
    {"HAT", "-0230"},   {"HAY", "-0800"},   {"HKT", "+0800"},   {"HMT", "+0500"},
    {"HNA", "-0400"},   {"HNC", "-0600"},   {"HNE", "-0500"},   {"HNP", "-0800"},
    {"HNR", "-0700"},   {"HNT", "-0330"},   {"HNY", "-0900"},   {"HOVT", "+0700"},
    {"HST", "-1000"},   {"I", "+0900"},     {"ICT", "+0700"},   {"IDT", "+0300"},
    {"IOT", "+0300"},   {"IRDT", "+0430"},  {"IRKT", "+0900"},  {"IRST", "+0330"},
    {"IST", "+0100"},   {"JST", "+0900"},   {"K", "+1000"},     {"KGT", "+0600"},
    {"KOST", "+1100"},  {"KRAT", "+0700"},  {"KST", "+0900"},   {"L", "+1100"},
    {"LHST", "+1030"},  {"LINT", "+1400"},  {"M", "+1200"},     {"MAGT", "+1200"},
    {"MART", "-0930"},  {"MAWT", "+0500"},  {"MDT", "-0600"},   {"MEHSZ", "+0300"},
    {"MEST", "+0200"},  {"MESZ", "+0200"},  {"MET", "+0100"},   {"MEZ", "+0100"},
    {"MHT", "+1200"},   {"MIST", "+1100"},  {"MIT", "-0930"},   {"MMT", "+0630"},
    {"MSD", "+0400"},   {"MSK", "+0300"},   {"MST", "-0700"},   {"MUT", "+0400"},
    {"MVT", "+0500"},   {"MYT", "+0800"},   {"N", "-0100"},     {"NCT", "+1100"},
    {"NDT", "-0230"},   {"NFT", "+1130"},   {"NPT", "+0545"},   {"NST", "-0330"},
    {"NT", "-0330"},    {"NUT", "-1100"},   {"NZDT", "+1300"},  {"NZST", "+1200"},
    {"O", "-0200"},     {"OMST", "+0700"},  {"ORAT", "+0500"},  {"P", "-0300"},
    {"PDT", "-0700"},   {"PET", "-0500"},   {"PETT", "+1200"},  {"PGT", "+1000"},
    {"PHOT", "+1300"},  {"PKT", "+0500"},   {"PMDT", "-0200"},  {"PMST", "-0300"},
    {"PONT", "+1100"},  {"PST", "-0800"},   {"PYST", "-0300"},  {"PYT", "-0400"},
    {"Q", "-0400"},     {"R", "-0500"},     {"RET", "+0400"},   {"ROTT", "-0300"},
    {"S", "-0600"},     {"SAKT", "+1100"},  {"SAMT", "+0400"},  {"SAST", "+0200"},
    {"SBT", "+1100"},   {"SCT", "+0400"},   {"SGT", "+0800"},   {"SLST", "+0530"},
    {"SRT", "-0300"},   {"SST", "-1100"},   {"SYOT", "+0300"},  {"T", "-0700"},
    {"TAHT", "-1000"},  {"TFT", "+0500"},   {"THA", "+0700"},   {"TJT", "+0500"},
    {"TKT", "+1300"},   {"TLT", "+0900"},   {"TMT", "+0500"},   {"TOT", "+1300"},
    {"TVT", "+1200"},   {"U", "-0800"},     {"UCT", "+0000"},   {"ULAT", "+0800"},
    {"UT", "+0000"},    {"UTC", "+0000"},   {"UYST", "-0200"},  {"UYT", "-0300"},
    {"UZT", "+0500"},   {"V", "-0900"},     {"VET", "-0430"},   {"VLAT", "+1000"},
    {"VOLT", "+0400"},  {"VOST", "+0600"},  {"VUT", "+1100"},   {"W", "-1000"},
    {"WAKT", "+1200"},  {"WAST", "+0200"},  {"WAT", "+0100"},   {"WDT", "+0900"},
    {"WEDT", "+0100"},  {"WEST", "+0100"},  {"WET", "+0000"},   {"WIT", "+0700"},
    {"WST", "+0900"},   {"X", "-1100"},     {"Y", "-1200"},     {"YAKT", "+1000"},
    {"YEKT", "+0600"},  {"Z", "+0000"}};

}  // namespace

int DayOfWeekByName(std::string_view name) {
  for (int day = 0; day < std::ssize(kDayNames); ++day) {
    if (SameText(name, kDayNames[day].substr(0, 3))) return day + 1;
  }
  return 0;
}

int MonthByName(std::string_view name) {
  if (name.empty()) return 0;
  const std::string upper = UnicodeUpperCase(name);
  for (int month = 0; month < std::ssize(kMonthSpellings); ++month) {
    if (std::ranges::count(kMonthSpellings[month], upper) > 0) return month + 1;
  }
  return 0;
}

std::string_view ZoneAbbrevToOffset(std::string_view abbreviation) {
  const auto* zone = std::ranges::find(kZones, UpperCase(abbreviation), &TZone::abbreviation);
  return zone == std::end(kZones) ? "-0000" : zone->offset;
}

}  // namespace tazmir
