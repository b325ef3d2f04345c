/*
 * Turns DER or PEM bytes into a TKeyMaterial. ReadKey unwraps PEM where there is any, and
 * ReadDerKey tells the format from the tags and the number of the outer members, then hands an
 * unmoved reader to the parser of that format. For the envelopes that name their algorithm,
 * ReadKeyAlgorithm must run first: it sets the kind, the curve and the engine that the readers of
 * the content rely on. A TDerReader passed by value is a cursor of the callee's own, while one
 * passed by reference moves the caller's. A failure leaves by an exception, so no half-filled key
 * is returned.
 */
#include "security/keys/key_formats.h"

#include <algorithm>

#include "security/asn1/pem.h"
#include "security/base/error.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/ec/weierstrass_engine.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/keys/rsa.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using enum TVxKeyKind;

constexpr std::string_view kOidMgf1 = "1.2.840.113549.1.1.8";
// Caps the modulus, and so the work of the ModPow that ReadPrivateKeyInfo does with numbers from
// the file.
constexpr size_t kMaxDsaBits = 4096;

struct KeyAlgorithm {
  std::string_view oid;
  TVxKeyKind kind;
};

// The two RSA entries hold the same PKCS #1 numbers and differ in kind alone. An identifier that
// is not listed ends in seInvalidPublicKeyAlgorithm.
constexpr KeyAlgorithm kKeyAlgorithms[] = {
    {"1.2.840.113549.1.1.1", kRsa}, {"1.2.840.113549.1.1.10", kRsaPss},
    {"1.2.840.10045.2.1", kEcdsa},  {kOidEd25519, kEd25519},
    {"1.3.101.110", kX25519},       {"1.2.840.10040.4.1", kDsa},
};

TBigInteger ReadNumber(TDerReader& reader) {
  return TBigInteger::CreateFromBytes(reader.ReadUnsignedInteger());
}

// For content that is one bare INTEGER, as DSA has in both envelopes. Bytes after it make the key
// malformed.
TBigInteger ReadOnlyNumber(ByteView der) {
  TDerReader reader(der);
  TBigInteger number = ReadNumber(reader);
  reader.ExpectEnd();
  return number;
}

// The content must be whole bytes, so a bit string with 3 unused bits is malformed, and so is
// anything that follows it.
ByteView ReadLastBitString(TDerReader reader) {
  const TDerBitString bits = reader.ReadBitString();
  RequireWellFormed(bits.IsWholeBytes() && reader.AtEnd());
  return bits.bytes;
}

TVxHashAlgorithm ReadHashAlgorithm(TDerReader identifier) {
  const TVxHashAlgorithm hash =
      CipherFactory::OidToHashAlgorithm(identifier.ReadObjectIdentifier());
  ReadNoParameters(identifier);
  return hash;
}

// --- RSA (PKCS #1)

std::shared_ptr<const TRsaPublicKey> ReadRsaPublicNumbers(TDerReader& members) {
  // Read in a statement of its own, because the order in which the arguments of one call are
  // evaluated is unspecified and the two numbers could change places.
  const TBigInteger modulus = ReadNumber(members);
  return std::make_shared<const TRsaPublicKey>(modulus, ReadNumber(members));
}

void ReadRsaPublicKey(TDerReader members, TKeyMaterial& key) {
  key.rsa = ReadRsaPublicNumbers(members);
  members.ExpectEnd();
}

void ReadRsaPrivateKey(TDerReader members, TKeyMaterial& key) {
  RequireWellFormed(members.ReadSmallInteger() == 0);  // Version 1 has more than two primes.
  // Comes before the factors, since TRsaPrivateKey checks them against this modulus.
  key.rsa = ReadRsaPublicNumbers(members);
  members.ReadUnsignedInteger();  // The private exponent, which the next numbers replace.
  // A braced list is evaluated from left to right, so these reads keep the file's order: both
  // primes, their two exponents, then the inverse.
  const TRsaPrivateKey::Factors factors = {ReadNumber(members), ReadNumber(members),
                                           ReadNumber(members), ReadNumber(members),
                                           ReadNumber(members)};
  members.ExpectEnd();
  key.rsa_private = std::make_shared<const TRsaPrivateKey>(key.rsa, factors);
}

// --- Elliptic curves (SEC 1, RFC 8410)

void ReadCurve(TDerReader parameters, TVxECKeyData& key) {
  // Only a curve given by its identifier is supported. Parameters spelled out in full get an error
  // code of their own.
  if (!parameters.NextIs(DerTag::kObjectIdentifier)) throw EVxError(seUnknownECParametersFormat);
  const auto curve =
      std::ranges::find(kNamedCurves, parameters.ReadObjectIdentifier(), &TNamedCurve::oid);
  // Keys on x25519 come under algorithm identifiers of their own, and ReadEcPrivateKey needs the
  // engine of a Weierstrass curve.
  if (curve == kNamedCurves.end() || curve->name == TVxECName::x25519)
    throw EVxError(seUnknownEllipticCurveId);
  // An engine that is already set means that the envelope named a curve. The inner name may repeat
  // it but not contradict it: P-256 outside and P-384 inside is malformed.
  RequireWellFormed(parameters.AtEnd() && (!key.Engine || key.Curve == curve->name));
  key.Curve = curve->name;
  key.Engine = &NamedCurveEngine(curve->name);
}

// Needs the engine. The public point is computed and not taken from the file, so the two halves
// always match. It comes before the move, which may empty the argument.
void SetPrivateKey(TVxECPrivateKey private_key, TVxECKeyData& key) {
  key.PublicPoint = key.Engine->PublicFromPrivate(private_key);
  key.PrivateKey = std::move(private_key);
}

// The curve is named here, by the PKCS #8 around it, or by both.
void ReadEcPrivateKey(TDerReader members, TVxECKeyData& key) {
  RequireWellFormed(members.ReadSmallInteger() == 1);
  const TBigInteger scalar =
      TBigInteger::CreateFromBytes(members.Read(DerTag::kOctetString).content);
  if (members.NextIs(ConstructedTag(0))) ReadCurve(members.Enter(ConstructedTag(0)), key);
  // A bare SEC 1 key may leave its curve out, and then there is nothing to interpret the scalar
  // with.
  RequireWellFormed(key.Engine != nullptr);
  // The scalar must lie from 1 to the order less 1. Both 0 and the order itself would give the
  // point at infinity as the public key.
  if (scalar.IsZero() ||
      scalar >= CheckedCast<const TVxECCryptographyBI>(*key.Engine).Domain().Order)
    throw EVxError(seBrokenKey);
  SetPrivateKey(scalar, key);

  // The public key is optional here, but one that is stated must equal the computed point.
  if (members.AtEnd()) return;
  const ByteView stated = ReadLastBitString(members.EnterLast(ConstructedTag(1)));
  if (key.Engine->DecodePoint(stated) != key.PublicPoint) throw EVxError(seBrokenKey);
}

// The key is an OCTET STRING inside that of the PKCS #8, so the content has 34 bytes: tag, length
// and 32 of key. The engine set before decides whether they are read for Ed25519 or X25519.
void ReadCurve25519PrivateKey(TDerReader reader, TVxECKeyData& key) {
  const ByteView bytes = reader.Read(DerTag::kOctetString).content;
  RequireWellFormed(bytes.size() == sizeof(Bytes32) && reader.AtEnd());
  SetPrivateKey(T32BytesField::CreateFromBytes(bytes), key);
}

// --- DSA, as far as it takes to tell one key from another

// Reads p, q and g, and returns the last.
TBigInteger ReadDsaDomain(TDerReader& members, TKeyMaterial::Dsa& key) {
  key.prime = ReadNumber(members);
  // The subgroup order is not kept, but must be consumed for the generator to come next.
  members.ReadUnsignedInteger();
  if (!key.prime.IsOdd() || key.prime.BitCount() > kMaxDsaBits) throw EVxError(seBrokenKey);
  return ReadNumber(members);
}

// This format states the public value, so the generator is not needed. The secret is read past,
// and only the flag records that it was there.
void ReadDsaPrivateKey(TDerReader members, TKeyMaterial::Dsa& key) {
  RequireWellFormed(members.ReadSmallInteger() == 0);
  ReadDsaDomain(members, key);
  key.public_value = ReadNumber(members);
  members.ReadUnsignedInteger();
  key.is_private = true;
}

// --- The envelopes that name their algorithm

struct KeyHeader {
  TKeyMaterial key;  // With all that the identifier tells.
  // Serves to compute the public value of a PKCS #8 key, which holds the secret alone.
  TBigInteger dsa_generator;
};

KeyHeader ReadKeyAlgorithm(TDerReader identifier) {
  const auto algorithm =
      std::ranges::find(kKeyAlgorithms, identifier.ReadObjectIdentifier(), &KeyAlgorithm::oid);
  if (algorithm == std::end(kKeyAlgorithms)) throw EVxError(seInvalidPublicKeyAlgorithm);

  KeyHeader header;
  TKeyMaterial& key = header.key;
  key.kind = algorithm->kind;
  if (key.kind == kEcdsa) {
    ReadCurve(identifier, key.ec);
  } else if (key.kind == kRsaPss && !identifier.AtEnd()) {
    // A missing parameter field leaves the key unrestricted, while an empty SEQUENCE restricts it
    // to the SHA-1 defaults of ReadPssParameters.
    key.pss_restriction = ReadPssParameters(identifier.EnterLast());
  } else if (key.kind == kDsa && !identifier.AtEnd()) {
    TDerReader domain = identifier.EnterLast();
    header.dsa_generator = ReadDsaDomain(domain, key.dsa);
  } else {
    ReadNoParameters(identifier);
  }
  // Both kinds carry the curve name x25519, so the engine, and not the name, tells them apart.
  if (key.kind == kEd25519) key.ec = {TVxECName::x25519, &Ed25519Engine()};
  if (key.kind == kX25519) key.ec = {TVxECName::x25519, &NamedCurveEngine(TVxECName::x25519)};
  return header;
}

// PKCS #8, and its second version of RFC 5958.
TKeyMaterial ReadPrivateKeyInfo(TDerReader info) {
  RequireWellFormed(info.ReadSmallInteger() <= 1);
  KeyHeader header = ReadKeyAlgorithm(info.Enter());
  const ByteView content = info.Read(DerTag::kOctetString).content;
  // Both fields are read past and dropped. The public part comes from the content or is computed
  // from it.
  info.ReadOptional(ConstructedTag(0));  // attributes
  info.ReadOptional(PrimitiveTag(1));    // publicKey
  info.ExpectEnd();

  TKeyMaterial& key = header.key;
  if (key.kind == kRsa || key.kind == kRsaPss) {
    ReadRsaPrivateKey(TDerReader::OfSequence(content), key);
  } else if (key.kind == kEcdsa) {
    ReadEcPrivateKey(TDerReader::OfSequence(content), key.ec);
  } else if (key.kind == kDsa) {
    // The public value is the generator to the power of the secret, modulo the prime. With prime
    // 23, generator 5 and secret 6 it is 15625 mod 23 = 8.
    const TBigInteger secret = ReadOnlyNumber(content);
    if (secret >= key.dsa.prime) throw EVxError(seBrokenKey);
    key.dsa.public_value = header.dsa_generator.ModPow(secret, key.dsa.prime);
    key.dsa.is_private = true;
  } else {
    ReadCurve25519PrivateKey(TDerReader(content), key.ec);
  }
  // `key` is a reference into `header`, so a plain return would copy the material.
  return std::move(key);
}

// The formats differ in the types and the number of their members.
TKeyMaterial ReadDerKey(ByteView der) {
  constexpr size_t kRsaPublicKeyMembers = 2;
  constexpr size_t kDsaPrivateKeyMembers = 6;

  const TDerReader members = TDerReader::OfSequence(der);
  // Looks ahead on a copy, so that `members` still stands at the first member for the parser that
  // is chosen.
  TDerReader ahead = members;
  const DerTag first = ahead.ReadAny().tag;
  const DerTag second = ahead.ReadAny().tag;
  size_t count = 2;
  for (; !ahead.AtEnd(); ++count) ahead.ReadAny();

  // A leading SEQUENCE is an algorithm identifier: a BIT STRING after it makes a public key, an
  // OCTET STRING an encrypted PKCS #8.
  if (first == DerTag::kSequence) {
    if (second == DerTag::kOctetString) throw EVxError(seUnsupportedKeyEncryption);
    RequireWellFormed(second == DerTag::kBitString);
    return ReadPublicKeyInfo(members);
  }
  if (second == DerTag::kSequence) return ReadPrivateKeyInfo(members);

  TKeyMaterial key;
  if (second == DerTag::kOctetString) {
    key.kind = kEcdsa;
    ReadEcPrivateKey(members, key.ec);
  } else if (count == kDsaPrivateKeyMembers) {
    key.kind = kDsa;
    ReadDsaPrivateKey(members, key.dsa);
  } else if (count == kRsaPublicKeyMembers) {
    key.kind = kRsa;
    ReadRsaPublicKey(members, key);
  } else {
    key.kind = kRsa;
    ReadRsaPrivateKey(members, key);
  }
  return key;
}

}  // namespace

// A PEM label only selects the block. ReadDerKey looks at the content again, so a PKCS #8 key
// under the label of an RSA key is still read.
TKeyMaterial ReadKey(ByteView data) {
  if (IsDer(data)) return ReadDerKey(data);
  const std::optional<TPemBlock> block =
      TPemReader(data).Next({"PRIVATE KEY", "ENCRYPTED PRIVATE KEY", "RSA PRIVATE KEY",
                             "EC PRIVATE KEY", "DSA PRIVATE KEY", "PUBLIC KEY", "RSA PUBLIC KEY"});
  RequireWellFormed(block.has_value());
  if (block->IsEncrypted()) throw EVxError(seUnsupportedKeyEncryption);
  return ReadDerKey(block->Decode());
}

TKeyMaterial ReadPublicKeyInfo(TDerReader info) {
  TKeyMaterial key = ReadKeyAlgorithm(info.Enter()).key;
  const ByteView content = ReadLastBitString(info);
  if (key.kind == kRsa || key.kind == kRsaPss) {
    ReadRsaPublicKey(TDerReader::OfSequence(content), key);
  } else if (key.kind == kDsa) {
    key.dsa.public_value = ReadOnlyNumber(content);
  } else {
    // The kinds left here are the elliptic ones, and ReadKeyAlgorithm has set an engine for each
    // of them.
    key.ec.PublicPoint = DecodeFinitePoint(*key.ec.Engine, content);
  }
  return key;
}

TVxCustomECPoint DecodeFinitePoint(const TVxCustomECCryptography& engine, ByteView bytes) {
  TVxCustomECPoint point = engine.DecodePoint(bytes);
  if (point == TVxCustomECPoint(TVxECPointBI::Infinity())) throw EVxError(seWrongECPointFormat);
  return point;
}

TKeyMaterial::PssRestriction ReadPssParameters(TDerReader members) {
  // A field that is present replaces its default alone. If only the hash is given, as SHA-256, the
  // mask hash stays SHA-1 and the salt length 20.
  TKeyMaterial::PssRestriction pss = {TVxHashAlgorithm::haSHA1, {TVxHashAlgorithm::haSHA1, 20}};
  const auto read_number = [&](DerTag tag) {
    TDerReader field = members.Enter(tag);
    const size_t number = field.ReadSmallInteger();
    field.ExpectEnd();
    return number;
  };

  if (members.NextIs(ConstructedTag(0)))
    pss.hash = ReadHashAlgorithm(members.Enter(ConstructedTag(0)).EnterLast());
  if (members.NextIs(ConstructedTag(1))) {
    TDerReader mask = members.Enter(ConstructedTag(1)).EnterLast();
    RequireWellFormed(mask.ReadObjectIdentifier() == kOidMgf1);
    pss.parameters.MaskHash = ReadHashAlgorithm(mask.EnterLast());
  }
  if (members.NextIs(ConstructedTag(2))) pss.parameters.SaltLength = read_number(ConstructedTag(2));
  if (members.NextIs(ConstructedTag(3)))
    RequireWellFormed(read_number(ConstructedTag(3)) == 1);  // The only trailer there is.
  // The fields are tried in the order of their tags, so one that is repeated or out of order is
  // left over and fails here.
  members.ExpectEnd();
  return pss;
}

void ReadNoParameters(TDerReader identifier) {
  if (!identifier.AtEnd()) identifier.EnterLast(DerTag::kNull).ExpectEnd();
}

}  // namespace tazmir
