/*
 * Converts the module's two time types to text and back, and registers those conversions with a
 * converter manager. Both directions pass through a TSQLTimeStamp, with the formats taken from the
 * settings in the TConvertInfo. Each procedure reports a value it cannot convert through its
 * status.
 */
#include "module/values/time_converters.h"

#include <optional>
#include <string>

#include "datatypemap/routines/date_text.h"
#include "datatypemap/routines/sink.h"
#include "foundation/time/sql_timestamp.h"
#include "runtime/date_text.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using namespace TDataConverters;

template <TDataType TextType>
TConvertStatus WriteTime(const TSQLTimeStamp& time, std::string_view format, TConvertInfo& info) {
  // The fraction is padded to six digits and then cut, not rounded: 1500 microseconds at a scale
  // of 3 give ".001".
  std::string text = SQLTimeStampToStr(format, time, *info.FormatSettings);
  if (info.SourceScale > 0)
    text += Format(".%.*s", info.SourceScale, Format("%.6d", time.Fractions));
  return WriteValueText(text, csSuccess, LayoutOf(TextType), info);
}

// A time without a date is one of today.
template <TDataType TextType>
std::optional<TSQLTimeStamp> ReadTime(const TConvertInfo& info) {
  const TFormatSettings& settings = *info.FormatSettings;
  std::string storage;
  // Trimming comes first, since a space inside the text is taken to mean that a date is present. "
  // 10:30:00 " has none once trimmed, so today's date is put before it.
  std::string text(Trim(SourceText(info, LayoutOf(TextType)).AsUtf8(storage)));
  if (text.find(' ') == text.npos) {
    text = FormatDateTime(settings.ShortDateFormat, Now(), settings) + ' ' + text;
  }
  return InternalStrToSQLTimeStamp(text, DateTimeFormatOf(settings));
}

TConvertStatus TimeToText(TConvertInfo& info) {
  const auto time = LoadUnaligned<TPythonTime>(info.Source);
  // The encoded time is not used; the call only checks the ranges before formatting.
  if (!TryEncodeTime({time.Hour, time.Minute, time.Second})) return csInvalidDateTimeValue;
  return WriteTime<dtAnsiString>({1, 1, 1, time.Hour, time.Minute, time.Second, time.Fractions},
                                 info.FormatSettings->LongTimeFormat, info);
}

TConvertStatus TextToTime(TConvertInfo& info) {
  const std::optional<TSQLTimeStamp> time = ReadTime<dtAnsiString>(info);
  if (!time) return csInvalidDateTimeValue;
  // The date that ReadTime supplied or read is dropped. Dest is left untouched when the text
  // cannot be read.
  StoreUnaligned(info.Dest,
                 TPythonTime{time->Hour, time->Minute, time->Second, 0, time->Fractions});
  return csSuccess;
}

template <TDataType TextType>
TConvertStatus TimeStampToText(TConvertInfo& info) {
  const auto format = TrimTimeFormat(info.FormatSettings->LongTimeFormat, info.DestLength);
  return WriteTime<TextType>(LoadUnaligned<TSQLTimeStamp>(info.Source), format, info);
}

template <TDataType TextType>
TConvertStatus TextToTimeStamp(TConvertInfo& info) {
  const std::optional<TSQLTimeStamp> time = ReadTime<TextType>(info);
  // With IgnoreConvertErrors a failed read still fills Dest, with the time stamp of a zero
  // TDateTime, but the status reports the failure all the same.
  if (time || info.IgnoreConvertErrors) {
    StoreUnaligned(info.Dest, time.value_or(DateTimeToSQLTimeStamp({})));
  }
  return time ? csSuccess : csInvalidDateTimeValue;
}

struct TPair {
  TDataType time_type;
  TDataType text_type;
  TConvertProcedure to_text;
  TConvertProcedure to_time;
};

constexpr TPair kPairs[] = {
    {dtPythonTime, dtAnsiString, TimeToText, TextToTime},
    {dtPythonTimeStamp, dtAnsiString, TimeStampToText<dtAnsiString>, TextToTimeStamp<dtAnsiString>},
    {dtPythonTimeStamp, dtWideString, TimeStampToText<dtWideString>, TextToTimeStamp<dtWideString>},
};

}  // namespace

void TPythonConverterManager::RegisterConverters(TConverterManager& manager) {
  for (const auto& [time_type, text_type, to_text, to_time] : kPairs) {
    // Both directions are added together, so finding one stands for both, and a second call on the
    // same manager adds nothing. The reverse entry swaps the types and the procedures alike.
    if (manager.GetOnDemandConverter(time_type, text_type)) continue;
    manager.AddOnDemandConverter(time_type, text_type, to_text, to_time);
    manager.AddOnDemandConverter(text_type, time_type, to_time, to_text);
  }
}

}  // namespace tazmir
