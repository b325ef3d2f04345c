/*
 * Turns DER or PEM input into certificate objects and answers who signed them. Single
 * certificates, streams and bundles all end in LoadDer, which parses into a local Fields and
 * commits it only once the whole encoding has been accepted. Loading does not check the signature;
 * IsSignedBy does that later with the issuer's key, and GetSelfSigned builds on it.
 */
#include "security/keys/certificate.h"

#include "runtime/stream.h"
#include "security/asn1/pem.h"
#include "security/base/error.h"
#include "security/keys/key_formats.h"

namespace tazmir {
namespace {

constexpr std::string_view kTrustedLabel = "TRUSTED CERTIFICATE";

std::optional<TPemBlock> NextCertificate(TPemReader& reader) {
  return reader.Next({"CERTIFICATE", "X509 CERTIFICATE", kTrustedLabel});
}

// For the trusted label only the first DER element is kept: if it takes 900 bytes of a 940-byte
// block, the last 40 are dropped. Other labels keep every byte.
TSecureBytes DerOf(const TPemBlock& block) {
  TSecureBytes der = block.Decode();
  // Such a block goes on with trust settings.
  if (block.label == kTrustedLabel) der.resize(TDerReader(der).ReadAny().encoded.size());
  return der;
}

// The encoded number is one less than the version: an absent field means 1, an encoded 2 gives 3,
// and an encoded 3 gives 4 and is refused.
int ReadVersion(TDerReader& members) {
  if (!members.NextIs(ConstructedTag(0))) return 1;
  TDerReader field = members.Enter(ConstructedTag(0));
  const size_t version = field.ReadSmallInteger() + 1;
  RequireWellFormed(version <= 3 && field.AtEnd());
  return static_cast<int>(version);
}

// A peer may send certificates that the chain does not need, so no key keeps one from loading.
TKeyMaterial ReadKeyIfKnown(TDerReader info) {
  try {
    return ReadPublicKeyInfo(info);
  } catch (const EVxError&) {
    return {.kind = TVxKeyKind::kUnknown};
  }
}

}  // namespace

TVxCertificatePtr TVxCertificate::FromDer(ByteView der) {
  auto certificate = std::make_shared<TVxCertificate>();
  certificate->LoadDer(der);
  return certificate;
}

TVxCertificateArray TVxCertificate::FromBundle(ByteView text) {
  TVxCertificateArray certificates;
  TPemReader reader(text);
  while (const std::optional<TPemBlock> block = NextCertificate(reader)) {
    try {
      certificates.push_back(FromDer(DerOf(*block)));
    } catch (const EVxError&) {
      // One bad entry must not cost the trust in all the others.
    }
  }
  return certificates;
}

void TVxCertificate::Load(ByteView data) {
  if (IsDer(data)) return LoadDer(data);
  TPemReader reader(data);
  const std::optional<TPemBlock> block = NextCertificate(reader);
  RequireWellFormed(block.has_value());
  LoadDer(DerOf(*block));
}

void TVxCertificate::LoadFromStream(TStream& stream) { Load(stream.ReadToEnd()); }

void TVxCertificate::LoadDer(ByteView der) {
  Fields fields;
  // The copy comes first because the envelope and the serial number are views into these bytes,
  // which must outlive the caller's buffer.
  fields.der = ToBytes(der);
  fields.envelope = TSignedData::Read(fields.der);

  TDerReader members = TDerReader::OfSequence(fields.envelope.content);
  fields.version = ReadVersion(members);
  fields.serial_number = members.ReadSignedInteger();
  fields.envelope.ReadRepeatedAlgorithm(members);
  fields.issuer.DecodeNames(members.ReadAny().encoded);
  TDerReader validity = members.Enter();
  fields.not_before = validity.ReadTime();
  fields.not_after = validity.ReadTime();
  validity.ExpectEnd();
  fields.subject.DecodeNames(members.ReadAny().encoded);
  TKeyMaterial key = ReadKeyIfKnown(members.Enter());
  if (fields.version >= 2) {
    members.ReadOptional(PrimitiveTag(1));  // issuerUniqueID
    members.ReadOptional(PrimitiveTag(2));  // subjectUniqueID
  }
  if (fields.version == 3 && !members.AtEnd())
    fields.extensions = TVxExtensions(members.Enter(ConstructedTag(3)).EnterLast());
  members.ExpectEnd();

  fields_ = std::move(fields);
  // Set directly, since Become would compare it with the key of a certificate loaded earlier and
  // refuse a different one. A private part assigned before is lost here.
  key_.material_ = std::move(key);
  key_.belongs_to_certificate_ = true;
  known_self_signed_ = false;
}

bool TVxCertificate::IsSignedBy(const TVxCertificate& issuer) const {
  return fields_.envelope.IsSignedBy(issuer.key_);
}

bool TVxCertificate::GetSelfSigned() const {
  // The cheap comparison of names comes before the signature check. Only a positive answer is
  // remembered; a negative one is worked out again at the next call.
  if (!known_self_signed_ && IsSelfIssued() && IsSignedBy(*this)) known_self_signed_ = true;
  return known_self_signed_;
}

bool TVxCertificate::IsAuthority() const {
  const auto* constraints = GetExtensions().FindByClass<TVxCertBasicConstraintsExtension>();
  return constraints && constraints->CertificateAuthority;
}

}  // namespace tazmir
