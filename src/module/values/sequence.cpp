/*
 * Collects the items of a Python container as references of its own, so that later changes to the
 * container do not affect them. Iterators are drained to their end and are used up afterwards.
 */
#include "module/values/sequence.h"

#include <span>

#include "module/values/kinds.h"

namespace tazmir {
namespace {

template <class Action>
void Drain(PyObject* iterator, Action take) {
  while (PyObject* item = PyIter_Next(iterator)) take(PyRef::Adopt(item));
  // PyIter_Next returns null both at the end and on an error; only the pending exception tells
  // them apart.
  if (PyErr_Occurred()) throw EPythonPending();
}

}  // namespace

TPythonSequence::TPythonSequence(PyObject* container) {
  const auto add = [this](PyRef value) { items_.push_back({std::move(value)}); };
  switch (PythonTypeOf(container)) {
    case ptTuple:
      tuple_ = PyRef::Retain(container);
      break;
    case ptList: {
      const std::span values(PySequence_Fast_ITEMS(container), PyList_GET_SIZE(container));
      items_.reserve(values.size());
      for (PyObject* value : values) add(PyRef::Retain(value));
      break;
    }
    case ptDict: {
      PyObject* key = nullptr;
      PyObject* value = nullptr;
      // PyDict_Next lends its references, so both are retained.
      for (Py_ssize_t position = 0; PyDict_Next(container, &position, &key, &value);) {
        items_.push_back({PyRef::Retain(value), PyRef::Retain(key)});
      }
      break;
    }
    case ptArray:
      Drain(PyRef::Adopt(PyObject_GetIter(container)).get(), add);
      break;
    case ptIterator:
      Drain(container, add);
      break;
    default:
      add(PyRef::Retain(container));
  }
}

std::vector<TPythonSequence> TPythonSequence::OfEachItem(PyObject* container) {
  std::vector<TPythonSequence> sequences;
  if (PythonTypeOf(container) == ptIterator) {
    // If an iterator yields one list holding 1, then refills it with 2, this gives the sequences 1
    // and 2, not 2 twice.
    Drain(container, [&](const PyRef& item) { sequences.emplace_back(item.get()); });
  } else {
    const TPythonSequence items(container);
    sequences.reserve(items.Count());
    for (size_t i = 0; i < items.Count(); ++i) sequences.emplace_back(items.GetItem(i));
  }
  return sequences;
}

}  // namespace tazmir
