#pragma once

#include "security/keys/certificate.h"

namespace tazmir {

// A self-signed server certificate for "localhost" and 127.0.0.1, with its private RSA-2048 key.
//
// The first call in a process generates it, which takes a fraction of a second, and the key never
// leaves memory. Each call returns an unnamed object of its own. Thread-safe.
[[nodiscard]] TVxCertificatePtr LocalhostCertificate();

}  // namespace tazmir
