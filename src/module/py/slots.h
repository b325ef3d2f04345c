// Turns plain C++ functions into slots, methods and attributes. No exception leaves them.
//
//   PyRef Commit(PyObject* self);
//   PyMethodDef methods[] = {Method<Commit>("commit", doc::kCommit), {}};
//   record.tp_repr = kGuarded<Repr>;
//
// A function fails by throwing. What names no class of its own becomes an OperationalError, unless
// a second template argument says otherwise.
#pragma once

#include <type_traits>

#include "module/py/errors.h"
#include "module/py/python.h"

namespace tazmir {

template <auto Function, TErrorClass Fallback>
struct TGuard;

// A PyRef is returned as a new reference, void as 0, and a number as it is.
template <class Result, class... Args, Result (*Function)(Args...), TErrorClass Fallback>
struct TGuard<Function, Fallback> {
  static constexpr size_t kArity = sizeof...(Args);
  static constexpr bool kReturnsObject = std::is_same_v<Result, PyRef>;
  using CResult = std::conditional_t<kReturnsObject, PyObject*,
                                     std::conditional_t<std::is_void_v<Result>, int, Result>>;

  static CResult Call(Args... args) noexcept {
    try {
      if constexpr (kReturnsObject) {
        return Function(args...).Detach();
      } else if constexpr (std::is_void_v<Result>) {
        Function(args...);
        return 0;
      } else {
        return Function(args...);
      }
    } catch (...) {
      SetErrorFromException(TPythonErrorType::GetException(Fallback));
    }
    if constexpr (kReturnsObject) {
      return nullptr;
    } else {
      return -1;
    }
  }
};

template <auto Function, TErrorClass Fallback = kOperationalError>
inline constexpr auto kGuarded = &TGuard<Function, Fallback>::Call;

// `Function` takes (self), (self, args) or (self, args, keywords); the keywords may be null.
template <auto Function, TErrorClass Fallback = kOperationalError>
[[nodiscard]] PyMethodDef Method(const char* name, const char* doc) {
  using Guard = TGuard<Function, Fallback>;
  if constexpr (Guard::kArity == 1) {
    return {name, [](PyObject* self, PyObject*) { return Guard::Call(self); }, METH_NOARGS, doc};
  } else if constexpr (Guard::kArity == 2) {
    return {name, Guard::Call, METH_VARARGS, doc};
  } else {
    // The detour tells the compiler that the change of signature is meant.
    const auto function = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Guard::Call));
    return {name, function, METH_VARARGS | METH_KEYWORDS, doc};
  }
}

template <auto Set>
void SetUnlessDeleting(PyObject* self, PyObject* value, void* /*closure*/) {
  if (!value) RaiseClassError(PyExc_AttributeError, "can't delete attribute");
  Set(self, value);
}

// `Get` takes (self) and `Set` (self, value). Without `Set` the attribute is read-only.
template <auto Get, auto Set = nullptr>
[[nodiscard]] PyGetSetDef Attribute(const char* name, const char* doc) {
  PyGetSetDef attribute{
      .name = name, .get = [](PyObject* self, void*) { return kGuarded<Get>(self); }, .doc = doc};
  if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
    attribute.set = kGuarded<SetUnlessDeleting<Set>>;
  }
  return attribute;
}

}  // namespace tazmir
