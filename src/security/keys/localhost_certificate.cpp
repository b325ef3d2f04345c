/*
 * Builds a self-signed certificate as DER and hands out objects parsed from it. The first call of
 * LocalhostCertificate makes one key and one certificate for the process. Each call then parses
 * the stored bytes anew and gives the result the shared private key. The small builders return
 * finished DER elements, which SelfSignedCertificate nests, signs and wraps.
 */
#include "security/keys/localhost_certificate.h"

#include <array>

#include "runtime/utility.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/keys/rsa.h"

namespace tazmir {
namespace {

constexpr std::string_view kHost = "localhost";
constexpr std::array<uint8_t, 4> kLoopbackAddress = {127, 0, 0, 1};
constexpr size_t kKeyBits = 2048;
constexpr int kValidDays = 800;  // Some systems refuse a server certificate of more than 825.

TBytes Algorithm(TVxSignatureAlgorithm algorithm) {
  return DerSequence({DerObjectIdentifier(CipherFactory::SignatureAlgorithmToOid(algorithm)),
                      DerEncode(DerTag::kNull, {})});
}

// Serves as both issuer and subject, which must be equal in a self-signed certificate.
TBytes Name() {
  const TBytes common_name = DerSequence(
      {DerObjectIdentifier(kOidCommonName), DerEncode(DerTag::kUtf8String, AsBytes(kHost))});
  return DerSequence({DerEncode(DerTag::kSet, common_name)});
}

TBytes PublicKeyInfo(const TRsaPublicKey& key) {
  const TBytes numbers = DerSequence({DerUnsignedInteger(key.Modulus().GetBytes()),
                                      DerUnsignedInteger(key.Exponent().GetBytes())});
  return DerSequence({Algorithm(TVxSignatureAlgorithm::saRSA_Encryption), DerBitString(numbers)});
}

TBytes Extensions() {
  const auto extension = [](std::string_view oid, ByteView value) {
    return DerSequence({DerObjectIdentifier(oid), DerEncode(DerTag::kOctetString, value)});
  };
  // The context tag replaces the string's own tag, so the enumerator's value must be the number
  // that X.509 gives this kind of name.
  const auto name = [](TVxGeneralNameType type, ByteView value) {
    return DerEncode(PrimitiveTag(static_cast<uint8_t>(type)), value);
  };
  return DerSequence(
      {extension(TVxCertSubjectAlternativeNameExtension::kOid,
                 DerSequence({name(TVxGeneralNameType::DNSName, AsBytes(kHost)),
                              name(TVxGeneralNameType::IPAddress, kLoopbackAddress)})),
       extension(TVxCertExtendedKeyUsageExtension::kOid,
                 DerSequence({DerObjectIdentifier(kOidServerAuth)}))});
}

TBytes SelfSignedCertificate(const TVxKey& key) {
  // Versions count from zero, so 2 means version 3, the first that allows extensions.
  constexpr std::array<uint8_t, 1> kVersion3 = {2};

  // Browsers refuse a second certificate with the issuer and the serial number of an earlier one.
  std::array<uint8_t, 16> serial_number;
  DefaultRandom().GetBytes(serial_number);

  // The validity runs from one day back to 800 days ahead, 801 in all and still below 825. The day
  // back lets a client whose clock is a little slow accept the certificate.
  const TDateTime now = NowUTC();
  // X.509 wants the same identifier inside the signed content and beside the signature.
  const TBytes algorithm = Algorithm(TVxSignatureAlgorithm::saSHA256_RSA_Encryption);
  const TBytes content = DerSequence({
      DerEncode(ConstructedTag(0), DerUnsignedInteger(kVersion3)),
      DerUnsignedInteger(serial_number),
      algorithm,
      Name(),
      DerSequence({DerTime({now.days - 1}), DerTime({now.days + kValidDays})}),
      Name(),
      PublicKeyInfo(key.GetRSAData()),
      DerEncode(ConstructedTag(3), Extensions()),
  });
  // Signs the very bytes that are embedded below, header included. Encoding them a second time
  // could break the signature.
  const TBytes signature = key.Sign(content, TVxHashAlgorithm::haSHA2_256, TVxPaddingMode::pmPKCS1);
  return DerSequence({content, algorithm, DerBitString(signature)});
}

struct TLocalhostIdentity {
  TLocalhostIdentity() {
    // The key must exist first, since the certificate both contains its public part and is signed
    // with it.
    key.GenerateRSA(kKeyBits);
    certificate = SelfSignedCertificate(key);
  }

  TVxKey key;
  TBytes certificate;
};

}  // namespace

TVxCertificatePtr LocalhostCertificate() {
  static Immortal<TLocalhostIdentity> identity;
  TVxCertificatePtr certificate = TVxCertificate::FromDer(identity->certificate);
  // The parsed certificate knows only the public key. Assign may add the private part because the
  // public part is the same. Another key would raise seCertKeyCannotBeChanged.
  certificate->GetKey().Assign(identity->key);
  return certificate;
}

}  // namespace tazmir
