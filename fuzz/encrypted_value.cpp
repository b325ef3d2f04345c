// Decrypts any bytes behind a genuine tag. The first two bytes choose the settings.
#include "dataaccess/encryption/encryptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  if (size < 2) return 0;
  TCREncryptor encryptor;
  encryptor.DataHeader = static_cast<TCREncDataHeader>(data[0] % 3);
  encryptor.HashAlgorithm = static_cast<TCRHashAlgorithm>(data[0] / 3 % 4);
  encryptor.SetEncryptionAlgorithm(static_cast<TCREncryptionAlgorithm>(data[0] / 12 % 7));
  encryptor.InvalidHashAction = TCRInvalidHashAction::ihIgnoreError;
  encryptor.SetPassword("password");

  // The rest is laid over a good value, so that the search starts inside the format.
  constexpr TDataType kKinds[] = {dtBytes, dtAnsiString, dtMemo, dtWideMemo};
  const TDataType kind = kKinds[data[1] % std::size(kKinds)];
  const Variant good = encryptor.EncryptValue(AsBytes("value"), kind);
  TBytes value = good.IsText() ? ToBytes(good.To<std::string>()) : *good.GetIf<TBytes>();
  value.resize(size - 2);
  for (size_t i = 0; i < value.size(); ++i) value[i] ^= data[i + 2];

  size_t clear_size = 0;
  try {
    clear_size = encryptor.DecryptValue(value, kind).Size;
  } catch (const Exception&) {
  }
  TAZMIR_CHECK(clear_size <= value.size());
  return 0;
}
