/*
 * Holds what engines share whatever their curve: the padding of coordinates, the order of steps in
 * key generation and the common error.
 */
#include "security/crypto/ec/ec_engine.h"

#include <algorithm>

#include "security/base/error.h"

namespace tazmir {

TBytes TVxCustomECCryptography::BigIntToFieldBytes(const TBigInteger& value) const {
  // A value too long for the field keeps all its bytes: at a field size of 32, 257 bits give 33.
  return value.GetBytesPadded(std::max(field_size_, (value.BitCount() + 7) / 8));
}

void TVxCustomECCryptography::GenerateKeyPair(TVxECKeyData& key, IVxRandom& generator) const {
  // Both calls that can fail come before `key` is touched, so a failure leaves the old pair whole.
  TVxECPrivateKey private_key = GeneratePrivateKey(generator);
  key.PublicPoint = PublicFromPrivate(private_key);
  key.PrivateKey = std::move(private_key);
}

void TVxCustomECCryptography::RaiseInvalidArguments() {
  throw EVxError(TVxErrorCode::seInvalidInputArgs);
}

}  // namespace tazmir
