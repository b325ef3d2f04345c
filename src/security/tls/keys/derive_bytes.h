// The functions by which each version stretches a secret.
#pragma once

#include <string_view>

#include "runtime/secure_bytes.h"
#include "security/crypto/hash/hash_algorithm.h"

namespace tazmir {

// RFC 6101. More than 416 bytes raise seSsl3PseudoRandomError.
[[nodiscard]] TSecureBytes Ssl3DeriveBytes(ByteView secret, ByteView salt, size_t count);

// The PRF of TLS 1.0 and 1.1 (RFC 2246), and that of TLS 1.2 (RFC 5246).
[[nodiscard]] TSecureBytes PseudoRandomDeriveBytes1(ByteView secret, std::string_view label,
                                                    ByteView seed, size_t count);
[[nodiscard]] TSecureBytes PseudoRandomDeriveBytes12(TVxHashAlgorithm hash, ByteView secret,
                                                     std::string_view label, ByteView seed,
                                                     size_t count);

// RFC 5869 and RFC 8446, section 7.1.
[[nodiscard]] TSecureBytes HkdfExtract(TVxHashAlgorithm hash, ByteView salt, ByteView input);
[[nodiscard]] TSecureBytes HkdfExpandLabel(TVxHashAlgorithm hash, ByteView secret,
                                           std::string_view label, ByteView context, size_t count);

}  // namespace tazmir
