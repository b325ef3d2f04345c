#include "runtime/exception.h"

#include "runtime/class_name.h"
#include "runtime/format.h"

namespace tazmir {

Exception::Exception(std::string message)
    : message_(std::make_shared<const std::string>(std::move(message))) {}

std::string Exception::ClassName() const { return ClassNameOf(typeid(*this)); }

std::unique_ptr<Exception> Exception::Clone() const { return std::make_unique<Exception>(*this); }

void Exception::Raise() const { throw Exception(*this); }

void RaiseFunctionNotOverridden(std::string_view name) {
  throw Exception(Format("The %s function must be overriden", name));
}

void RaiseProcedureNotOverridden(std::string_view name) {
  throw Exception(Format("The %s procedure must be overriden", name));
}

void RaiseListIndexError(long long index) {
  throw EListError(Format("List index (%d) out of bounds", index));
}

void RaiseAssertionFailed(const char* file, int line, std::string_view message) {
  throw EAssertionFailed(Format("%s (%s, line %d)", message, file, line));
}

}  // namespace tazmir
