// Types whose instances carry no data: a value is recognised by its type alone.
#pragma once

#include "module/py/object_type.h"

namespace tazmir {

// The base type of provider-only values. It makes no instances itself.
class TPythonSpecificType final : public TPythonObjectType {
 public:
  TPythonSpecificType();
};

// NaN and the two infinities, each a single shared instance.
class TPythonSpecialNumberType : public TPythonObjectType {
 public:
  // The shared instance, which the module exports.
  [[nodiscard]] PyRef Instance();

 protected:
  TPythonSpecialNumberType(std::string_view name, const char* doc);

 private:
  PyRef instance_;
};

// Compares equal to itself, unlike a float NaN.
class TPythonNaNType final : public TPythonSpecialNumberType {
 public:
  TPythonNaNType();
};

// Negating it gives the negative infinity, which has no name of its own in the module.
class TPythonInfinityType final : public TPythonSpecialNumberType {
 public:
  TPythonInfinityType();
};

class TPythonNegInfinityType final : public TPythonSpecialNumberType {
 public:
  TPythonNegInfinityType();
};

}  // namespace tazmir
