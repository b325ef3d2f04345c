#include "module/py/object_type.h"

#include "module/info/module_info.h"
#include "module/py/convert.h"

namespace tazmir {

TPythonObjectType::TPythonObjectType(std::string_view name, const char* doc)
    : name_(kDynamicsModuleInfo.Qualify(name)) {
  record_.tp_name = name_.c_str();
  record_.tp_doc = doc;
  record_.tp_basicsize = sizeof(PyObject);
  record_.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
}

PyRef TPythonObjectType::CreateObject() {
  return PyRef::Adopt(record_.tp_new(&record_, nullptr, nullptr));
}

PyRef MakeRepr(const char* what, PyObject* self, std::string_view details) {
  return PyRef::Adopt(
      PyUnicode_FromFormat("<%s object at %p; %U>", what, self, MessageToPython(details).get()));
}

PyRef AnswerEquality(int operation, bool equal) { return ToPython(equal == (operation == Py_EQ)); }

void RaiseIndexOutOfRange() { RaiseClassError(PyExc_IndexError, "index out of range"); }

}  // namespace tazmir
