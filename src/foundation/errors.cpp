#include "foundation/errors.h"

#include <typeinfo>

#include "runtime/format.h"

namespace tazmir {
namespace {

std::string JoinMessages(const ExceptionArray& errors) {
  std::string text;
  for (const auto& error : errors) {
    if (!text.empty()) text += "\r\n";
    text += error->Message();
  }
  return text;
}

template <class... Classes>
bool IsExactlyOneOf(const Exception& error) {
  return ((typeid(error) == typeid(Classes)) || ...);
}

}  // namespace

AggregateException::AggregateException(ExceptionArray inner_exceptions)
    : Throwable(JoinMessages(inner_exceptions)), inner_exceptions_(std::move(inner_exceptions)) {}

std::unique_ptr<Exception> CloneException(const Exception* error) {
  if (!error) return nullptr;
  const bool keeps_class =
      IsExactlyOneOf<ArgumentException, InvalidDataException, InvalidOperationException,
                     JSONException, OperationCanceledException>(*error);
  return keeps_class ? error->Clone() : std::make_unique<Exception>(error->Message());
}

void CheckStringIndex(size_t index, size_t first, size_t last) {
  if (index >= first && index <= last) return;
  throw EArgumentOutOfRangeException(
      Format("String index out of range (%d).  Must be >= %d and <= %d",
             static_cast<int64_t>(index), first, last));
}

}  // namespace tazmir
