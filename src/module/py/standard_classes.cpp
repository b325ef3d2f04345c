#include "module/py/standard_classes.h"

// This header gives each source file a pointer of its own to the API, so only this one includes it.
#include <datetime.h>

#include "runtime/exception.h"

namespace tazmir {
namespace {

constinit TStandardClasses classes{};

}  // namespace

void ImportStandardClasses() {
  PyDateTime_IMPORT;
  if (!PyDateTimeAPI) throw EPythonPending();
  const PyRef module = PyRef::Adopt(PyImport_ImportModule("array"));
  PyRef array = PyRef::Adopt(PyObject_GetAttrString(module.get(), "array"));
  if (!PyType_Check(array.get())) throw Exception("array.array is not a class");
  classes = {.Date = PyDateTimeAPI->DateType,
             .Time = PyDateTimeAPI->TimeType,
             .DateTime = PyDateTimeAPI->DateTimeType,
             .Array = reinterpret_cast<PyTypeObject*>(array.Detach())};
}

const TStandardClasses& StandardClasses() { return classes; }

PyRef DateToPython(const TSQLTimeStamp& value) {
  return PyRef::Adopt(PyDate_FromDate(value.Year, value.Month, value.Day));
}

PyRef TimeToPython(const TSQLTimeStamp& value) {
  return PyRef::Adopt(
      PyTime_FromTime(value.Hour, value.Minute, value.Second, static_cast<int>(value.Fractions)));
}

PyRef DateTimeToPython(const TSQLTimeStamp& value) {
  return PyRef::Adopt(PyDateTime_FromDateAndTime(value.Year, value.Month, value.Day, value.Hour,
                                                 value.Minute, value.Second,
                                                 static_cast<int>(value.Fractions)));
}

TSQLTimeStamp FieldsOf(PyObject* moment) {
  TDateFields date{1, 1, 1};
  TTimeFields time;
  int microsecond = 0;
  if (PyDate_Check(moment)) {
    date = {PyDateTime_GET_YEAR(moment), PyDateTime_GET_MONTH(moment), PyDateTime_GET_DAY(moment)};
  }
  if (PyDateTime_Check(moment)) {
    time = {PyDateTime_DATE_GET_HOUR(moment), PyDateTime_DATE_GET_MINUTE(moment),
            PyDateTime_DATE_GET_SECOND(moment)};
    microsecond = PyDateTime_DATE_GET_MICROSECOND(moment);
  } else if (PyTime_Check(moment)) {
    time = {PyDateTime_TIME_GET_HOUR(moment), PyDateTime_TIME_GET_MINUTE(moment),
            PyDateTime_TIME_GET_SECOND(moment)};
    microsecond = PyDateTime_TIME_GET_MICROSECOND(moment);
  }
  TSQLTimeStamp fields = MakeSQLTimeStamp(date, time);
  fields.Fractions = static_cast<uint32_t>(microsecond);
  return fields;
}

}  // namespace tazmir
