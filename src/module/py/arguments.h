// Reading the arguments of a call. `keywords` may always be null.
#pragma once

#include <array>
#include <span>
#include <string>

#include "module/py/python.h"

namespace tazmir {

// The items of a tuple, which keeps their references.
[[nodiscard]] inline std::span<PyObject* const> ItemsOf(PyObject* tuple) {
  return {PySequence_Fast_ITEMS(tuple), static_cast<size_t>(PyTuple_GET_SIZE(tuple))};
}

[[nodiscard]] size_t ArgumentCount(PyObject* args, PyObject* keywords);

[[noreturn]] void RaiseIncorrectArgumentCount();

// The formats are those of PyArg_ParseTuple.
template <class... Targets>
void ParseArguments(PyObject* args, const char* format, Targets*... targets) {
  if (!PyArg_ParseTuple(args, format, targets...)) throw EPythonPending();
}

template <size_t Count, class... Targets>
void ParseArguments(PyObject* args, PyObject* keywords, const char* format,
                    const char* const (&names)[Count], Targets*... targets) {
  std::array<char*, Count + 1> list{};
  for (size_t i = 0; i < Count; ++i) list[i] = const_cast<char*>(names[i]);
  if (!PyArg_ParseTupleAndKeywords(args, keywords, format, list.data(), targets...)) {
    throw EPythonPending();
  }
}

// One name=value pair for each keyword, whatever its value holds. It calls str() on the values.
[[nodiscard]] std::string KeywordsToConnectString(PyObject* keywords);

// For functions that take at most one str, and keywords that are added to it. Raises ValueError
// for a NUL.
[[nodiscard]] std::string ArgumentsToConnectString(PyObject* args, PyObject* keywords);

}  // namespace tazmir
