#pragma once

#include <vector>

#include "module/py/python.h"

namespace tazmir {

// The items of a tuple, list, dict, array or iterator, as they were when it was made. Any other
// object is its own only item. Making one can run any Python code; reading it runs none.
class TPythonSequence {
 public:
  struct TItem {
    PyRef Value;
    PyRef Key;  // Only from a dict.
  };

  TPythonSequence() = default;
  explicit TPythonSequence(PyObject* container);

  // A sequence for each item of `container`. Each is read as soon as an iterator yields it, so the
  // iterator may use one object for all.
  [[nodiscard]] static std::vector<TPythonSequence> OfEachItem(PyObject* container);

  [[nodiscard]] size_t Count() const { return items_.size(); }
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

 private:
  std::vector<TItem> items_;
};

}  // namespace tazmir
