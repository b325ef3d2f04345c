/*
 * Fills buffers with GetSystemRandom, replacing the details of a failure with one fixed message,
 * and shares one generator created on first use.
 */
#include "security/crypto/bytes/random.h"

#include "runtime/exception.h"
#include "runtime/platform/system.h"
#include "runtime/utility.h"

namespace tazmir {

void TVxRandom::GetBytes(ByteSpan buffer) {
  try {
    GetSystemRandom(buffer);
  } catch (const Exception&) {
    throw Exception("Internal Error");
  }
}

IVxRandom& DefaultRandom() {
  static Immortal<TVxRandom> random;
  return *random;
}

}  // namespace tazmir
