/*
 * Tests the elliptic curve engines in two ways: by exchanging keys, secrets and signatures with
 * the OpenSSL program, and by feeding them edge cases whose results follow from the group laws.
 * Exchange holds one key pair from each side and lets each check the other's work, for the SEC 2
 * curves as well as X25519 and Ed25519. The Weierstrass suite runs the same group checks on prime
 * and binary curves through the engines' shared domain parameters. The rest covers what decoding
 * and verification must refuse, often inputs that would pass if they were silently reduced first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "security/asn1/der.h"
#include "security/crypto/curve25519/scalar.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/ec/weierstrass_engine.h"
#include "support/files.h"
#include "support/process.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using enum TVxECName;
using enum TVxErrorCode;
using test::FromHex;
using test::ToHex;

// The cast to a reference throws std::bad_cast for an engine of another kind, so a wrong name
// cannot go on unnoticed.
const TVxECCryptographyBI& Engine(TVxECName name) {
  return dynamic_cast<const TVxECCryptographyBI&>(NamedCurveEngine(name));
}

TVxECKeyData NewKey(const TVxCustomECCryptography& engine) {
  TVxECKeyData key;
  engine.GenerateKeyPair(key);
  return key;
}

TBytes Signature(const TBigInteger& r, const TBigInteger& s) {
  return DerSequence({DerUnsignedInteger(r.GetBytes()), DerUnsignedInteger(s.GetBytes())});
}

// A key pair of OpenSSL's, and one of ours on the same curve.
class Exchange {
 public:
  // The engine is kept by reference and must outlive the Exchange. The files in `folder_` are
  // named from each side's view: "theirs" is OpenSSL's private key, "ours" is our public key only.
  Exchange(const TVxCustomECCryptography& engine, const test::Command& key_options)
      : engine_(engine), ours_(NewKey(engine)) {
    test::Command generate = {"openssl", "genpkey", "-out", folder_ / "theirs"};
    generate.insert(generate.end(), key_options.begin(), key_options.end());
    test::RunProgram(generate);

    // A SubjectPublicKeyInfo ends with the point, so theirs is a pattern for ours.
    const TBytes point = engine.EncodePoint(ours_.PublicPoint);
    TBytes info = ToBytes(test::RunProgram(
        {"openssl", "pkey", "-in", folder_ / "theirs", "-pubout", "-outform", "DER"}));
    theirs_ = engine.DecodePoint(ByteView(info).last(point.size()));
    // Our point takes the place of theirs at the very end of the structure. This works because
    // both have the same length and curve, so the algorithm header and all DER lengths stay right.
    std::ranges::copy_backward(point, info.end());
    folder_.Write("ours", AsText(info));
  }

  void AgreeOnASecret() const {
    const std::string secret = test::RunProgram({"openssl", "pkeyutl", "-derive", "-inkey",
                                                 folder_ / "theirs", "-peerkey", folder_ / "ours"});
    EXPECT_EQ(ToHex(engine_.SharedSecret(theirs_, *ours_.PrivateKey)), ToHex(AsBytes(secret)));
  }

  void VerifyEachOther(test::Command command) const {
    TBytes data(64);  // Longer than most orders, so that it must be cut.
    DefaultRandom().GetBytes(data);
    command.insert(command.end(), {"-in", folder_.Write("data", AsText(data))});

    // `command` holds the part that both directions share, so verification gets a copy and signing
    // extends the original.
    test::Command verify = command;
    const TBytes ours = engine_.Sign(data, *ours_.PrivateKey, ours_.PublicPoint);
    verify.insert(verify.end(), {"-verify", "-pubin", "-inkey", folder_ / "ours", "-sigfile",
                                 folder_.Write("signature", AsText(ours))});
    EXPECT_EQ(test::RunProgram(verify), "Signature Verified Successfully\n");

    command.insert(command.end(), {"-sign", "-inkey", folder_ / "theirs"});
    const TBytes theirs = ToBytes(test::RunProgram(command));
    EXPECT_TRUE(engine_.Verify(data, theirs, theirs_));
    // The changed bit has to be in the first byte. ECDSA keeps the leading bits of a long hash, so
    // on a 160-bit curve a change in the last of the 64 bytes would be cut away and the signature
    // would still verify.
    data[0] ^= 1;
    EXPECT_FALSE(engine_.Verify(data, theirs, theirs_));
  }

 private:
  test::TempDir folder_;
  const TVxCustomECCryptography& engine_;
  TVxECKeyData ours_;
  TVxCustomECPoint theirs_;
};

using Sec2Curve = testing::TestWithParam<size_t>;

// The range runs from 1 up to, but without, kNamedCurveCount, so each parameter is a valid index
// and entry 0 is left out.
INSTANTIATE_TEST_SUITE_P(, Sec2Curve, testing::Range<size_t>(1, kNamedCurveCount));

TEST_P(Sec2Curve, ExchangesSignaturesAndSecretsWithOpenSsl) {
  const TNamedCurve& curve = kNamedCurves[GetParam()];
  SCOPED_TRACE(curve.oid);
  EXPECT_EQ(Engine(curve.name).FieldSize(), curve.field_size);
  const test::TempDir folder;
  // The object identifier alone is a complete parameter file for a named curve, so the curve is
  // chosen by the table's `oid` and not by a name that OpenSSL might spell differently.
  const std::string der = folder.Write("der", AsText(DerObjectIdentifier(curve.oid)));
  test::RunProgram({"openssl", "ecparam", "-inform", "DER", "-in", der, "-out", folder / "pem"});
  const Exchange exchange(Engine(curve.name), {"-paramfile", folder / "pem"});
  exchange.AgreeOnASecret();
  exchange.VerifyEachOther({"openssl", "pkeyutl"});
}

TEST(Curve25519, ExchangesSignaturesAndSecretsWithOpenSsl) {
  // X25519 can only derive secrets and Ed25519 can only sign, so each does half of the exchange.
  // Ed25519 signs the message itself and not a hash, which is what -rawin says.
  Exchange(NamedCurveEngine(x25519), {"-algorithm", "X25519"}).AgreeOnASecret();
  Exchange(Ed25519Engine(), {"-algorithm", "ED25519"})
      .VerifyEachOther({"openssl", "pkeyutl", "-rawin"});
}

TEST(EllipticCurves, ThreadsShareAnEngineFromItsFirstUse) {
  const auto sign_and_verify = [] {
    for (const auto* engine : {&NamedCurveEngine(secp224k1), &Ed25519Engine()}) {
      const TVxECKeyData key = NewKey(*engine);
      const TBytes signature = engine->Sign(AsBytes("hash"), *key.PrivateKey, key.PublicPoint);
      EXPECT_TRUE(engine->Verify(AsBytes("hash"), signature, key.PublicPoint));
    }
  };
  // The destructors of std::jthread join both threads at the end of the test.
  const std::jthread first(sign_and_verify);
  const std::jthread second(sign_and_verify);
}

class Weierstrass : public testing::TestWithParam<TVxECName> {
 protected:
  // The members below are initialized from this one, so it must stay declared first.
  const TVxECCryptographyBI& engine_ = Engine(GetParam());
  const TVxECPointBI& base_ = engine_.Domain().Base;
  const TBigInteger& order_ = engine_.Domain().Order;
  const bool is_binary_ = NamedCurve(GetParam()).engine == TVxECEngineKind::kF2m;
};

INSTANTIATE_TEST_SUITE_P(, Weierstrass,
                         testing::Values(secp160k1, secp521r1, sect163r1, sect233k1));

TEST_P(Weierstrass, MultipliesAtTheEndsOfTheGroup) {
  // The negative of (x, y) is (x, p - y) on a prime curve and (x, x + y) on a binary one, where
  // addition is XOR.
  const TBigInteger minus_y =
      is_binary_ ? base_.Y.BitXor(base_.X) : engine_.Domain().P.Subtract(base_.Y);
  const TVxCustomECPoint minus_base = TVxECPointBI{base_.X, minus_y};
  EXPECT_EQ(engine_.MultiplyPoint(base_, order_.Subtract(1)), minus_base);
  // The order shifted left by 200 bits is still a multiple of it, so this private key reduces to
  // -1 and gives the same point as order - 1.
  EXPECT_EQ(engine_.PublicFromPrivate(order_.ShiftLeft(200).Subtract(1)), minus_base);
  EXPECT_EQ(engine_.MultiplyPoint(base_, 1), TVxCustomECPoint(base_));

  // Both scalars are 0 modulo the order, and the infinite result is reported as an error. A
  // negative scalar is refused, not reduced.
  EXPECT_VX_ERROR(engine_.MultiplyPoint(base_, 0), sePointInfinitive);
  EXPECT_VX_ERROR(engine_.MultiplyPoint(base_, order_), sePointInfinitive);
  EXPECT_VX_ERROR(engine_.MultiplyPoint(base_, -1), seNegativeUnderflow);
  EXPECT_VX_ERROR(engine_.MultiplyPoint(TVxECPointBI::Infinity(), 1), seInvalidInputArgs);
  EXPECT_VX_ERROR(engine_.MultiplyPoint(TVxECPointX25519(), 1), seInvalidInputArgs);
  EXPECT_VX_ERROR(engine_.MultiplyPoint(base_, T32BytesField()), seInvalidInputArgs);
}

TEST_P(Weierstrass, AddsEqualOppositeAndInfinitePoints) {
  // Combine gives u1 times the base point plus u2 times the given point. With the base point for
  // both, equal terms need a doubling and opposite ones cancel. Here infinity is an ordinary
  // result, unlike in MultiplyPoint.
  const auto sum = [&](const TBigInteger& u1, const TBigInteger& u2) -> TVxCustomECPoint {
    return engine_.Group().Combine(u1, u2, base_);
  };
  EXPECT_EQ(sum(5, 5), engine_.MultiplyPoint(base_, 10));
  EXPECT_EQ(sum(5, order_.Subtract(5)), TVxCustomECPoint(TVxECPointBI::Infinity()));
  EXPECT_EQ(sum(5, 0), engine_.MultiplyPoint(base_, 5));

  // A hash of 0 makes the first term infinite.
  const TVxECKeyData key = NewKey(engine_);
  const TBytes zeros(32);
  EXPECT_TRUE(engine_.Verify(zeros, engine_.Sign(zeros, *key.PrivateKey, {}), key.PublicPoint));
  EXPECT_VX_ERROR(engine_.Sign(zeros, 0, {}), seInvalidInputArgs);
}

TEST_P(Weierstrass, ScalarsFillTheWholeRange) {
  std::array<int, 8> eighths{};
  // 8k / order, rounded down, is the eighth that holds the scalar k. A k not below the order would
  // give 8 or more and make at() throw. With 400 draws about 50 fall in each eighth, and a
  // generator that left the top bit clear would leave some empty.
  for (int i = 0; i < 400; ++i)
    ++eighths.at(engine_.GenerateRandomScalar().Multiply(8).Divide(order_).IntValue());
  EXPECT_GT(std::ranges::min(eighths), 10);
}

TEST_P(Weierstrass, DecodesOnlyUncompressedPointsOfTheGroup) {
  // Infinity has a one-byte encoding of its own, which must survive the round trip.
  EXPECT_EQ(ToHex(engine_.EncodePoint(engine_.DecodePoint(FromHex("00")))), "00");

  const TBytes good = engine_.EncodePoint(base_);
  TBytes compressed = ToBytes(ByteView(good).first(1 + engine_.FieldSize()));
  compressed[0] = 0x02;
  TBytes hybrid = good;
  hybrid[0] = 0x06;
  // The last two have the right length and prefix, but their coordinates do not satisfy the curve
  // equation.
  for (const TBytes& bad : {TBytes(), compressed, hybrid, engine_.EncodePoint(TVxECPointBI{0, 0}),
                            engine_.EncodePoint(TVxECPointBI{base_.X, base_.Y.BitXor(1)})})
    EXPECT_VX_ERROR(engine_.DecodePoint(bad), seWrongECPointFormat) << ToHex(bad);
}

TEST(EllipticCurves, RefuseUnreducedCoordinatesAndSmallOrders) {
  const auto decode = [](TVxECName name, const TVxECPointBI& point) {
    return Engine(name).DecodePoint(Engine(name).EncodePoint(point));
  };
  const TVxECDomain& prime = Engine(secp521r1).Domain();
  // The 521-bit field is stored in 66 bytes, or 528 bits, so x + p still fits. Reduced, it would
  // be the base point, so only a range check can tell it apart.
  EXPECT_VX_ERROR(decode(secp521r1, {prime.Base.X.Add(prime.P), prime.Base.Y}),
                  seWrongECPointFormat);
  const TVxECDomain& binary = Engine(sect233k1).Domain();
  // XOR with the field polynomial sets bit 233, which fits in the 30 bytes of a coordinate, and
  // would vanish again on reduction.
  EXPECT_VX_ERROR(decode(sect233k1, {binary.Base.X, binary.Base.Y.BitXor(binary.P)}),
                  seWrongECPointFormat);

  // On y^2 + xy = x^3 + 1 these have the orders 2, 4 and 4n.
  const TCurveGroup& group = Engine(sect233k1).Group();
  for (const TVxECPointBI& point : {TVxECPointBI{0, 1}, {1, 0}, group.Combine(1, 1, {1, 0})}) {
    // The curve equation holds for all three, so decoding must also check that a point lies in the
    // subgroup of prime order. The sum of the base point and (1, 0) has a part in each subgroup.
    EXPECT_TRUE(group.IsOnCurve(point));
    EXPECT_VX_ERROR(decode(sect233k1, point), seWrongECPointFormat);
  }
}

TEST(Ecdsa, ReadsOnlyTheDerFormOfItsIntegers) {
  const TVxECCryptographyBI& engine = Engine(secp256r1);
  const TVxECDomain& domain = engine.Domain();
  const auto verify = [&](ByteView signature) { return engine.Verify({}, signature, domain.Base); };

  // With the key 1, the nonce 1 and an empty hash, r and s are both the base point's x.
  const TBigInteger& x = domain.Base.X;
  EXPECT_TRUE(verify(Signature(x, x)));
  // The last value equals x modulo the order, so it would pass the equation if the range were not
  // checked first.
  for (const TBigInteger& bad : {TBigInteger(0), domain.Order, x.Add(domain.Order)}) {
    EXPECT_FALSE(verify(Signature(bad, x)));
    EXPECT_FALSE(verify(Signature(x, bad)));
  }

  // The first nonce that sets the top bits of both r and s, so that DER puts a zero before each.
  TBytes signature;
  TBigInteger r(0);
  TBigInteger s(0);
  // A bit count divisible by 8 means that the top bit of the leading byte is set. The check for an
  // empty signature forces the first pass, since the starting zeros have a count of 0 and would
  // end the loop at once.
  for (int nonce = 2; signature.empty() || r.BitCount() % 8 != 0 || s.BitCount() % 8 != 0;
       ++nonce) {
    signature = engine.SignWithNonce({}, TBigInteger(1), TBigInteger(nonce)).value();
    TDerReader numbers = TDerReader::OfSequence(signature);
    r = TBigInteger::CreateFromBytes(numbers.ReadUnsignedInteger());
    s = TBigInteger::CreateFromBytes(numbers.ReadUnsignedInteger());
  }
  ASSERT_EQ(signature, Signature(r, s));
  EXPECT_TRUE(verify(signature));

  // Without the zero, a number is negative; with more zeros, it is not DER.
  const auto integer = [](ByteView content) { return DerEncode(DerTag::kInteger, content); };
  const TBytes r_der = DerUnsignedInteger(r.GetBytes());
  const TBytes s_der = DerUnsignedInteger(s.GetBytes());
  // A negative integer is proper DER but out of range, so the answer is false; broken encoding
  // raises an error instead.
  EXPECT_FALSE(verify(DerSequence({integer(r.GetBytes()), s_der})));
  EXPECT_FALSE(verify(DerSequence({r_der, integer(s.GetBytes())})));
  // Padding to 40 bytes puts at least eight zeros in front of a number of 32 bytes or fewer.
  EXPECT_VX_ERROR(verify(DerSequence({integer(r.GetBytesPadded(40)), s_der})), seWrongDataFormat);
  EXPECT_VX_ERROR(verify(DerSequence({r_der, integer(s.GetBytesPadded(40))})), seWrongDataFormat);

  // In order: nothing at all, one integer, an empty integer, a wrong tag in second place, a byte
  // after the sequence, a third integer, a needless leading 00 and a needless leading FF.
  for (const char* hex :
       {"", "3003 020101", "3005 020101 0200", "3006 020101 040101", "3006 020101 020101 00",
        "3009 020101 020101 020101", "3007 02020001 020101", "3007 020101 0202FF80"})
    EXPECT_VX_ERROR(verify(FromHex(hex)), seWrongDataFormat) << hex;
}

TEST(EllipticCurves, ExplicitParametersMakeTheSameCurve) {
  TVxECDomain domain = Engine(secp256r1).Domain();
  const TVxECCryptographyFp engine(domain);
  EXPECT_FALSE(engine.IsNamedCurve());
  EXPECT_TRUE(engine.IsEqual(Engine(secp256r1)));
  EXPECT_FALSE(engine.IsEqual(Engine(secp256k1)) || engine.IsEqual(Ed25519Engine()));
  EXPECT_EQ(engine.DecodePoint(engine.EncodePoint(domain.Base)), engine.PublicFromPrivate(1));
  // The field polynomial has degree 163 and therefore 164 bits.
  EXPECT_EQ(TVxECCryptographyF2m(Engine(sect163k1).Domain()).GetBitCount(), 164u);

  // With another B the base point is no longer on the curve, so the parameters contradict each
  // other.
  domain.B = 7;
  EXPECT_VX_ERROR(TVxECCryptographyFp(domain), seWrongEllipticCurvesParameters);
  EXPECT_VX_ERROR(TVxECCryptographyF2m(TVxECDomain()), seECCryptographyNotInitialized);
}

TEST(Curve25519, RefusesShortKeysAndForeignPublicKeys) {
  const TVxCustomECCryptography& engine = Ed25519Engine();
  EXPECT_VX_ERROR(T32BytesField::CreateFromBytes(TBytes(31)), seInvalidInputArgs);
  EXPECT_EQ(T32BytesField::CreateFromBytes(TBytes(64, 7)).GetBytes(), TSecureBytes(32, 7));
  EXPECT_VX_ERROR(engine.DecodePoint(TBytes(33)), seWrongECPointFormat);
  // The private key and the public point come from two different pairs, and Sign must notice that.
  EXPECT_VX_ERROR(engine.Sign({}, *NewKey(engine).PrivateKey, NewKey(engine).PublicPoint),
                  seBrokenKey);
}

// 2^255 - 19 + `excess`
Bytes32 AboveThePrime(uint8_t excess) {
  Bytes32 bytes;
  bytes.fill(0xFF);
  bytes.front() = 0xED + excess;
  bytes.back() = 0x7F;
  return bytes;
}

TEST(Curve25519, X25519ReducesItsInputAndLetsZeroThrough) {
  const Bytes32 key = {1, 2, 3};
  // The prime plus 9 reduces to 9, the coordinate of the base point.
  EXPECT_EQ(X25519ScalarMult(key, AboveThePrime(9)), X25519ScalarMult(key, kX25519BasePoint));
  for (const Bytes32& small_order : {Bytes32{0}, Bytes32{1}, AboveThePrime(0)})
    EXPECT_EQ(X25519ScalarMult(key, small_order), Bytes32{});
}

TEST(Curve25519, Ed25519AcceptsOnlyCanonicalForms) {
  // Under the neutral point as the key, R = neutral and S = 0 sign anything.
  const Bytes32 neutral = {1};
  TBytes signature(64);
  signature[0] = 1;
  EXPECT_TRUE(Ed25519Verify({}, signature, neutral));

  // The neutral point has x = 0, so setting the sign bit asks for a negative zero. That and the
  // prime plus 1 are other spellings of the same point, and accepting them would let this
  // signature verify.
  Bytes32 negative_zero = neutral;
  negative_zero.back() = 0x80;
  for (const Bytes32& key : {negative_zero, AboveThePrime(1), Bytes32{2}})
    EXPECT_FALSE(Ed25519Verify({}, signature, key)) << ToHex(key);
  EXPECT_FALSE(Ed25519Verify({}, ByteView(signature).first(63), neutral));

  // S equal to the group order acts like 0 in the equation, so it has to be refused by its range.
  curve25519::GroupOrder().PutLittleEndian(ByteSpan(signature).last(32));
  EXPECT_FALSE(Ed25519Verify({}, signature, neutral));
}

}  // namespace
}  // namespace tazmir
