// Valgrind reports every branch and every address that depends on undefined memory. So this test
// runs itself under it and declares the secrets undefined.
#include <gtest/gtest.h>
#include <valgrind/memcheck.h>

#include <filesystem>

#include "security/crypto/bigint/dh_primes.h"
#include "security/crypto/bigint/montgomery.h"
#include "security/crypto/curve25519/curve25519.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/ec/weierstrass_engine.h"
#include "support/process.h"

// Valgrind cannot run a sanitized program.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

namespace tazmir {
namespace {

template <class Range>
Range Secret(Range value) {
  VALGRIND_MAKE_MEM_UNDEFINED(value.data(), value.size() * sizeof value[0]);
  return value;
}

TLimbs SecretLimbs(size_t count) { return Secret(TLimbs(count, 0x0123456789ABCDEF)); }

template <class Action>
bool Leaks(Action action) {
  const unsigned before = VALGRIND_COUNT_ERRORS;
  (void)action();
  return VALGRIND_COUNT_ERRORS != before;
}

void ProbeExponentiation(const TBigInteger& modulus) {
  const TMontgomeryModulus ring(modulus);
  EXPECT_FALSE(Leaks([&] {
    const auto base = ring.ToResidue(SecretLimbs(40));
    const auto power = ring.Power(base, SecretLimbs(2));
    return ring.ToLimbs(ring.Subtract(ring.Multiply(power, base), ring.PublicPower(base, 65537)));
  })) << modulus.BitCount();
}

void ProbeCurve(TVxECName name) {
  const auto& engine = dynamic_cast<const TVxECCryptographyBI&>(NamedCurveEngine(name));
  const TLimbs scalar = SecretLimbs(engine.Domain().Order.Limbs().size());
  EXPECT_FALSE(Leaks([&] { return engine.Group().MultiplyBase(scalar); })) << engine.GetBitCount();
  EXPECT_FALSE(Leaks([&] { return engine.Group().Multiply(engine.Domain().Base, scalar); }))
      << engine.GetBitCount();
}

TEST(ConstantTime, NoBranchOrAddressDependsOnASecret) {
  if (!RUNNING_ON_VALGRIND) {
    test::Process probe({"valgrind", "--quiet", std::filesystem::read_symlink("/proc/self/exe"),
                         "--gtest_filter=ConstantTime.*"},
                        test::Process::Stderr::kIntoOutput);
    const std::string report = probe.ReadToEnd();
    EXPECT_EQ(probe.Wait(), 0) << report;
    return;
  }

  const Bytes32 key = Secret(Bytes32{1, 2, 3});
  EXPECT_FALSE(Leaks([&] { return X25519ScalarMult(key, kX25519BasePoint); }));
  EXPECT_FALSE(Leaks([&] { return TEd25519Signer(key).Sign(AsBytes("message")); }));
  // Four, sixteen and 32 limbs have code of their own; eight take the loops of any size.
  for (const TBigInteger& modulus :
       {DHPrime1024().ShiftRight(768).BitOr(1), DHPrime1024().ShiftRight(512).BitOr(1),
        DHPrime1024(), DHPrime2048()})
    ProbeExponentiation(modulus);
  using enum TVxECName;
  for (const TVxECName name : {secp256r1, secp384r1, secp521r1, sect163r1}) ProbeCurve(name);

  // The probe does notice: an integer drops its leading zeros.
  EXPECT_TRUE(Leaks([] { return TBigInteger::CreateFromLimbs(SecretLimbs(2)); }));
}

}  // namespace
}  // namespace tazmir

#endif
