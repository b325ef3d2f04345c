/*
 * Validates dates and times in their several forms and converts between them, with TTimeStamp as
 * the common middle. Each check returns a value together with a status, and a rejected date or
 * time is replaced by the fallback, so callers can go on with the value and pass the status along.
 * The CheckedTimeStamp overloads lead into the middle form, and the TimeStampTo functions lead out
 * of it.
 */
#include "datatypemap/routines/date_forms.h"

#include <cmath>
#include <cstdlib>

namespace tazmir::TDataConverters {
namespace {

constexpr TOutcome<TTimeStamp> kInvalidDateTime{kFallbackStamp, csInvalidDateTimeValue};
constexpr TOutcome<TSQLTimeStamp> kInvalidSQLTimeStamp{kFallbackSQLTimeStamp,
                                                       csInvalidSQLTimeStampValue};
// Day 0 stands for the absence of a date, as in a bare time of day.
constexpr TDayNumber kNoDay{0};

bool IsValidOrNoDate(const TSQLTimeStamp& value) {
  if (DateFieldsOf(value) == TDateFields()) return true;
  // Years after 9999 pass too. The calendar repeats itself every 400 years.
  return value.Year > 0 && TryEncodeDate({400 + value.Year % 400, value.Month, value.Day});
}

TTimeStamp Encode(const TSQLTimeStamp& value) {
  // Only a wholly blank record takes this way out. One with a time but no date goes on to
  // EncodeDate, which raises for it.
  if (value == TSQLTimeStamp()) return kFallbackStamp;
  return {EncodeDate(DateFieldsOf(value)), EncodeTime(TimeFieldsOf(value))};
}

TSQLTimeStamp Decode(TTimeStamp stamp) {
  return MakeSQLTimeStamp(DecodeDate(stamp.Date), DecodeTime(stamp.Time));
}

}  // namespace

TOutcome<TSQLTimeStamp> ValidateSQLTimeStamp(const TSQLTimeStamp& value) {
  const bool valid_time = TryEncodeTime({value.Hour, value.Minute, value.Second}).has_value();
  return valid_time && IsValidOrNoDate(value) ? TOutcome<TSQLTimeStamp>{value}
                                              : kInvalidSQLTimeStamp;
}

TOutcome<TSQLTimeStampOffset> ValidateSQLTimeStampOffset(TSQLTimeStampOffset value) {
  const TOutcome<TSQLTimeStamp> local = ValidateSQLTimeStamp(value.Local);
  value.Local = local.value;
  // A failed local part returns at once with its own status. A bad minute alone keeps the local
  // part, so 12:00 +02:75 becomes 12:00 +02:00 with a failure.
  if (local.Failed() || (value.TimeZoneMinute >= 0 && value.TimeZoneMinute < 60)) {
    return {value, local.status};
  }
  value.TimeZoneMinute = 0;
  return {value, csInvalidSQLTimeStampValue};
}

TSQLTimeStampOffset SetLocalTimeZone(const TSQLTimeStamp& value) {
  const int minutes = GetUTCOffsetMinutes();
  // The minute is kept between 0 and 59, as validation demands: -210 gives -3 and 30.
  return {value, static_cast<int16_t>(minutes / 60), static_cast<int16_t>(std::abs(minutes) % 60)};
}

TOutcome<TSQLTimeStamp> SQLTimeStampOffsetToLocal(const TSQLTimeStampOffset& value) {
  const TOutcome<TSQLTimeStampOffset> valid = ValidateSQLTimeStampOffset(value);
  TDateTimeMs moment = ToDateTimeMs(Encode(valid.value.Local));
  // With a local offset of 120 minutes, 10:00 +05:00 moves by 120 - 300 = -180 minutes to 07:00.
  moment.milliseconds += (GetUTCOffsetMinutes() - ZoneOffsetMinutes(valid.value)) * 60'000.0;

  const TTimeStamp stamp = ToTimeStamp(moment);
  // The shift can carry a moment over either end of the calendar, so this must come before Decode.
  if (stamp.Date < kFirstDay || stamp.Date > kLastDay) return kInvalidSQLTimeStamp;
  TSQLTimeStamp local = Decode(stamp);
  // A shift by whole minutes leaves the fraction alone, so it is copied from the source and loses
  // nothing on the way through milliseconds.
  local.Fractions = valid.value.Local.Fractions;
  return {local, valid.status};
}

TOutcome<TTimeStamp> CheckedTimeStamp(TDayNumber day) {
  // Only the lower end is checked here; days after the last one are left to InCalendar.
  if (day < kFirstDay) return kInvalidDateTime;
  return {{day, {}}};
}

TOutcome<TTimeStamp> CheckedTimeStamp(TTimeOfDay time) {
  if (time.milliseconds < 0) return kInvalidDateTime;
  // Going through milliseconds turns surplus hours into days: 25 hours become 1899-12-31 01:00.
  return {ToTimeStamp(ToDateTimeMs({kDateTimeEpoch, time}))};
}

TOutcome<TTimeStamp> CheckedTimeStamp(TDateTimeMs value) {
  const auto stamp = TryToTimeStamp(TDateTimeMs{std::trunc(value.milliseconds)});
  return stamp && stamp->Date >= kNoDay ? TOutcome<TTimeStamp>{*stamp} : kInvalidDateTime;
}

TOutcome<TTimeStamp> CheckedTimeStamp(TDateTime value) {
  const auto stamp = TryToTimeStamp(value);
  return stamp && stamp->Date >= kNoDay ? TOutcome<TTimeStamp>{*stamp} : kInvalidDateTime;
}

TOutcome<TTimeStamp> CheckedTimeStamp(const TSQLTimeStamp& value) {
  const TOutcome<TSQLTimeStamp> valid = ValidateSQLTimeStamp(value);
  return {Encode(valid.value), valid.status};
}

TOutcome<TTimeStamp> CheckedTimeStamp(const TSQLTimeStampOffset& value) {
  const TOutcome<TSQLTimeStamp> local = SQLTimeStampOffsetToLocal(value);
  // A bad zone minute fails but still leaves a shifted time in the value, so the fallback has to
  // be put in explicitly.
  return {local.Failed() ? kFallbackStamp : Encode(local.value), local.status};
}

TOutcome<TTimeStamp> InCalendar(TTimeStamp stamp) {
  if (stamp.Date > kLastDay) return kInvalidDateTime;
  static_cast<void>(DateTimeFromTimeStamp(stamp));  // For its error.
  return {stamp};
}

TOutcome<TDayNumber> TimeStampToDate(TTimeStamp stamp) {
  if (stamp.Date < kFirstDay) return {kDateTimeEpoch, csInvalidDateTimeValue};
  return {stamp.Date, stamp.Time.milliseconds == 0 ? csSuccess : csDataTruncated};
}

TOutcome<TTimeOfDay> TimeStampToTime(TTimeStamp stamp) {
  // Both day 0 and 1899-12-30 count as no date, so 10:00 on either is a success, while 10:00 on
  // 2024-01-01 reports truncation.
  const bool has_date = stamp.Date != kNoDay && stamp.Date != kDateTimeEpoch;
  return {stamp.Time, has_date ? csDataTruncated : csSuccess};
}

TOutcome<TSQLTimeStamp> TimeStampToSQLTimeStamp(TTimeStamp stamp) {
  const TOutcome<TTimeStamp> shown = InCalendar(stamp);
  return {Decode(shown.value), shown.status};
}

}  // namespace tazmir::TDataConverters
