// The classes whose instances hold nothing: what counts is their type.
#pragma once

#include "module/py/object_type.h"

namespace tazmir {

// The base of the values that only one provider has. It has no instances of its own.
class TPythonSpecificType final : public TPythonObjectType {
 public:
  TPythonSpecificType();
};

class TPythonSpecialNumberType : public TPythonObjectType {
 public:
  // The one that the module publishes.
  [[nodiscard]] PyRef Instance();

 protected:
  TPythonSpecialNumberType(std::string_view name, const char* doc);

 private:
  PyRef instance_;
};

// Unlike the float, it is equal to itself.
class TPythonNaNType final : public TPythonSpecialNumberType {
 public:
  TPythonNaNType();
};

// Its negation is the only way to the third.
class TPythonInfinityType final : public TPythonSpecialNumberType {
 public:
  TPythonInfinityType();
};

class TPythonNegInfinityType final : public TPythonSpecialNumberType {
 public:
  TPythonNegInfinityType();
};

}  // namespace tazmir
