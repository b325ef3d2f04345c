/*
 * Reads the arguments of `addtypecast` and hands the object one mapping rule per column or
 * database type. A dict carries a target for each of its keys; otherwise one target, the second
 * argument, serves all the columns in the first. Each column then becomes either a field name or a
 * database type code in its rule.
 */
#include "module/values/type_casts.h"

#include <optional>

#include "module/py/arguments.h"
#include "module/py/convert.h"
#include "module/types/db_types.h"
#include "module/types/description.h"
#include "module/values/kinds.h"
#include "module/values/sequence.h"

namespace tazmir {
namespace {

struct TTarget {
  TDataType type;
  int32_t length = kAnySize;
};

// A class, or the length of a text.
TTarget ResolveTypeCastTarget(PyObject* target) {
  const TPythonType kind = PythonTypeOf(target);
  // A number asks for text of that length: 20 gives dtAnsiString with a FieldLength of 20.
  if (kind == ptLong) return {dtAnsiString, ToInteger<int32_t>(target)};
  const TDataType type =
      kind == ptType ? PythonTypeToDataType(TypeOfPythonType(target)) : dtUnknown;
  if (type == dtUnknown) RaiseError(kProgrammingError, "invalid python type");
  return {type};
}

// An empty code, from a number that could not be read as a uint16_t, fails just like an unknown
// one.
uint16_t KnownDbType(std::optional<uint16_t> code) {
  if (code && DBTypeInfos().FindTypeInfo(*code)) return *code;
  RaiseError(kProgrammingError, "invalid database type");
}

[[noreturn]] void RaiseIncorrectArgumentType() {
  RaiseError(kProgrammingError, "incorrect argument type");
}

void AddOneTypeCast(TPythonDbObject& object, PyObject* column, TTarget target) {
  TMapRule rule{.FieldLength = target.length, .IgnoreErrors = true};
  switch (PythonTypeOf(column)) {
    case ptUnicode:
      rule.FieldName = PyObjectToString(column);
      break;
    case ptLong:
      rule.DBType = KnownDbType(TryToInteger<uint16_t>(column));
      break;
    case ptDescription:
      rule.DBType = KnownDbType(DescribedTypeCode(column));
      break;
    default:
      RaiseIncorrectArgumentType();
  }
  object.AddTypeCast(std::move(rule), target.type);
}

}  // namespace

void DoAddTypeCast(TPythonDbObject& object, PyObject* args) {
  const std::span arguments = ItemsOf(args);
  if (arguments.empty() || arguments.size() > 2) RaiseIncorrectArgumentCount();
  PyObject* columns = arguments[0];
  const TPythonType kind = PythonTypeOf(columns);
  if (kind == ptDict) {
    const TPythonSequence rules(columns);
    for (size_t i = 0; i < rules.Count(); ++i) {
      AddOneTypeCast(object, rules.GetKey(i), ResolveTypeCastTarget(rules.GetItem(i)));
    }
    return;
  }

  // The target is resolved before the first rule is added, so a bad one adds none. A missing
  // second argument becomes None, which is no class and raises "invalid python type".
  const TTarget target = ResolveTypeCastTarget(arguments.size() == 2 ? arguments[1] : Py_None);
  if (kind == ptDbType) {
    // The codes are the keys here. The sequence holds its own references, so the temporary from
    // DbTypeValues may go.
    const TPythonSequence codes(DbTypeValues(columns).get());
    for (size_t i = 0; i < codes.Count(); ++i) AddOneTypeCast(object, codes.GetKey(i), target);
  } else if (kind == ptLong || kind == ptUnicode || kind == ptTuple || kind == ptList) {
    // A single number or name is its own only item, so it takes the same path as a tuple or list.
    const TPythonSequence items(columns);
    for (size_t i = 0; i < items.Count(); ++i) AddOneTypeCast(object, items.GetItem(i), target);
  } else {
    RaiseIncorrectArgumentType();
  }
}

}  // namespace tazmir
