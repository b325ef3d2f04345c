#include "runtime/exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "runtime/format.h"

namespace tazmir {

Exception::Exception(std::string message)
    : message_(std::make_shared<const std::string>(std::move(message))) {}

std::string Exception::ClassName() const {
  const char* mangled = typeid(*this).name();
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), &std::free);
  const std::string_view name = demangled ? demangled.get() : mangled;
  return std::string(name.substr(name.rfind(':') + 1));
}

std::unique_ptr<Exception> Exception::Clone() const { return std::make_unique<Exception>(*this); }

void Exception::Raise() const { throw Exception(*this); }

void RaiseListIndexError(long long index) {
  throw EListError(Format("List index (%d) out of bounds", index));
}

void RaiseAssertionFailed(const char* file, int line, std::string_view message) {
  throw EAssertionFailed(Format("%s (%s, line %d)", message, file, line));
}

}  // namespace tazmir
