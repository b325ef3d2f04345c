// The classes of the standard modules `datetime` and `array`.
#pragma once

#include "module/py/python.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir {

// Imports the two modules. Nothing else here may be used before.
void ImportStandardClasses();

struct TStandardClasses {
  PyTypeObject* Date;
  PyTypeObject* Time;
  PyTypeObject* DateTime;
  PyTypeObject* Array;
};
[[nodiscard]] const TStandardClasses& StandardClasses();

// Each takes the fields that its class has, and raises ValueError for one out of range.
[[nodiscard]] PyRef DateToPython(const TSQLTimeStamp& value);
[[nodiscard]] PyRef TimeToPython(const TSQLTimeStamp& value);
[[nodiscard]] PyRef DateTimeToPython(const TSQLTimeStamp& value);

// The fields of a date, a time or a datetime, without its zone. A date is at midnight, and a time
// on 0001-01-01.
[[nodiscard]] TSQLTimeStamp FieldsOf(PyObject* moment);

}  // namespace tazmir
