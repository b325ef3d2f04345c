#include "module/types/db_types.h"

#include "datatypemap/db_type_info.h"
#include "module/info/docstrings.h"
#include "module/py/convert.h"
#include "runtime/format.h"

namespace tazmir {
namespace {

struct TPyDbTypes {
  const char* name = nullptr;
  PyRef values;  // Made when it is first asked for.
};

PyRef GetName(PyObject* self) {
  const char* name = StateOf<TPyDbTypes>(self).name;
  return name ? ToPython(name) : PyNone();
}

PyRef Str(PyObject* self) { return PyRef::Adopt(PyObject_Str(DbTypeValues(self).get())); }

Py_ssize_t Length(PyObject* self) { return PyDict_Size(DbTypeValues(self).get()); }

PyRef Item(PyObject* self, Py_ssize_t index) {
  const PyRef items = PyRef::Adopt(PyDict_Items(DbTypeValues(self).get()));
  if (index < 0 || index >= PyList_GET_SIZE(items.get())) RaiseIndexOutOfRange();
  return PyRef::Retain(PyList_GET_ITEM(items.get(), index));
}

// By type code or by type name.
int Contains(PyObject* self, PyObject* wanted) {
  const PyRef values = DbTypeValues(self);
  if (PyLong_Check(wanted)) return CheckStatus(PyDict_Contains(values.get(), wanted));
  if (!PyUnicode_Check(wanted)) RaiseError(kNotSupportedError, "incorrect argument type");
  return CheckStatus(PySequence_Contains(PyRef::Adopt(PyDict_Values(values.get())).get(), wanted));
}

PyRef Compare(PyObject* self, PyObject* other, int operation) {
  if (!PyLong_Check(other) || !IsEqualityTest(operation)) return PyNotImplemented();
  return AnswerEquality(operation, Contains(self, other) != 0);
}

}  // namespace

TPythonDbTypesType::TPythonDbTypesType() : TPythonObjectType("dbtype", doc::kDbType) {
  static PyGetSetDef attributes[] = {
      Attribute<GetName>("name", nullptr), Attribute<DbTypeValues>("values", nullptr), {}};
  static PySequenceMethods sequence{
      .sq_length = kGuarded<Length>, .sq_item = kGuarded<Item>, .sq_contains = kGuarded<Contains>};

  HoldState<TPyDbTypes>();
  record_.tp_str = kGuarded<Str>;
  record_.tp_richcompare = kGuarded<Compare>;
  record_.tp_hash = PyBaseObject_Type.tp_hash;
  record_.tp_getset = attributes;
  record_.tp_as_sequence = &sequence;
}

PyRef MakeDbTypeObject(const char* name, std::span<const uint16_t> codes) {
  PyRef db_type = TypeObject<TPythonDbTypesType>().CreateObject();
  StateOf<TPyDbTypes>(db_type.get()).name = name;
  const PyRef values = DbTypeValues(db_type.get());
  for (uint16_t code : codes) {
    const TDBTypeInfo* info = DBTypeInfos().FindTypeInfo(code);
    if (!info) throw Exception(Format("cannot find type info for %d", code));
    CheckStatus(PyDict_SetItem(values.get(), ToPython(code).get(), ToPython(info->TypeName).get()));
  }
  return db_type;
}

PyRef DbTypeValues(PyObject* db_type) {
  PyRef& values = StateOf<TPyDbTypes>(db_type).values;
  if (!values) values = PyRef::Adopt(PyDict_New());
  return values;
}

}  // namespace tazmir
