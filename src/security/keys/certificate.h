#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runtime/date_time.h"
#include "security/asn1/distinguished_name.h"
#include "security/asn1/extensions.h"
#include "security/keys/key.h"
#include "security/keys/signature_algorithm.h"

namespace tazmir {

class TVxCertificate;

// Storages, chains and sessions share their certificates.
using TVxCertificatePtr = std::shared_ptr<TVxCertificate>;
using TVxCertificateArray = std::vector<TVxCertificatePtr>;

// An X.509 certificate of version 1 to 3. One with unknown algorithms loads, but never verifies.
//
// Load it, name it and give its key the private part before sharing it. From then on any number of
// threads may use the const operations.
class TVxCertificate final : public TVxStorageItem {
 public:
  TVxCertificate() = default;
  TVxCertificate(const TVxCertificate&) = delete;
  TVxCertificate& operator=(const TVxCertificate&) = delete;

  // Takes DER only, as TLS carries it. Raises seWrongDataFormat.
  [[nodiscard]] static TVxCertificatePtr FromDer(ByteView der);

  // All that can be read of a PEM text, in order.
  [[nodiscard]] static TVxCertificateArray FromBundle(ByteView text);

  // DER, or the first certificate of a PEM text. Raises seWrongDataFormat, and then changes
  // nothing.
  void Load(ByteView data);
  void LoadFromStream(TStream& stream);

  [[nodiscard]] bool GetReady() const override { return !fields_.der.empty(); }

  // The DER that was loaded.
  [[nodiscard]] const TBytes& GetRawData() const { return fields_.der; }

  [[nodiscard]] int GetVersion() const { return fields_.version; }

  // Big-endian two's complement, in as few bytes as it takes.
  [[nodiscard]] ByteView GetSerialNumber() const { return fields_.serial_number; }

  [[nodiscard]] const TVxDistinguishedName& GetIssuerName() const { return fields_.issuer; }
  [[nodiscard]] const TVxDistinguishedName& GetSubjectName() const { return fields_.subject; }
  [[nodiscard]] std::string GetIssuer() const { return fields_.issuer.DisplayText(); }
  [[nodiscard]] std::string GetSubject() const { return fields_.subject.DisplayText(); }

  // In UTC. Both moments belong to the period.
  [[nodiscard]] TDateTime GetNotBefore() const { return fields_.not_before; }
  [[nodiscard]] TDateTime GetNotAfter() const { return fields_.not_after; }

  [[nodiscard]] const TVxExtensions& GetExtensions() const { return fields_.extensions; }

  // certificate.GetKey().Assign(private_key) makes the certificate fit to sign.
  [[nodiscard]] TVxKey& GetKey() { return key_; }
  [[nodiscard]] const TVxKey& GetKey() const { return key_; }

  // How the issuer signed it. That says nothing about its own key.
  [[nodiscard]] const TVxSignatureAlgorithmIdentifier& GetSignatureAlgorithm() const {
    return fields_.envelope.algorithm;
  }

  // Looks at the signature alone, not at names or at what the issuer may do.
  [[nodiscard]] bool IsSignedBy(const TVxCertificate& issuer) const;

  [[nodiscard]] bool IsSelfIssued() const { return fields_.issuer == fields_.subject; }
  [[nodiscard]] bool GetSelfSigned() const;

  // Whether its basic constraints say so.
  [[nodiscard]] bool IsAuthority() const;

  // --- The operations of its key

  [[nodiscard]] TBytes Sign(ByteView data, TVxHashAlgorithm hash, TVxPaddingMode padding,
                            const TVxPSSParameters& pss = {}) const {
    return key_.Sign(data, hash, padding, pss);
  }
  [[nodiscard]] TBytes SignHash(ByteView digest, TVxHashAlgorithm hash, TVxPaddingMode padding,
                                const TVxPSSParameters& pss = {}) const {
    return key_.SignHash(digest, hash, padding, pss);
  }
  [[nodiscard]] bool VerifySign(ByteView data, ByteView signature, TVxHashAlgorithm hash,
                                TVxPaddingMode padding, const TVxPSSParameters& pss = {}) const {
    return key_.VerifySign(data, signature, hash, padding, pss);
  }
  [[nodiscard]] bool VerifyHashSign(ByteView digest, ByteView signature, TVxHashAlgorithm hash,
                                    TVxPaddingMode padding,
                                    const TVxPSSParameters& pss = {}) const {
    return key_.VerifyHashSign(digest, signature, hash, padding, pss);
  }

 private:
  // The views are of `der`, so these may be moved but not copied.
  struct Fields {
    TBytes der;
    TSignedData envelope;
    int version = 0;
    ByteView serial_number;
    TVxDistinguishedName issuer;
    TDateTime not_before;
    TDateTime not_after;
    TVxDistinguishedName subject;
    TVxExtensions extensions;
  };

  void LoadDer(ByteView der);

  Fields fields_;
  TVxKey key_;

  // A root is asked at every handshake.
  mutable std::atomic<bool> known_self_signed_ = false;
};

}  // namespace tazmir
