#pragma once

#include <memory>
#include <optional>

#include "security/crypto/ec/ec_engine.h"
#include "security/keys/padding_mode.h"

namespace tazmir {

class TRsaPrivateKey;
class TRsaPublicKey;

// Finer than TVxAsymmetricAlgorithm: it says which signatures a key can make.
enum class TVxKeyKind {
  kNone,     // An empty key.
  kUnknown,  // A certificate's key that could not be read. It verifies nothing.
  kDsa,      // Only recognised. It verifies nothing.
  kRsa,      // rsaEncryption.
  kRsaPss,   // RSASSA-PSS, which serves pmPSS alone.
  kEcdsa,    // On a named curve; also for agreement.
  kEd25519,
  kX25519,  // For agreement only.
};

// The numbers of a key. Its kind says which members count.
struct TKeyMaterial {
  // The only signatures that a kRsaPss key may make, if it says so. The salt length is the least.
  struct PssRestriction {
    TVxHashAlgorithm hash;
    TVxPSSParameters parameters;

    bool operator==(const PssRestriction&) const = default;
  };

  struct Dsa {
    TBigInteger prime;
    TBigInteger public_value;
    bool is_private = false;
  };

  TVxKeyKind kind = TVxKeyKind::kNone;
  std::shared_ptr<const TRsaPublicKey> rsa;
  std::shared_ptr<const TRsaPrivateKey> rsa_private;
  std::optional<PssRestriction> pss_restriction;
  TVxECKeyData ec;
  Dsa dsa;
};

}  // namespace tazmir
