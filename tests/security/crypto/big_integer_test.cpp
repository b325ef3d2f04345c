/*
 * Checks the big integer type against outside authorities: Python for arithmetic, a sieve for
 * small primes and OpenSSL for large ones and for the Diffie-Hellman groups. Fixed cases cover
 * conversions, the word form of negative values and the operands that must be refused. Modular
 * arithmetic with a prepared modulus and the signed-digit form of scalars are tested by
 * recomputing the result in a simpler way.
 */
#include "security/crypto/bigint/big_integer.h"

#include <gtest/gtest.h>

#include <map>

#include "security/crypto/bigint/dh_primes.h"
#include "security/crypto/bigint/montgomery.h"
#include "security/crypto/bigint/wnaf.h"
#include "security/crypto/bytes/cpu_features.h"
#include "security/crypto/bytes/random.h"
#include "support/files.h"
#include "support/process.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using test::FromHex;
using test::ToHex;
using Big = const TBigInteger&;

TBigInteger Hex(std::string_view text) { return TBigInteger::CreateFromText(text, 16); }

// Every entry takes three operands so that the test can call them all alike, and those that need
// fewer leave the rest unnamed. The keys must match the first word of the lines that the Python
// script prints.
const std::map<std::string, TBigInteger (*)(Big, Big, Big)> kOperations = {
    {"add", [](Big a, Big b, Big) { return a.Add(b); }},
    {"subtract", [](Big a, Big b, Big) { return a.Subtract(b); }},
    {"multiply", [](Big a, Big b, Big) { return a.Multiply(b); }},
    {"divide", [](Big a, Big b, Big) { return a.Divide(b); }},
    {"modulo", [](Big a, Big b, Big) { return a.Modulo(b); }},
    {"compare", [](Big a, Big b, Big) { return TBigInteger((a > b) - (a < b)); }},
    {"left", [](Big a, Big b, Big) { return a.ShiftLeft(b.IntValue()); }},
    {"right", [](Big a, Big b, Big) { return a.ShiftRight(b.IntValue()); }},
    {"and", [](Big a, Big b, Big) { return a.BitAnd(b); }},
    {"or", [](Big a, Big b, Big) { return a.BitOr(b); }},
    {"xor", [](Big a, Big b, Big) { return a.BitXor(b); }},
    {"gcd", [](Big a, Big b, Big) { return a.Gcd(b); }},
    {"inverse", [](Big a, Big b, Big) { return a.ModInverse(b); }},
    {"power", [](Big a, Big b, Big m) { return a.ModPow(b, m); }},
    {"publicpower",
     [](Big a, Big b, Big m) {
       // The base has to enter the Montgomery form before the power and the result has to leave it
       // afterwards, since only plain integers can be compared with Python's.
       const TMontgomeryModulus ring(m);
       return ring.ToInteger(ring.PublicPower(ring.ToResidue(a), b));
     }},
    {"gf2multiply",
     [](Big a, Big b, Big poly) {
       const TPortableScope portable;  // Division takes the processor's path.
       return a.GF2Multiply(b, poly);
     }},
    {"gf2square", [](Big a, Big, Big poly) { return a.GF2Square(poly); }},
    {"gf2divide", [](Big a, Big b, Big poly) { return a.GF2Divide(b, poly); }},
};

TEST(BigInteger, AgreesWithPython) {
  const auto lines = test::Split(test::RunProgram(
      {test::kSystemPython, test::TestFile("security/crypto/big_integer_cases.py")}));
  // Without this check a script that printed nothing would let the loop below pass with no case
  // tried.
  ASSERT_GT(lines.size(), 10000u);
  for (const std::string& line : lines) {
    const auto words = test::Split(line, ' ');
    // A line holds the operation, three operands and the expected result, all numbers in
    // hexadecimal.
    const TBigInteger result =
        kOperations.at(words[0])(Hex(words[1]), Hex(words[2]), Hex(words[3]));
    ASSERT_EQ(result, Hex(words[4])) << line << " gave " << result.ToRadixString(16);
  }
}

TEST(BigInteger, ConvertsText) {
  EXPECT_EQ(Hex("  ff "), 255);
  EXPECT_EQ(Hex("-00A"), -10);
  EXPECT_EQ(TBigInteger(1).ShiftLeft(100).ToString(), "1267650600228229401496703205376");
  EXPECT_EQ(Hex("10000000000000000000000000"), TBigInteger(1).ShiftLeft(100));
  EXPECT_EQ(TBigInteger(INT64_MIN).ToString(), "-9223372036854775808");
  // The flag makes the 64 bits count as unsigned, so -1 becomes 2^64 - 1.
  EXPECT_EQ(TBigInteger::CreateInt64(-1, true).ToString(), "18446744073709551615");
  // The digit Z is 35, and 35 * 36 + 35 = 1295.
  EXPECT_EQ(TBigInteger(-1295).ToRadixString(36), "-ZZ");
  EXPECT_EQ(TBigInteger().ToRadixString(2), "0");

  for (const char* text : {"", " ", "0x1F", "1 2", "+1", "G"})
    EXPECT_VX_ERROR(Hex(text), seInvalidInputArgs) << text;
  // A negative zero is well-formed text but has no value of its own, so it gets a different error
  // from the texts above.
  EXPECT_VX_ERROR(Hex("-0"), seNegativeUnderflow);
  EXPECT_VX_ERROR(TBigInteger(1).ToRadixString(37), seInvalidBigIntegerRadix);
}

TEST(BigInteger, ConvertsBytes) {
  // Leading zeros are not kept: the value takes nine bytes, and padding to 11 puts two zeros back.
  const TBigInteger value = TBigInteger::CreateFromBytes(FromHex("0000 ff0102030405060708"));
  EXPECT_EQ(value, Hex("ff0102030405060708"));
  EXPECT_EQ(ToHex(value.GetBytes()), "ff0102030405060708");
  EXPECT_EQ(ToHex(value.GetBytesPadded(11)), "0000ff0102030405060708");
  EXPECT_EQ(ToHex(value.GetLittleEndianBytes()), "0807060504030201ff");
  // Zero still takes one byte, which is also why padding it to no bytes fails below.
  EXPECT_EQ(ToHex(TBigInteger::CreateFromBytes({}).GetBytes()), "00");
  // The order is reversed and the zeros that end up in front are dropped.
  EXPECT_EQ(ToHex(TBigInteger::LittleEndianToBytes(FromHex("01020000"))), "0201");
  EXPECT_EQ(TBigInteger::CreateFromBytesAt(FromHex("010203"), 1, 2), 0x203);

  TBytes too_short(8);
  EXPECT_VX_ERROR(value.PutLittleEndian(too_short), seInvalidInputArgs);
  EXPECT_VX_ERROR(value.GetBytesPadded(8), seInvalidInputArgs);
  EXPECT_VX_ERROR(TBigInteger().GetBytesPadded(0), seInvalidInputArgs);
  // Offset 2 plus this count wraps around to 1, so the bounds check must not rely on their sum.
  EXPECT_VX_ERROR(TBigInteger::CreateFromBytesAt(too_short, 2, SIZE_MAX), seInvalidInputArgs);
  EXPECT_VX_ERROR(value.Negate().GetBytes(), seNegativeUnderflow);
}

// Negative values appear as two's complement words, lowest first. They take as many words as the
// magnitude, plus one more if the sign would be lost otherwise.
TEST(BigInteger, NegativeValuesTakePartInBitOperationsAsWords) {
  using Words = std::vector<uint32_t>;
  EXPECT_EQ(Hex("-100000000").GetWords(), (Words{0, 0xFFFFFFFF}));
  // In two words this value would be {1, 0} and look positive, so a third word carries the sign.
  EXPECT_EQ(Hex("-FFFFFFFFFFFFFFFF").GetWords(), (Words{1, 0, 0xFFFFFFFF}));
  EXPECT_EQ(TBigInteger(-1).LongValue(), 0xFFFFFFFF);
  // AND and OR extend the shorter negative operand with ones, so -1 keeps bit 32 here. The result
  // counts as positive even when its top bit is set, as in the next line.
  EXPECT_EQ(TBigInteger(-1).BitAnd(0x100000000), 0x100000000);
  EXPECT_EQ(TBigInteger(-2).BitOr(0x100000000), Hex("FFFFFFFFFFFFFFFE"));
  // XOR fills up with zeros instead: 0xFFFFFFFE and bit 32 give 0x1FFFFFFFE. Extending with ones
  // would give 0xFFFFFFFEFFFFFFFE.
  EXPECT_EQ(TBigInteger(-2).BitXor(0x100000000), 0x1FFFFFFFE);
  EXPECT_TRUE(TBigInteger(-1).TestBit(31));
  // Bits beyond the stored words read as zero, even for a negative value.
  EXPECT_FALSE(TBigInteger(-1).TestBit(32));
}

TEST(BigInteger, RefusesOperandsWithoutAResult) {
  const TBigInteger two = 2;
  EXPECT_VX_ERROR(two.Divide(0), seInvalidInputArgs);
  EXPECT_VX_ERROR(two.ModPow(0, 0), seInvalidInputArgs);
  EXPECT_VX_ERROR(two.ModInverse(0), seInvalidInputArgs);
  // 2 and 4 share the factor 2, so no multiple of 2 leaves the remainder 1.
  EXPECT_VX_ERROR(two.ModInverse(4), seValueHasNoInverse);
  EXPECT_VX_ERROR(two.ModPow(-1, 5), seNotPositiveExponents);
  // Montgomery arithmetic needs an odd modulus.
  EXPECT_VX_ERROR(TMontgomeryModulus(two), seInvalidInputArgs);
  EXPECT_VX_ERROR(TBigInteger().GenRandomBits(0, DefaultRandom()), seInvalidInputArgs);
  // The smallest primes, 2 and 3, already take two bits.
  EXPECT_VX_ERROR(TBigInteger::GenPseudoPrime(1, 1, DefaultRandom()), seInvalidInputArgs);
  // The bits are the coefficients of a polynomial. An even number of terms makes it divisible by x
  // + 1, and a missing constant term, as in the next line, by x, so neither can define a field.
  EXPECT_VX_ERROR(two.GF2Reduce(0b1111), seInvalidInputArgs);
  EXPECT_VX_ERROR(two.GF2Reduce(0b10110), seInvalidInputArgs);
  // A polynomial is zero modulo itself, and zero has no inverse.
  EXPECT_VX_ERROR(TBigInteger(0b1011).GF2Inverse(0b1011), seInvalidInputArgs);
  EXPECT_VX_ERROR(TBigInteger(0b111).GF2Inverse(0b10101), seInvalidInputArgs);  // Its square.
}

// PrepareBarrett stores figures derived from the value, so every way of changing the value must
// discard them. Otherwise ModPow would go on reducing by 1003 when the modulus has become 99,
// 1049579, 1005 or 501.
TEST(BigInteger, APreparedModulusFollowsEveryChange) {
  const std::vector<void (*)(TBigInteger&)> changes = {
      [](TBigInteger& m) { m = 99; },
      [](TBigInteger& m) { m.SetBit(20); },
      [](TBigInteger& m) { m.XorInPlace(6); },
      [](TBigInteger& m) { m.ShiftRightOne(); },
  };
  for (const auto change : changes) {
    TBigInteger modulus = 1003;
    modulus.PrepareBarrett();
    change(modulus);
    // 2^40 fits into 64 bits, so the expected value needs one plain division and no prepared
    // modulus.
    EXPECT_EQ(TBigInteger(2).ModPow(40, modulus), TBigInteger(1LL << 40).Modulo(modulus));
  }
}

// The sieve is filled in while the loop runs. When n is reached, the multiples of all smaller
// primes are already struck out, so its entry is final.
TEST(Primes, AgreeWithASieve) {
  std::vector<bool> prime(10000, true);
  prime[0] = prime[1] = false;
  for (int n = 0; n < std::ssize(prime); ++n) {
    // A prime passes every round, so a few are enough. A composite can slip through a round by
    // chance with a probability of at most 1/4, so it gets 20 to keep the test stable.
    ASSERT_EQ(TBigInteger(n).RabinMillerTest(prime[n] ? 4 : 20), prime[n]) << n;
    ASSERT_EQ(TBigInteger(n).IsProbablePrime(0), prime[n]) << n;
    if (!prime[n]) continue;
    for (size_t multiple = 2 * n; multiple < prime.size(); multiple += n) prime[multiple] = false;
  }
  // A strong pseudoprime to every prime base up to 31, with no small factor.
  EXPECT_FALSE(TBigInteger(3825123056546413051).IsProbablePrime(30));
}

TEST(Primes, GeneratedOnesHaveTheirSizeAndConvinceOpenSsl) {
  // 33 bits go just one bit beyond a 32-bit word.
  for (const size_t bits : {33, 256}) {
    const TBigInteger prime = TBigInteger::GenPseudoPrime(bits, 20, DefaultRandom());
    EXPECT_EQ(prime.BitCount(), bits);
    EXPECT_TRUE(test::RunProgram({"openssl", "prime", prime.ToString()}).ends_with(" is prime\n"));
  }
  for (int i = 0; i < 30; ++i) {
    TBigInteger value;
    value.GenRandomBits(96, DefaultRandom());
    // The two highest bits are both set: 96 bits shifted by 94 leave binary 11. The product of two
    // such numbers then has the full double length, as 3/4 * 3/4 is more than 1/2.
    EXPECT_EQ(value.ShiftRight(94), 3);
  }
}

TEST(Primes, OfDiffieHellmanAreTheStandardOnes) {
  for (const TBigInteger& prime :
       {DHPrime1536(), DHPrime2048(), DHPrime3072(), DHPrime4096(), DHPrime6144(), DHPrime8192()}) {
    // The group is chosen by the bit count of the prime, so a prime of the wrong size already asks
    // for the wrong group.
    const std::string group = "group:modp_" + std::to_string(prime.BitCount());
    const std::string pem = test::RunProgram(
        {"openssl", "genpkey", "-genparam", "-algorithm", "DH", "-pkeyopt", group});
    const std::string fields = test::RunProgram({"openssl", "asn1parse"}, pem);
    // The colon and the line break around the digits make sure that the whole number matches and
    // not a part of a longer one.
    EXPECT_NE(fields.find(':' + prime.ToRadixString(16) + '\n'), std::string::npos) << group;
  }
  // OpenSSL has no name for this group, but a wrong digit would hardly leave a safe prime.
  EXPECT_EQ(DHPrime1024().BitCount(), 1024u);
  // The prime is odd, so the shift gives (p - 1) / 2, which must be prime as well.
  EXPECT_TRUE(DHPrime1024().IsProbablePrime(2) && DHPrime1024().ShiftRight(1).IsProbablePrime(2));
}

TEST(Wnaf, GrowsByNoMoreThanOneDigit) {
  using Digits = std::vector<int8_t>;
  EXPECT_EQ(ComputeWNAF(0), Digits());
  // Digits come lowest first: 15 + 1 * 2^4 = 31. The form -1 + 2^5 would also be valid but is one
  // digit longer.
  EXPECT_EQ(ComputeWNAF(31), (Digits{15, 0, 0, 0, 1}));
  // 255 = 256 - 1 takes nine digits for eight bits, the one extra digit that is allowed.
  EXPECT_EQ(ComputeWNAF(255), (Digits{-1, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(ComputeWNAF(255, 7), (Digits{-1, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(ComputeWNAF(127, 7), (Digits{63, 0, 0, 0, 0, 0, 1}));
  EXPECT_VX_ERROR(ComputeWNAF(1, 8), seInvalidInputArgs);
}

TEST(Wnaf, DigitsOfEveryWidthAddUpToTheScalar) {
  for (const size_t width : {2, 5, 7}) {
    for (int round = 0; round < 50; ++round) {
      TBigInteger scalar;
      // The sizes run from 1 to 540 bits, so the scalars begin and end at many places within a
      // word.
      scalar.GenRandomBits(1 + round * 11, DefaultRandom());
      const std::vector<int8_t> digits = ComputeWNAF(scalar, width);
      TBigInteger sum;
      // Starts at the highest digit, doubles the sum and adds the next digit, which gives each
      // digit the weight of its position.
      for (size_t i = digits.size(); i-- > 0;) {
        const int digit = digits[i];
        // Nonzero digits are odd and smaller than 2^(width - 1) in size, so width 5 allows up to
        // 15 on either side of zero.
        EXPECT_TRUE(digit == 0 || (digit % 2 != 0 && std::abs(digit) < 1 << (width - 1)));
        sum = sum.ShiftLeft(1).Add(digit);
      }
      ASSERT_EQ(sum, scalar) << width << " " << scalar.ToString();
      EXPECT_LE(digits.size(), scalar.BitCount() + 1);
    }
  }
}

}  // namespace
}  // namespace tazmir
