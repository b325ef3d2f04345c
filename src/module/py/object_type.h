#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "module/py/python.h"
#include "module/py/slots.h"
#include "runtime/utility.h"

namespace tazmir {

// Where the C++ state of an instance lies: right behind the interpreter's header.
inline constexpr size_t kStateOffset = sizeof(PyObject);

// `object` must be an instance of a type that holds this state, or of a subclass.
template <class State>
[[nodiscard]] State& StateOf(PyObject* object) {
  static_assert(kStateOffset % alignof(State) == 0);
  return *reinterpret_cast<State*>(reinterpret_cast<std::byte*>(object) + kStateOffset);
}

// A class that Python sees, and may subclass. A descendant fills in the record in its constructor,
// and is only ever made by TypeObject().
class TPythonObjectType {
 public:
  TPythonObjectType(const TPythonObjectType&) = delete;
  TPythonObjectType& operator=(const TPythonObjectType&) = delete;

  [[nodiscard]] bool Ready() { return PyType_Ready(&record_) >= 0; }

  [[nodiscard]] PyTypeObject* Record() { return &record_; }
  [[nodiscard]] PyObject* AsObject() { return reinterpret_cast<PyObject*>(&record_); }
  [[nodiscard]] bool IsInstance(PyObject* object) { return PyObject_TypeCheck(object, &record_); }

  // An instance on which __init__ has not run.
  [[nodiscard]] PyRef CreateObject();

 protected:
  // The type has no instances until HoldState is called.
  TPythonObjectType(std::string_view name, const char* doc);

  // Gives each instance a State, which lives from __new__ to the deallocation. As Python code can
  // skip __init__, a State made by default has to be of use. Making it must not throw.
  template <class State>
  void HoldState() {
    record_.tp_basicsize = kStateOffset + sizeof(State);
    record_.tp_new = kGuarded<New<State>>;
    record_.tp_dealloc = Deallocate<State>;
  }

  PyTypeObject record_ = {PyVarObject_HEAD_INIT(nullptr, 0)};

 private:
  template <class State>
  static PyRef New(PyTypeObject* type, PyObject* /*args*/, PyObject* /*keywords*/) {
    static_assert(std::is_nothrow_default_constructible_v<State>);
    PyRef self = PyRef::Adopt(type->tp_alloc(type, 0));
    std::construct_at(&StateOf<State>(self.get()));
    return self;
  }

  template <class State>
  static void Deallocate(PyObject* self) noexcept {
    if (PyType_IS_GC(Py_TYPE(self))) PyObject_GC_UnTrack(self);
    std::destroy_at(&StateOf<State>(self));
    Py_TYPE(self)->tp_free(self);
  }

  std::string name_;
};

// The one type object of that class. Instances can outlive the module, so it is never destroyed.
template <std::derived_from<TPythonObjectType> Type>
[[nodiscard]] Type& TypeObject() {
  static Immortal<Type> type;
  return *type;
}

// "<what object at 0x...; details>"
[[nodiscard]] PyRef MakeRepr(const char* what, PyObject* self, std::string_view details);

// The answer to == or !=.
[[nodiscard]] PyRef AnswerEquality(int operation, bool equal);
[[nodiscard]] constexpr bool IsEqualityTest(int operation) {
  return operation == Py_EQ || operation == Py_NE;
}

[[noreturn]] void RaiseIndexOutOfRange();

}  // namespace tazmir
