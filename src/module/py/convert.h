// Plain values to and from the interpreter's. Text crosses as UTF-8, NULs included.
//
// Unless it fails, nothing here runs Python code or starts the garbage collector.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

#include "module/py/python.h"
#include "runtime/bytes.h"

namespace tazmir {

[[nodiscard]] inline PyRef PyNone() { return PyRef::Retain(Py_None); }
[[nodiscard]] inline PyRef PyNotImplemented() { return PyRef::Retain(Py_NotImplemented); }

template <std::integral T>
[[nodiscard]] PyRef ToPython(T value) {
  if constexpr (std::same_as<T, bool>) {
    return PyRef::Retain(value ? Py_True : Py_False);
  } else if constexpr (std::is_signed_v<T>) {
    return PyRef::Adopt(PyLong_FromLongLong(value));
  } else {
    return PyRef::Adopt(PyLong_FromUnsignedLongLong(value));
  }
}

template <std::floating_point T>
[[nodiscard]] PyRef ToPython(T value) {
  return PyRef::Adopt(PyFloat_FromDouble(static_cast<double>(value)));
}

// Raises UnicodeDecodeError for text that is not well formed.
[[nodiscard]] inline PyRef ToPython(std::string_view text) {
  return PyRef::Adopt(PyUnicode_DecodeUTF8(text.data(), std::ssize(text), nullptr));
}

[[nodiscard]] inline PyRef ToPython(ByteView bytes) {
  return PyRef::Adopt(PyBytes_FromStringAndSize(AsText(bytes).data(), std::ssize(bytes)));
}

// For messages, which must get through: what is not well formed becomes U+FFFD.
[[nodiscard]] PyRef MessageToPython(std::string_view text);

// The UTF-8 of a str or the content of a bytes object, valid for as long as that lives. Any other
// object is empty.
[[nodiscard]] std::string_view PyObjectToString(PyObject* object);

// `integer` must be an int. Nothing when T cannot hold it.
template <std::integral T>
[[nodiscard]] std::optional<T> TryToInteger(PyObject* integer) {
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(integer, &overflow);
  if (overflow != 0 || !std::in_range<T>(value)) return std::nullopt;
  return static_cast<T>(value);
}

[[noreturn]] void RaiseIntegerOverflow();

// The same; raises OverflowError.
template <std::integral T>
[[nodiscard]] T ToInteger(PyObject* integer) {
  if (const std::optional<T> value = TryToInteger<T>(integer)) return *value;
  RaiseIntegerOverflow();
}

// What an attribute says to a value of the wrong class.
[[noreturn]] void RaiseInvalidParamType();

// Takes nothing but True and False.
[[nodiscard]] inline bool ToBool(PyObject* value) {
  if (!PyBool_Check(value)) RaiseInvalidParamType();
  return value == Py_True;
}

}  // namespace tazmir
