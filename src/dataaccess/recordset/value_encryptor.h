#pragma once

#include <functional>

#include "runtime/bytes.h"
#include "runtime/variant.h"
#include "values/data_type.h"

namespace tazmir {

enum class TCRDecryptedDataType {
  ddtDecrypted,
  ddtNonEncrypted,  // Not recognised as encrypted, and left as it was.
  ddtError,         // It did not verify, and was skipped.
};

struct TDecryptedValue {
  TCRDecryptedDataType Outcome = TCRDecryptedDataType::ddtNonEncrypted;
  size_t Size = 0;  // In bytes, and never more than there were.
};

using TDecryptValueProc = std::function<TDecryptedValue(ByteSpan value, TDataType kind)>;

// What a record set needs of an encryptor. `kind` is dtAnsiString, dtWideString, dtBytes, dtBlob,
// dtMemo or dtWideMemo, and `value` is all the bytes of the value, without a terminator.
class IValueEncryptor {
 public:
  virtual ~IValueEncryptor() = default;

  [[nodiscard]] virtual Variant EncryptValue(ByteView value, TDataType kind) = 0;
  // Puts the clear value at the start of `value`.
  [[nodiscard]] virtual TDecryptedValue DecryptValue(ByteSpan value, TDataType kind) = 0;
};

}  // namespace tazmir
