#include "module/types/constructors.h"

#include <cmath>
#include <ctime>

#include "module/info/docstrings.h"
#include "module/py/arguments.h"
#include "module/py/standard_classes.h"
#include "module/types/binary.h"
#include "runtime/exception.h"
#include "runtime/rounding.h"

namespace tazmir {
namespace {

constexpr int kMicrosecondsPerSecond = 1'000'000;

// Calls one of the standard classes, which checks the ranges.
template <class... Args>
PyRef Construct(PyTypeObject* type, const char* format, Args... args) {
  return PyRef::Adopt(PyObject_CallFunction(reinterpret_cast<PyObject*>(type), format, args...));
}

// For a number that is no count of seconds these give -1, which no class takes.
int WholeSeconds(double seconds) { return TryRound<int>(std::floor(seconds)).value_or(-1); }
int Microseconds(double seconds) {
  return TryRound<int>((seconds - std::floor(seconds)) * kMicrosecondsPerSecond).value_or(-1);
}

PyRef Date(PyObject* /*module*/, PyObject* args) {
  TDateFields date;
  ParseArguments(args, "iii", &date.Year, &date.Month, &date.Day);
  return Construct(StandardClasses().Date, "iii", date.Year, date.Month, date.Day);
}

PyRef Time(PyObject* /*module*/, PyObject* args) {
  TTimeFields time;
  double seconds = 0;
  PyObject* zone = Py_None;
  ParseArguments(args, "iid|O", &time.Hour, &time.Minute, &seconds, &zone);
  return Construct(StandardClasses().Time, "iiiiO", time.Hour, time.Minute, WholeSeconds(seconds),
                   Microseconds(seconds), zone);
}

PyRef Timestamp(PyObject* /*module*/, PyObject* args) {
  TDateFields date;
  TTimeFields time;
  double seconds = 0;
  PyObject* zone = Py_None;
  ParseArguments(args, "iii|iidO", &date.Year, &date.Month, &date.Day, &time.Hour, &time.Minute,
                 &seconds, &zone);
  return Construct(StandardClasses().DateTime, "iiiiiiiO", date.Year, date.Month, date.Day,
                   time.Hour, time.Minute, WholeSeconds(seconds), Microseconds(seconds), zone);
}

// The local time, under the rules that its zone had at that moment.
TSQLTimeStamp TicksToLocalTime(double ticks) {
  const int microseconds = Microseconds(ticks);
  const int carry = microseconds / kMicrosecondsPerSecond;
  const std::optional<std::time_t> whole = TryRound<std::time_t>(std::floor(ticks) + carry);
  std::tm local{};
  if (!whole || !localtime_r(&*whole, &local)) throw EConvertError("invalid ticks value");
  if (local.tm_year < 1 - 1900 || local.tm_year > 9999 - 1900) {
    RaiseClassError(PyExc_ValueError, "year is out of range");
  }
  TSQLTimeStamp fields = MakeSQLTimeStamp({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                                          {local.tm_hour, local.tm_min, local.tm_sec});
  fields.Fractions = static_cast<uint32_t>(microseconds % kMicrosecondsPerSecond);
  return fields;
}

template <PyRef (*Make)(const TSQLTimeStamp&)>
PyRef FromTicks(PyObject* /*module*/, PyObject* args) {
  double ticks = 0;
  ParseArguments(args, "d", &ticks);
  return Make(TicksToLocalTime(ticks));
}

PyRef Binary(PyObject* /*module*/, PyObject* args) {
  return PyRef::Adopt(PyObject_CallObject(TypeObject<TPythonBinaryType>().AsObject(), args));
}

}  // namespace

std::vector<PyMethodDef> ValueConstructors() {
  return {
      Method<Date>("Date", doc::kDate),
      Method<Time>("Time", doc::kTime),
      Method<Timestamp>("Timestamp", doc::kTimestamp),
      Method<FromTicks<DateToPython>, kProgrammingError>("DateFromTicks", doc::kDateFromTicks),
      Method<FromTicks<TimeToPython>, kProgrammingError>("TimeFromTicks", doc::kTimeFromTicks),
      Method<FromTicks<DateTimeToPython>, kProgrammingError>("TimestampFromTicks",
                                                             doc::kTimestampFromTicks),
      Method<Binary>("Binary", doc::kBinary),
  };
}

}  // namespace tazmir
