#pragma once

#include <cstddef>
#include <optional>

#include "security/crypto/hash/hash_algorithm.h"

namespace tazmir {

// pmPKCS1 and pmPKCS2 are the block types 1 and 2 of PKCS #1 v1.5, for signing and for encrypting.
enum class TVxPaddingMode { pmPKCS1, pmPKCS2, pmOAEP, pmPSS, pmNone };

// What pmPSS needs beside the hash of the message. The defaults are what TLS uses.
struct TVxPSSParameters {
  std::optional<TVxHashAlgorithm> MaskHash;  // Of MGF1; by default the message's.
  std::optional<size_t> SaltLength;          // By default the size of the message's hash.

  bool operator==(const TVxPSSParameters&) const = default;
};

}  // namespace tazmir
