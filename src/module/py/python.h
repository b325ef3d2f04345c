// The interpreter's C API, and the one way to own a reference.
//
// Everything in src/module/ runs with the interpreter lock held, and never releases it.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace tazmir {

// Says that a call into the interpreter failed. The error is already set there, so this carries
// none; it unwinds to the slot's guard, which passes that error on.
struct EPythonPending {};

// Owns one reference to an object of the interpreter, or nothing.
//
// Giving up a reference can run any Python code. Never keep a PyRef in a static that is destroyed.
class PyRef {
 public:
  PyRef() = default;
  PyRef(const PyRef& other) noexcept : object_(other.object_) { Py_XINCREF(object_); }
  PyRef(PyRef&& other) noexcept : object_(other.Detach()) {}
  PyRef& operator=(PyRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~PyRef() { Py_XDECREF(object_); }

  // Takes over the result of a call that returns a new reference, and raises when that failed.
  [[nodiscard]] static PyRef Adopt(PyObject* result) {
    if (!result) throw EPythonPending();
    return PyRef(result);
  }

  // Adds a reference of its own.
  [[nodiscard]] static PyRef Retain(PyObject* object) noexcept {
    Py_XINCREF(object);
    return PyRef(object);
  }
  [[nodiscard]] static PyRef Retain(PyTypeObject* type) noexcept {
    return Retain(reinterpret_cast<PyObject*>(type));
  }

  // Hands the reference to the caller.
  [[nodiscard]] PyObject* Detach() noexcept { return std::exchange(object_, nullptr); }

  [[nodiscard]] PyObject* get() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  explicit PyRef(PyObject* object) noexcept : object_(object) {}

  PyObject* object_ = nullptr;
};

// For the calls that fail with a negative number.
inline int CheckStatus(int status) {
  if (status < 0) throw EPythonPending();
  return status;
}

}  // namespace tazmir
