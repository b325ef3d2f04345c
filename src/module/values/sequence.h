#pragma once

#include <vector>

#include "module/py/arguments.h"

namespace tazmir {

// The items of a tuple, list, dict, array or iterator, as they were when it was made. Any other
// object is its own only item. Making one can run any Python code; reading it runs none.
class TPythonSequence {
 public:
  TPythonSequence() = default;
  explicit TPythonSequence(PyObject* container);

  // A sequence for each item of `container`. Each is read as soon as an iterator yields it, so the
  // iterator may use one object for all.
  [[nodiscard]] static std::vector<TPythonSequence> OfEachItem(PyObject* container);

  [[nodiscard]] size_t Count() const {
    return tuple_ ? ItemsOf(tuple_.get()).size() : items_.size();
  }

  // The sequence keeps the references. Only the items of a dict have keys; the others give null.
  [[nodiscard]] PyObject* GetItem(size_t index) const {
    return tuple_ ? ItemsOf(tuple_.get())[index] : items_[index].value.get();
  }
  [[nodiscard]] PyObject* GetKey(size_t index) const {
    return tuple_ ? nullptr : items_[index].key.get();
  }

 private:
  struct TItem {
    PyRef value;
    PyRef key;
  };

  PyRef tuple_;  // A tuple cannot change, so it need not be copied.
  std::vector<TItem> items_;
};

}  // namespace tazmir
