#include "standin/engine/moment.h"

#include <cstdlib>

#include "runtime/date_time.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::standin {
namespace {

constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr char kOutOfRange[] = "The date is out of range";

int64_t ToTicks(TTimeStamp stamp) {
  return (stamp.Date.value - 1) * kTicksPerDay + stamp.Time.milliseconds * kTicksPerMillisecond;
}

TTimeStamp FromTicks(int64_t ticks) {
  if (ticks < 0 || ticks >= kLastDay.value * kTicksPerDay) throw EConvertError(kOutOfRange);
  return {{static_cast<int32_t>(ticks / kTicksPerDay + 1)},
          {static_cast<int32_t>(ticks % kTicksPerDay / kTicksPerMillisecond)}};
}

class TMomentParser {
 public:
  explicit TMomentParser(std::string_view text) : text_(text), rest_(text) {}

  TZoned<int64_t> Parse() {
    const bool has_date = !(rest_.size() > 2 && rest_[2] == ':');
    TTimeStamp stamp{has_date ? Date() : kDateTimeEpoch, {}};
    TZoned<int64_t> moment;
    if (!has_date || Skip(' ') || Skip('T')) {
      stamp.Time = Time();
      moment = {Fraction(), Offset()};
    }
    if (!rest_.empty()) Fail();
    moment.local += ToTicks(stamp);
    return moment;
  }

 private:
  TDayNumber Date() { return EncodeDate({Number(4), After('-'), After('-')}); }
  TTimeOfDay Time() { return EncodeTime({Number(2), After(':'), Skip(':') ? Number(2) : 0}); }

  int64_t Fraction() {
    if (!Skip('.')) return 0;
    int64_t ticks = 0;
    for (int64_t unit = kTicksPerSecond / 10; AtDigit(); unit /= 10) ticks += Number(1) * unit;
    return ticks;
  }

  int32_t Offset() {
    if (rest_.empty() || Skip('Z')) return 0;
    const bool west = Skip('-');
    const int hours = west ? Number(2) : After('+');
    const int minutes = hours * 60 + After(':');
    return west ? -minutes : minutes;
  }

  int After(char separator) {
    if (!Skip(separator)) Fail();
    return Number(2);
  }

  int Number(int digits) {
    int number = 0;
    for (; digits > 0; --digits, rest_.remove_prefix(1)) {
      if (!AtDigit()) Fail();
      number = number * 10 + (rest_.front() - '0');
    }
    return number;
  }

  bool Skip(char c) {
    const bool found = rest_.starts_with(c);
    if (found) rest_.remove_prefix(1);
    return found;
  }

  [[nodiscard]] bool AtDigit() const { return !rest_.empty() && IsDigit(rest_.front()); }

  [[noreturn]] void Fail() const {
    throw EConvertError(Format("\"%s\" is not a date or a time", text_));
  }

  std::string_view text_;
  std::string_view rest_;
};

}  // namespace

std::string FormatMoment(int64_t ticks, std::optional<int32_t> offset_minutes) {
  const TTimeStamp stamp = FromTicks(ticks);
  const TDateFields date = DecodeDate(stamp.Date);
  const TTimeFields time = DecodeTime(stamp.Time);
  std::string text = Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day,
                            time.Hour, time.Minute, time.Second);
  if (const int64_t fraction = ticks % kTicksPerSecond) {
    text += fraction % 10 == 0 ? Format(".%.6d", fraction / 10) : Format(".%.7d", fraction);
  }
  if (offset_minutes) {
    const int64_t minutes = std::abs(int64_t{*offset_minutes});
    text += Format("%s%.2d:%.2d", *offset_minutes < 0 ? "-" : "+", minutes / 60, minutes % 60);
  }
  return text;
}

TZoned<int64_t> ParseMoment(std::string_view text) { return TMomentParser(text).Parse(); }

int64_t UtcTicks(TZoned<int64_t> moment) {
  return moment.local - moment.offset_minutes * 60 * kTicksPerSecond;
}

double TicksToDays(int64_t ticks) { return DateTimeFromTimeStamp(FromTicks(ticks)).days; }

int64_t DaysToTicks(double days) {
  const TTimeStamp stamp = ToTimeStamp(TDateTime{days});
  if (stamp.Date < kFirstDay || stamp.Date > kLastDay) throw EConvertError(kOutOfRange);
  return ToTicks(stamp);
}

}  // namespace tazmir::standin
