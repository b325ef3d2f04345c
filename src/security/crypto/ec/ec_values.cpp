/*
 * Takes a 32-byte key from the front of a byte view, and compares keys through a constant-time
 * helper so that timing does not show where they differ.
 */
#include "security/crypto/ec/ec_values.h"

#include <algorithm>

#include "security/base/error.h"
#include "security/crypto/bytes/byte_helpers.h"

namespace tazmir {

T32BytesField T32BytesField::CreateFromBytes(ByteView bytes) {
  T32BytesField field;
  if (bytes.size() < field.Value.size()) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  std::ranges::copy(bytes.first(field.Value.size()), field.Value.begin());
  return field;
}

bool T32BytesField::operator==(const T32BytesField& other) const {
  return ConstantTimeCompare(Value, other.Value) == 0;
}

}  // namespace tazmir
