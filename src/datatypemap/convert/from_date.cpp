#include "datatypemap/convert/date.h"
#include "datatypemap/convert/family.h"
#include "datatypemap/convert/kind.h"
#include "datatypemap/routines/date_text.h"
#include "datatypemap/routines/sink.h"
#include "runtime/variant.h"

namespace tazmir::TDataConverters {
namespace {

template <class From>
TOutcome<std::string> ToText(const From& value, std::string_view format, const TConvertInfo& info) {
  if constexpr (std::same_as<From, TDayNumber>) return DateToStr(value, format);
  if constexpr (std::same_as<From, TTimeOfDay>) return TimeToStr(value, format);
  if constexpr (std::same_as<From, TDateTimeMs>) return DateTimeToStr(value, format);
  if constexpr (std::same_as<From, TSQLTimeStamp>) {
    return {FormatSQLTimeStamp(value, info.SourceScale, format, *info.FormatSettings)};
  }
  if constexpr (std::same_as<From, TSQLTimeStampOffset>) {
    return {FormatSQLTimeStampOffset(value, info.SourceScale, format)};
  }
}

template <class From>
TConvertStatus WriteAsText(const From& value, TLayout dest, TConvertInfo& info) {
  const std::string_view format =
      IsUnlimited(dest, info) ? info.Format : TrimTimeFormat(info.Format, info.DestLength);
  const TOutcome<std::string> text = ToText(value, format, info);
  return WriteValueText(text.value, text.status, dest, info);
}

// A date and a time go unchecked, so that a bad one raises.
TOutcome<TTimeStamp> StampForVariant(TDayNumber day) { return {{day, {}}}; }
TOutcome<TTimeStamp> StampForVariant(TTimeOfDay time) { return {{kDateTimeEpoch, time}}; }
TOutcome<TTimeStamp> StampForVariant(TDateTimeMs value) { return CheckedTimeStamp(value); }

struct TFromDate {
  static constexpr TTypes kSources = kDates;

  template <TDataType From, TDataType To>
  static TConvertStatus Convert(TConvertInfo& info) {
    using Value = ValueOf<From>;
    if constexpr (FixedSize<To>) {
      return Store(ToDateForm<ValueOf<To>>(Load<Value>(info.Source)), info);
    } else if constexpr (Textual<To>) {
      return WriteAsText(Load<Value>(info.Source), LayoutOf(To), info);
    } else if constexpr (To == dtVariant) {
      const auto [stamp, status] = StampForVariant(Load<Value>(info.Source));
      if (MayWrite(status, info)) VariantIn(info.Dest) = DateTimeFromTimeStamp(stamp);
      return status;
    } else {
      return WriteImage(SourceImage<Value>(info), LayoutOf(To), info);
    }
  }
};

}  // namespace

TConvertProcedure DateConverter(TDataType from, TDataType to) {
  return TFamilyTable<TFromDate>::Find(from, to);
}

}  // namespace tazmir::TDataConverters
