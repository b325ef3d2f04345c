/*
 * Runs the elliptic curve engines against published vector files. The ECDSA suite takes one curve
 * per parameter, filters the sections of each file down to that curve, and turns the hexadecimal
 * fields into numbers, points and DER signatures for the engine to sign, verify or decode. X25519
 * and Ed25519 have engines with byte-string keys, so they get tests of their own that read whole
 * files.
 */
#include <gtest/gtest.h>

#include <map>

#include "security/asn1/der.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/ec/weierstrass_engine.h"
#include "security/crypto/hash/md4_family.h"
#include "security/crypto/hash/sha2.h"
#include "support/files.h"
#include "support/security_errors.h"
#include "support/vectors.h"

namespace tazmir {
namespace {

using enum TVxECName;
using test::FromHex;
using test::TestVector;
using test::ToHex;

// Keyed by the spelling that the section names use after the comma. A hash that is not listed
// makes at() throw in Hash.
const std::map<std::string, THashAlgorithmClass> kHashes = {
    {"SHA-1", NewHash<THash_SHA1>},       {"SHA-224", NewHash<THash_SHA2_224>},
    {"SHA-256", NewHash<THash_SHA2_256>}, {"SHA-384", NewHash<THash_SHA2_384>},
    {"SHA-512", NewHash<THash_SHA2_512>},
};

TBigInteger Number(const TestVector& vector, const std::string& name) {
  return TBigInteger::CreateFromText(vector.Text(name), 16);
}

TVxCustomECPoint PublicPoint(const TestVector& vector) {
  return TVxECPointBI{Number(vector, "Qx"), Number(vector, "Qy")};
}

// The files give R and S as separate numbers, while the engine produces and takes one DER sequence
// of two integers.
TBytes Signature(const TestVector& vector) {
  return DerSequence({DerUnsignedInteger(Number(vector, "R").GetBytes()),
                      DerUnsignedInteger(Number(vector, "S").GetBytes())});
}

// Only the first letter decides, so a reason written after it does not matter.
bool Passes(const TestVector& vector) { return vector.Text("Result").starts_with('P'); }

// Sections are named like "P-256,SHA-384".
TDigest Hash(const TestVector& vector) {
  // "P-256,SHA-384" splits into "P-256" and "SHA-384", and the second part picks the hash.
  return kHashes.at(test::Split(vector.section, ',').at(1))()->ComputeHash(vector.Bytes("Msg"));
}

struct NistCurve {
  const char* label;
  TVxECName name;
};

class EcdsaVectors : public testing::TestWithParam<NistCurve> {
 protected:
  static void ForEachOfTheCurve(const std::string& file,
                                const std::function<void(const TestVector&)>& check) {
    // Counts the vectors that were really checked. Without the lower bound, a label that matches
    // no section would let the test pass with nothing done.
    int count = 0;
    test::ForEachVector("asymmetric/ECDSA/FIPS_186-3/" + file, [&](const TestVector& v) {
      // A prefix is compared because some section names go on with a comma and a hash.
      if (!v.section.starts_with(GetParam().label)) return;
      check(v);
      ++count;
    });
    EXPECT_GE(count, 12);
  }

  // The cast reaches SignWithNonce and the field conversion. On a reference it throws if the curve
  // has another kind of engine.
  const TVxECCryptographyBI& engine_ =
      dynamic_cast<const TVxECCryptographyBI&>(NamedCurveEngine(GetParam().name));
};

constexpr NistCurve kNistCurves[] = {
    {"P-192", secp192r1}, {"P-224", secp224r1}, {"P-256", secp256r1}, {"P-384", secp384r1},
    {"P-521", secp521r1}, {"K-163", sect163k1}, {"K-233", sect233k1}, {"K-283", sect283k1},
    {"K-409", sect409k1}, {"K-571", sect571k1}, {"B-163", sect163r2}, {"B-233", sect233r1},
    {"B-283", sect283r1}, {"B-409", sect409r1}, {"B-571", sect571r1},
};

// GoogleTest names may not contain a dash, so "P-256" becomes "P256".
INSTANTIATE_TEST_SUITE_P(, EcdsaVectors, testing::ValuesIn(kNistCurves), [](const auto& info) {
  return std::string(info.param.label).erase(1, 1);
});

TEST_P(EcdsaVectors, SignVerifyAndValidateKeys) {
  ForEachOfTheCurve("SigGen.txt", [&](const TestVector& v) {
    // ECDSA signatures depend on a random nonce. With the published k the result is fixed and can
    // be compared whole.
    EXPECT_EQ(engine_.SignWithNonce(Hash(v), Number(v, "d"), Number(v, "k")), Signature(v));
  });
  ForEachOfTheCurve("SigVer.rsp", [&](const TestVector& v) {
    EXPECT_EQ(engine_.Verify(Hash(v), Signature(v), PublicPoint(v)), Passes(v));
  });
  ForEachOfTheCurve("PKV.rsp", [&](const TestVector& v) {
    // The uncompressed point format: the byte 04, then X and Y, each at the width of the field.
    TBytes encoded = {0x04};
    Append(encoded, engine_.BigIntToFieldBytes(Number(v, "Qx")));
    Append(encoded, engine_.BigIntToFieldBytes(Number(v, "Qy")));
    if (Passes(v)) {
      EXPECT_EQ(engine_.DecodePoint(encoded), PublicPoint(v));
    } else {
      // An invalid public key has to fail while it is decoded, before any arithmetic uses it.
      EXPECT_VX_ERROR(engine_.DecodePoint(encoded), TVxErrorCode::seWrongECPointFormat);
    }
  });
}

TEST(Curve25519Vectors, X25519) {
  const TVxCustomECCryptography& engine = NamedCurveEngine(x25519);
  test::ForEachVector("asymmetric/X25519/rfc7748.txt", [&](const TestVector& v) {
    EXPECT_EQ(ToHex(engine.SharedSecret(engine.DecodePoint(v.Bytes("INPUT_U")),
                                        T32BytesField::CreateFromBytes(v.Bytes("INPUT_SCALAR")))),
              v.Text("OUTPUT_U"));
  });
}

TEST(Curve25519Vectors, Ed25519) {
  const TVxCustomECCryptography& engine = Ed25519Engine();
  const auto lines = test::Split(test::ReadFile(test::VectorPath("asymmetric/Ed25519/sign.input")));
  // A shortened file must fail here, not pass with fewer vectors.
  ASSERT_EQ(lines.size(), 1024u);
  for (const std::string& line : lines) {
    // private and public key : public key : message : signature and message
    const auto fields = test::Split(line, ':');
    const TVxCustomECPoint point = engine.DecodePoint(FromHex(fields.at(1)));
    const TBytes message = FromHex(fields.at(2));
    const TBytes signature =
        engine.Sign(message, T32BytesField::CreateFromBytes(FromHex(fields[0])), point);
    // The last field is the signature followed by the message, so the message's own hexadecimal is
    // appended before comparing.
    ASSERT_EQ(ToHex(signature) + fields[2], fields.at(3));
    ASSERT_TRUE(engine.Verify(message, signature, point)) << fields[1];
  }
}

}  // namespace
}  // namespace tazmir
