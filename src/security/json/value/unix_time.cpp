#include "security/json/value/unix_time.h"

namespace tazmir {
namespace {

constexpr int64_t kFirstMillisecond =
    int64_t{kFirstDay.value - kUnixEpoch.value} * kMillisecondsPerDay;
constexpr int64_t kEndMillisecond =
    int64_t{kLastDay.value + 1 - kUnixEpoch.value} * kMillisecondsPerDay;

}  // namespace

std::optional<TTimeStamp> TryToTimeStamp(TUnixTimeMs value) {
  if (value.milliseconds < kFirstMillisecond || value.milliseconds >= kEndMillisecond) return {};
  const int64_t elapsed = value.milliseconds - kFirstMillisecond;
  return TTimeStamp{
      TDayNumber{kFirstDay.value + static_cast<int32_t>(elapsed / kMillisecondsPerDay)},
      TTimeOfDay{static_cast<int32_t>(elapsed % kMillisecondsPerDay)}};
}

TUnixTimeMs ToUnixTimeMs(TTimeStamp stamp) {
  const int64_t days = int64_t{stamp.Date.value} - kUnixEpoch.value;
  return {days * kMillisecondsPerDay + stamp.Time.milliseconds};
}

}  // namespace tazmir
