#include "module/types/marker_types.h"

#include "module/info/docstrings.h"
#include "module/py/convert.h"

namespace tazmir {
namespace {

PyRef CompareNaN(PyObject* /*self*/, PyObject* other, int operation) {
  if (!IsEqualityTest(operation)) return ToPython(false);
  return AnswerEquality(operation, TypeObject<TPythonNaNType>().IsInstance(other));
}

PyRef NegateInfinity(PyObject* /*self*/) { return TypeObject<TPythonNegInfinityType>().Instance(); }

}  // namespace

TPythonSpecificType::TPythonSpecificType() : TPythonObjectType("specific", doc::kSpecific) {}

TPythonSpecialNumberType::TPythonSpecialNumberType(std::string_view name, const char* doc)
    : TPythonObjectType(name, doc) {
  record_.tp_new = PyType_GenericNew;
}

PyRef TPythonSpecialNumberType::Instance() {
  if (!instance_) instance_ = CreateObject();
  return instance_;
}

TPythonNaNType::TPythonNaNType() : TPythonSpecialNumberType("NaN", doc::kNaN) {
  record_.tp_richcompare = kGuarded<CompareNaN>;
}

TPythonInfinityType::TPythonInfinityType() : TPythonSpecialNumberType("Infinity", doc::kInfinity) {
  static PyNumberMethods number{.nb_negative = kGuarded<NegateInfinity>};
  record_.tp_as_number = &number;
}

TPythonNegInfinityType::TPythonNegInfinityType()
    : TPythonSpecialNumberType("-Infinity", doc::kNegInfinity) {}

}  // namespace tazmir
