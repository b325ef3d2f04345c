// Our side of bench/crypto.py. `bench_crypto NAME SECONDS` repeats the named operation for that
// much processor time and prints how often it ran per second.
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "runtime/exception.h"
#include "security/crypto/cipher/chacha20_poly1305.h"
#include "security/crypto/cipher/rijndael.h"
#include "security/crypto/ec/named_engines.h"
#include "security/crypto/hash/sha2.h"
#include "security/keys/key.h"

namespace tazmir {
namespace {

using Operation = std::function<void()>;

// TLS allows at most 2^14 bytes of plaintext in a record, so this is the largest one.
constexpr size_t kRecordSize = 16384;

// All that TLS does with its cipher to protect one full record.
template <class Cipher, size_t kKeySize>
Operation SealRecord() {
  const auto cipher = std::make_shared<Cipher>();
  cipher->SetMode(TCipherMode::cmGCM);
  cipher->SetKey(TBytes(kKeySize, 1));
  // The closure shares the cipher by pointer because std::function copies what it holds. The
  // record is encrypted in place, so each run takes the last run's output as its input and no
  // copying is timed.
  return [cipher, nonce = TBytes(12), header = TBytes(13), record = TBytes(kRecordSize)]() mutable {
    cipher->SetIV(nonce);
    cipher->SetAssociatedData(header);
    cipher->EncryptInPlace(record);
    // One byte of the tag goes into the next nonce, so the tag is used and each run depends on the
    // one before.
    nonce.back() = cipher->GetTag().back();
  };
}

template <class Hash>
Operation HashRecord() {
  // Each run builds a new Hash, so set-up and finishing are timed too. The digest's first byte
  // changes the record for the next run.
  return [record = TBytes(kRecordSize)]() mutable { record[0] = Hash().ComputeHash(record)[0]; };
}

TVxECKeyData NewKey(TVxECName curve) {
  // The key only points to its engine, so the engine must outlive every copy of the key.
  // GenerateKeyPair fills in the two halves that the operations read.
  TVxECKeyData key = {curve, &NamedCurveEngine(curve)};
  key.Engine->GenerateKeyPair(key);
  return key;
}

Operation AgreeOnSecret() {
  // Both key pairs are made while the closure is built, so a run is one agreement without key
  // generation.
  return [key = NewKey(TVxECName::x25519), peer = NewKey(TVxECName::x25519)] {
    (void)key.Engine->SharedSecret(peer.PublicPoint, *key.PrivateKey);
  };
}

Operation SignOnP256() {
  return [key = NewKey(TVxECName::secp256r1), hash = TBytes(32, 0xA5)] {
    (void)key.Engine->Sign(hash, *key.PrivateKey, key.PublicPoint);
  };
}

Operation VerifyOnP256() {
  const TVxECKeyData key = NewKey(TVxECName::secp256r1);
  const TBytes hash(32, 0xA5);
  // The signature is computed once, as the closure is built. The closure owns copies of the key
  // and hash, since the locals are gone when it runs.
  return [=, signature = key.Engine->Sign(hash, *key.PrivateKey, key.PublicPoint)] {
    // A refused signature must stop the benchmark, or the speed of a failure could be printed as
    // that of a success.
    TAZMIR_CHECK(key.Engine->Verify(hash, signature, key.PublicPoint));
  };
}

TVxKey NewRsaKey() {
  TVxKey key;
  key.GenerateRSA(2048);
  return key;
}

// VerifyWithRsa must name the same hash and padding as this, or its check fails.
TBytes SignDigest(const TVxKey& key, ByteView digest) {
  return key.SignHash(digest, TVxHashAlgorithm::haNone, TVxPaddingMode::pmPKCS1);
}

Operation SignWithRsa() {
  return [key = NewRsaKey(), digest = TBytes(36, 0xA5)] { SignDigest(key, digest); };
}

Operation VerifyWithRsa() {
  const TVxKey key = NewRsaKey();
  const TBytes digest(36, 0xA5);
  return [=, signature = SignDigest(key, digest)] {
    TAZMIR_CHECK(
        key.VerifyHashSign(digest, signature, TVxHashAlgorithm::haNone, TVxPaddingMode::pmPKCS1));
  };
}

struct Figure {
  std::string_view name;
  Operation (*prepare)();  // Not timed.
};

constexpr Figure kFigures[] = {
    {"aes-128-gcm", SealRecord<TCipher_Rijndael, 16>},
    {"chacha20-poly1305", SealRecord<TCipher_Chacha20Poly1305, 32>},
    {"sha256", HashRecord<THash_SHA2_256>},
    {"x25519", AgreeOnSecret},
    {"ecdsa-p256-sign", SignOnP256},
    {"ecdsa-p256-verify", VerifyOnP256},
    {"rsa-2048-sign", SignWithRsa},
    {"rsa-2048-verify", VerifyWithRsa},
};

// The cast comes before the division, which could otherwise drop the fraction of a second.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double RunsPerSecond(const Operation& operation, double seconds) {
  operation();  // Whatever is built on first use is built now.
  const double start = CpuSeconds();
  // The goals go 1, 2 and so on to 8, then 10 and 12, and later from 80 to 91. A batch is thus
  // about an eighth of the runs so far, which also bounds the overrun.
  size_t runs = 0;
  while (CpuSeconds() - start < seconds) {
    // Reading the clock is a system call, so the batches grow.
    for (const size_t goal = runs + runs / 8 + 1; runs < goal; ++runs) operation();
  }
  // The last batch runs past the limit, so the time really taken is the divisor.
  return runs / (CpuSeconds() - start);
}

}  // namespace
}  // namespace tazmir

int main(int argc, char** argv) {
  for (const tazmir::Figure& figure : tazmir::kFigures) {
    // The count is tested first, so argv[1] is not read when it is missing. A wrong count or an
    // unknown name skips every figure and ends at the usage text.
    if (argc != 3 || figure.name != argv[1]) continue;
    std::printf("%f\n", tazmir::RunsPerSecond(figure.prepare(), std::stod(argv[2])));
    return 0;
  }
  std::fputs("usage: bench_crypto NAME SECONDS\n", stderr);
  return 2;
}
