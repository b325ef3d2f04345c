#include "dataaccess/provider/properties.h"

#include "runtime/format.h"

namespace tazmir {

void RaiseInvalidProp(std::string_view operation, int id) {
  throw Exception(Format("Internal error in %s.\r\nInvalid Prop: %d", operation, id));
}

void RaiseOperationNotSupported() { throw Exception("Operation is not supported by the database"); }

}  // namespace tazmir
