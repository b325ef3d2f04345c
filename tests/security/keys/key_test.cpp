/*
 * Runs TVxKey against the openssl program, NIST vectors and DER built by hand, so that its answers
 * are compared with something other than itself. Key files come from a Pki object or an openssl
 * command and pass through LoadKey; what the key then produces goes to openssl, and what openssl
 * produces goes to the key. Bad input to loading, signing or decrypting has to raise a particular
 * error code, while a bad signature makes VerifySign return false. The tests share nothing but the
 * constant message.
 */
#include "security/keys/key.h"

#include <gtest/gtest.h>

#include <thread>

#include "loading.h"
#include "runtime/stream.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/keys/rsa.h"
#include "support/security_errors.h"
#include "support/vectors.h"

namespace tazmir {
namespace {

using namespace test;
using enum TVxErrorCode;
using enum TVxHashAlgorithm;
using enum TVxKeyKind;
using enum TVxPaddingMode;

// The length matters: 36 bytes are 16 of MD5 and 20 of SHA-1, the joined hash that RSA signs as it
// stands under haNone. It also differs from the 32 bytes of SHA-256, which the SignHash check
// further down relies on.
const ByteView kMessage = AsBytes("Thirty-six bytes, like MD5 and SHA1.");

// A PKCS #1 public key is just these two numbers, with no algorithm around them, so a test can
// pick values that no key generator would write.
TBytes RsaPublicKey(ByteView modulus, ByteView exponent) {
  return DerSequence({DerUnsignedInteger(modulus), DerUnsignedInteger(exponent)});
}

TEST(Key, LoadsEveryFormThatOpenSslWrites) {
  const Pki pki;
  const struct {
    std::string file;
    TVxKeyKind kind;
    size_t bits;
    // These are openssl commands that apply to this type of key alone. The two that fit all the
    // types are added in the loop.
    std::vector<std::string_view> own_forms;
  } cases[] = {
      {pki.Key("RSA:1024"), kRsa, 1024, {"pkey -traditional", "rsa -RSAPublicKey_out"}},
      {pki.Key("RSA-PSS"), kRsaPss, 2048},
      {pki.Key("P-384"), kEcdsa, 384, {"ec", "ec -no_public"}},
      {pki.Key("ED25519"), kEd25519, 256},
      {pki.Key("X25519"), kX25519, 256},
      {VectorPath("asymmetric/PKCS8/unenc-dsa-pkcs8.pem"), kDsa, 1024, {"dsa"}},
  };
  for (const auto& [file, kind, bits, own_forms] : cases) {
    std::vector<std::string_view> forms = own_forms;
    forms.insert(forms.end(), {"pkcs8 -topk8 -nocrypt", "pkey -pubout"});
    for (const std::string_view form : forms) {
      SCOPED_TRACE(Format("%s of kind %d", form, static_cast<int>(kind)));
      const TBytes pem = OpenSsl({}, Format("%s -in %s", form, file));
      TMemoryStream stream(pem);
      TVxKey from_pem;
      from_pem.LoadFromStream(stream);
      // The PEM text goes in through a stream, and the DER inside it through Load, so both ways
      // have to give the same key.
      for (const TVxKey& key : {from_pem, LoadKey(TPemReader(pem).Next()->Decode())}) {
        EXPECT_EQ(key.GetKind(), kind);
        EXPECT_EQ(key.GetBitCount(), bits);
        // The commands that write a public key are the ones ending in "out": -pubout and
        // -RSAPublicKey_out. "ec -no_public" ends differently and is still a private key, whose
        // file merely lacks the public point.
        EXPECT_EQ(key.GetIsPrivate(), !form.ends_with("out"));
      }
    }
  }
}

// Each case must raise its own error code and leave the key loaded before it untouched.
TEST(Key, RefusesWhatItCannotUseAndStaysAsItWas) {
  const Pki pki;
  const std::string file = pki.Key("P-256");
  const auto converted = [&](std::string_view how) {
    return OpenSsl({}, Format("%s -in %s", how, file));
  };
  // An EC private key made of version 1, the scalar and the named curve. It carries no public
  // point, so a refusal can't come from a mismatch with one.
  const auto on_curve = [](std::string_view curve, std::string_view scalar) {
    return DerSequence({FromHex("020101"), DerEncode(DerTag::kOctetString, FromHex(scalar)),
                        DerEncode(ConstructedTag(0), DerObjectIdentifier(curve))});
  };
  const auto on_p256 = [&](std::string_view scalar) {
    return on_curve("1.2.840.10045.3.1.7", scalar);
  };
  TBytes foreign_public_part = converted("ec -outform DER");
  // The scalar takes up bytes 7 to 38: 2 bytes of sequence header, 3 of version and 2 of octet
  // string header come before it. Byte 20 is therefore inside the scalar, and after the flip the
  // public point in the file belongs to another key.
  foreign_public_part[20] ^= 1;

  const auto private_key_info = [](ByteView algorithm, ByteView key) {
    return DerSequence({FromHex("020100"), algorithm, DerEncode(DerTag::kOctetString, key)});
  };
  // The outer algorithm names P-256 while the key inside names P-384, so the two contradict each
  // other.
  const TBytes on_p256_in_p384 =
      private_key_info(DerSequence({DerObjectIdentifier("1.2.840.10045.2.1"),
                                    DerObjectIdentifier("1.2.840.10045.3.1.7")}),
                       on_curve("1.3.132.0.34", "01"));
  const TBytes rsa_numbers =
      OpenSsl({}, "rsa -traditional -outform DER -in " + pki.Key("RSA:1024"));
  // The numbers are those of a good RSA key, and a single PSS parameter varies from case to case.
  const auto pss_key = [&](ByteView parameter) {
    return private_key_info(
        DerSequence({DerObjectIdentifier("1.2.840.113549.1.1.10"), DerSequence({parameter})}),
        rsa_numbers);
  };
  const TBytes sha256 = DerSequence({DerObjectIdentifier("2.16.840.1.101.3.4.2.1")});
  // A salt length of 32 in field 2 loads. This shows that the construction itself is sound, so the
  // refusals of pss_key below are due to the parameter: a trailer field of 2, and a mask generator
  // that isn't MGF1.
  EXPECT_EQ(LoadKey(pss_key(DerEncode(ConstructedTag(2), FromHex("020120")))).GetKind(), kRsaPss);

  const std::pair<TBytes, TVxErrorCode> cases[] = {
      {converted("pkcs8 -topk8 -passout pass:x"), seUnsupportedKeyEncryption},
      {converted("pkcs8 -topk8 -passout pass:x -outform DER"), seUnsupportedKeyEncryption},
      {converted("ec -aes128 -passout pass:x"), seUnsupportedKeyEncryption},
      {converted("ec -param_enc explicit"), seUnknownECParametersFormat},
      {BytesOf(pki.Key("brainpoolP256r1")), seUnknownEllipticCurveId},
      {OpenSsl({"genpkey"}, "-algorithm ED448"), seInvalidPublicKeyAlgorithm},
      {foreign_public_part, seBrokenKey},
      {on_p256("00"), seBrokenKey},
      {on_p256(std::string(64, 'f')), seBrokenKey},
      {on_p256_in_p384, seWrongDataFormat},
      {on_curve("1.3.101.110", "01"), seUnknownEllipticCurveId},
      {pss_key(DerEncode(ConstructedTag(3), FromHex("020102"))), seWrongDataFormat},
      {pss_key(DerEncode(ConstructedTag(1),
                         DerSequence({DerObjectIdentifier("1.2.840.113549.1.1.9"), sha256}))),
       seWrongDataFormat},
      {RsaPublicKey(TBytes(128, 0xFF), FromHex("01")), seBrokenKey},
      {RsaPublicKey(TBytes(128, 0xFE), FromHex("03")), seBrokenKey},
      {RsaPublicKey(TBytes(2049, 0xFF), FromHex("03")), seBrokenKey},
      {RsaPublicKey(TBytes(128, 0xFF), TBytes(33, 0xFF)), seBrokenKey},
      {BytesOf(pki.Root("Root").certificate), seWrongDataFormat},
      {{}, seWrongDataFormat},
  };
  // This key is made once and kept through all the cases, so a failed load that cleared or half
  // replaced it would show in the kind.
  TVxKey key;
  key.GenerateEC(TVxECName::x25519);
  for (const auto& entry : cases) {
    EXPECT_VX_ERROR(key.Load(entry.first), entry.second) << &entry - cases;
    EXPECT_EQ(key.GetKind(), kX25519);
  }
}

// Signatures go both ways: openssl verifies ours, and we verify those of openssl, with options on
// both sides that must mean the same.
TEST(Key, ExchangesSignaturesWithOpenSsl) {
  const Pki pki;
  const TempDir folder;
  const std::string message = folder.Write("message", AsText(kMessage));
  const std::string rsa = pki.Key("RSA");
  const std::string pss = "-rawin -pkeyopt rsa_padding_mode:pss -pkeyopt rsa_pss_saltlen:";
  // An empty parameters field stands for a salt as long as the hash, as "digest" does for openssl.
  // The 222 is the longest salt for a modulus of 256 bytes with SHA-256: 256 - 32 - 2. Without
  // -rawin openssl signs the 36 bytes as if they were a hash, which haNone matches; for sect233k1
  // these 288 bits exceed the order of the curve, so ECDSA uses just the leading ones.
  const struct {
    std::string file;
    std::string options;
    TVxHashAlgorithm hash;
    TVxPaddingMode padding;
    TVxPSSParameters parameters;
  } cases[] = {
      {rsa, "-rawin -digest sha256", haSHA2_256, pmPKCS1},
      {rsa, "", haNone, pmPKCS1},
      {rsa, pss + "0 -digest sha512 -pkeyopt rsa_mgf1_md:sha1", haSHA2_512, pmPSS, {haSHA1, 0}},
      {rsa, pss + "max -digest sha256", haSHA2_256, pmPSS, {.SaltLength = 222}},
      // One bit into a byte, so that the encoding is shorter than the modulus.
      {pki.Key("RSA:1025"), pss + "digest -digest sha256", haSHA2_256, pmPSS},
      {pki.Key("RSA-PSS"), pss + "digest -digest sha384", haSHA2_384, pmPSS},
      {pki.Key("P-521"), "-rawin -digest sha512", haSHA2_512, pmNone},
      {pki.Key("sect233k1"), "", haNone, pmNone},
      {pki.Key("ED25519"), "-rawin", haNone, pmNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const TVxKey key = LoadKey(BytesOf(c.file));
    const TBytes ours = key.Sign(kMessage, c.hash, c.padding, c.parameters);
    // The verdict of openssl shows in whether the call throws; its output isn't looked at.
    EXPECT_NO_THROW(OpenSsl({"pkeyutl", "-verify", "-inkey", c.file, "-in", message, "-sigfile",
                             folder.Write("signature", AsText(ours))},
                            c.options));

    const TBytes theirs =
        OpenSsl({"pkeyutl", "-sign", "-inkey", c.file, "-in", message}, c.options);
    const auto verifies = [&](ByteView data, ByteView signature) {
      return key.VerifySign(data, signature, c.hash, c.padding, c.parameters);
    };
    EXPECT_TRUE(verifies(kMessage, theirs));
    // Wrong data and malformed signatures have to give false and not raise. The block of FF has
    // the right length for RSA but is a number above the modulus.
    EXPECT_FALSE(verifies(kMessage.subspan(1), theirs));
    EXPECT_FALSE(verifies(kMessage, ByteView(theirs).subspan(1)));
    EXPECT_FALSE(verifies(kMessage, TBytes(theirs.size(), 0xFF)));
    EXPECT_FALSE(verifies(kMessage, {}));
  }
}

TEST(Key, AgreesWithTheRsaVerificationVectorsOfNist) {
  for (const TVxPaddingMode padding : {pmPKCS1, pmPSS}) {
    // A file gives n once for a group of vectors, so the last one seen stays in force until the
    // next.
    TBytes modulus;
    size_t count = 0;
    const std::string file = padding == pmPSS ? "SigVerPSS_186-3.rsp" : "SigVer15_186-3.rsp";
    ForEachVector("asymmetric/RSA/FIPS_186-2/" + file, [&](const TestVector& vector) {
      if (vector.Has("n")) modulus = vector.Bytes("n");
      // Entries without a result, such as those that bring a new modulus, aren't signatures to
      // check.
      if (!vector.Has("Result")) return;
      const TVxKey key = LoadKey(RsaPublicKey(modulus, vector.Bytes("e")));
      EXPECT_EQ(key.VerifySign(vector.Bytes("Msg"), vector.Bytes("S"),
                               CipherFactory::TextToHashAlgorithm(vector.Text("SHAAlg")), padding,
                               {.SaltLength = 10}),
                vector.Text("Result").starts_with('P'));
      ++count;
    });
    // Without the count, a file that yields no vectors would pass unnoticed.
    EXPECT_EQ(count, 450u);
  }
}

// The same numbers under rsaEncryption, which allows every signature.
TBytes Unrestricted(ByteView private_key_info) {
  // The reads must follow the order of the file: version, algorithm, key. The algorithm is read
  // and dropped, because it holds the PSS restrictions that are to disappear.
  TDerReader members = TDerReader::OfSequence(private_key_info);
  const TBytes version = ToBytes(members.ReadAny().encoded);
  (void)members.ReadAny();
  return DerSequence(
      {version,
       DerSequence({DerObjectIdentifier("1.2.840.113549.1.1.1"), DerEncode(DerTag::kNull, {})}),
       members.Read(DerTag::kOctetString).encoded});
}

TEST(Key, ServesOnlyWhatItsKindAllows) {
  const Pki pki;
  // The limits are written into the key file itself: SHA-256 for the hash and the mask, and a salt
  // of at least 32 bytes.
  const TBytes restricted_file =
      OpenSsl({"genpkey"},
              "-algorithm RSA-PSS -pkeyopt rsa_keygen_bits:1024 -pkeyopt rsa_pss_keygen_md:sha256 "
              "-pkeyopt rsa_pss_keygen_mgf1_md:sha256 -pkeyopt rsa_pss_keygen_saltlen:32");
  const TVxKey restricted = LoadKey(restricted_file);
  const TVxKey unrestricted = LoadKey(Unrestricted(TPemReader(restricted_file).Next()->Decode()));
  // Each entry breaks one limit: the mask hash, the salt length by one byte, and the hash.
  const std::pair<TVxHashAlgorithm, TVxPSSParameters> other_ways[] = {
      {haSHA2_256, {.MaskHash = haSHA1}},
      {haSHA2_256, {.SaltLength = 31}},
      {haSHA2_384, {.MaskHash = haSHA2_256}},
  };
  EXPECT_TRUE(restricted.SupportsSignature(haSHA2_256, pmPSS));
  EXPECT_TRUE(restricted.VerifySign(kMessage, unrestricted.Sign(kMessage, haSHA2_256, pmPSS),
                                    haSHA2_256, pmPSS));
  for (const auto& [hash, parameters] : other_ways) {
    EXPECT_FALSE(restricted.SupportsSignature(hash, pmPSS, parameters));
    const TBytes signature = unrestricted.Sign(kMessage, hash, pmPSS, parameters);
    // The unrestricted key accepts the signature, so the refusal on the next line comes from the
    // limits and not from a bad signature.
    EXPECT_TRUE(unrestricted.VerifySign(kMessage, signature, hash, pmPSS, parameters));
    EXPECT_FALSE(restricted.VerifySign(kMessage, signature, hash, pmPSS, parameters));
  }
  EXPECT_VX_ERROR(restricted.Sign(kMessage, haSHA2_256, pmPKCS1), seImproperPaddingMode);
  EXPECT_VX_ERROR(restricted.Encrypt(kMessage, pmPKCS2), seImproperPaddingMode);

  // A key of 1024 bits works on blocks of 128 bytes, which sets the limits tried here. PSS with
  // SHA-512 needs 64 + 64 + 2 = 130 bytes. Encryption adds at least 11 bytes, so 117 fit and 118
  // don't.
  const std::string file = pki.Key("RSA:1024");
  const TVxKey rsa = LoadKey(BytesOf(file));
  EXPECT_VX_ERROR(rsa.Sign(kMessage, haSHA2_512, pmPSS), seImproperPaddingMode);  // Too short.
  EXPECT_VX_ERROR(rsa.Sign(kMessage, haNone, pmPSS), seImproperPaddingMode);
  EXPECT_VX_ERROR(rsa.SignHash(kMessage, haSHA2_256, pmPKCS1), seInvalidInputArgs);
  EXPECT_VX_ERROR(rsa.Encrypt(kMessage, pmOAEP), seImproperPaddingMode);
  EXPECT_VX_ERROR(rsa.Encrypt(TBytes(118), pmPKCS2), seInvalidInputArgs);
  // A sum of this salt length and the other parts would wrap around: SIZE_MAX + 20 + 2 is 21,
  // which looks as if it fitted. The answer must still be false.
  EXPECT_FALSE(rsa.VerifySign(kMessage, rsa.Sign(kMessage, haSHA1, pmPSS), haSHA1, pmPSS,
                              {.SaltLength = SIZE_MAX}));

  const TVxKey public_only = LoadKey(OpenSsl({"pkey", "-pubout", "-in", file}, ""));
  EXPECT_VX_ERROR(public_only.Sign(kMessage, haSHA1, pmPKCS1), seCannotSignData);
  // The data has the full length of a block, so that the missing private part is what raises.
  EXPECT_VX_ERROR(public_only.Decrypt(TBytes(128), pmPKCS2), seCannotDecryptData);

  const TVxKey ed25519 = LoadKey(BytesOf(pki.Key("ED25519")));
  EXPECT_VX_ERROR(ed25519.SignHash(kMessage, haNone, pmNone), sePreHashTypeNotSupported);
  EXPECT_VX_ERROR(ed25519.SharedSecret(TBytes(32, 9)), seBadKeyAlgorithm);
  EXPECT_VX_ERROR(ed25519.Encrypt(kMessage, pmPKCS2), seECCannotEncrypt);
  EXPECT_VX_ERROR(LoadKey(BytesOf(pki.Key("X25519"))).Sign(kMessage, haNone, pmNone),
                  seBadKeyAlgorithm);
  EXPECT_VX_ERROR(TVxKey().Sign(kMessage, haSHA1, pmPKCS1), seKeyNotReady);
}

TEST(Key, ExchangesEncryptedSecretsWithOpenSsl) {
  const Pki pki;
  const std::string file = pki.Key("RSA:1024");
  const TVxKey key = LoadKey(BytesOf(file));
  // The lengths run from one byte to 117, the most that fits. Secrets of zeros are the hard ones,
  // since a zero also ends the padding: what follows the first one must be kept whole.
  for (const TBytes& secret : {TBytes(1, 0), TBytes(48, 7), TBytes(117, 0)}) {
    EXPECT_EQ(OpenSsl({"pkeyutl", "-decrypt", "-inkey", file}, "", key.Encrypt(secret, pmPKCS2)),
              secret);
    const TBytes theirs = OpenSsl({"pkeyutl", "-encrypt", "-inkey", file}, "", secret);
    EXPECT_EQ(ToBytes(key.Decrypt(theirs, pmPKCS2)), secret);
    // The fallback of EE differs from each secret, so a message left alone would be noticed.
    TBytes message(secret.size(), 0xEE);
    key.DecryptOrKeep(theirs, message);
    EXPECT_EQ(message, secret);
  }
}

// The block is 00 02, then padding without a zero, then 00 and the message. With 48 bytes of
// message the padding covers bytes 2 to 78, the zero is byte 79 and the message starts at 80.
TEST(Key, AMalformedBlockRaisesOrLeavesTheFallback) {
  TVxKey key;
  key.GenerateRSA(1024);
  const auto encrypted_with = [&](size_t index, uint8_t value) {
    TBytes block(128, 0x55);
    block[0] = 0;
    block[1] = 2;
    block[128 - 48 - 1] = 0;
    block[index] = value;
    // This is the bare public operation, without the padding that Encrypt would add, so the block
    // arrives exactly as built.
    return key.GetRSAData().Apply(block).value();
  };
  const auto decrypted_or_zeros = [&](ByteView data) {
    TBytes message(48);
    key.DecryptOrKeep(data, message);
    return message;
  };

  // A padding byte of 1 instead of 55 is still not zero, so the block stays well-formed.
  EXPECT_EQ(decrypted_or_zeros(encrypted_with(2, 1)), TBytes(48, 0x55));
  EXPECT_EQ(decrypted_or_zeros(encrypted_with(78, 0)), TBytes(48));  // Well-formed, but longer.
  // In order: a wrong first byte, a wrong block type, padding of 7 bytes where 8 are required, no
  // zero to end it, a number above the modulus, and two wrong lengths. Decrypt answers them all
  // with the same code, which doesn't tell them apart.
  for (const TBytes& bad : {encrypted_with(0, 1), encrypted_with(1, 1), encrypted_with(9, 0),
                            encrypted_with(79, 1), TBytes(128, 0xFF), TBytes(127), TBytes()}) {
    EXPECT_EQ(decrypted_or_zeros(bad), TBytes(48));
    EXPECT_VX_ERROR(key.Decrypt(bad, pmPKCS2), seIPCorruptData);
  }
}

TEST(Key, AWrongPrivateResultIsNeverHandedOut) {
  const Pki pki;
  TBytes der = OpenSsl({"rsa", "-in", pki.Key("RSA:1024")}, "-traditional -outform DER");
  // With this number wrong, a signature computed through the two primes is right modulo q and
  // wrong modulo p. Its difference from a correct one would reveal q, so an error has to come in
  // its place.
  der.back() ^= 1;  // The inverse of q.
  EXPECT_VX_ERROR(LoadKey(der).Sign(kMessage, haSHA2_256, pmPKCS1), seBrokenKey);
}

TEST(Key, ThreadsShareOnePrivateKey) {
  TVxKey key;
  key.GenerateRSA(1024);
  // Declared after the key, the threads are joined before it is destroyed.
  std::vector<std::jthread> threads;
  for (const TVxHashAlgorithm hash : {haSHA1, haSHA2_224, haSHA2_256, haSHA2_384}) {
    threads.emplace_back([&key, hash] {
      for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(key.VerifySign(kMessage, key.Sign(kMessage, hash, pmPSS), hash, pmPSS));
    });
  }
}

// We combine our private key with the peer's point, and openssl combines the peer's private key
// with ours. Both must reach the same secret.
TEST(Key, AgreesOnSecretsWithOpenSsl) {
  const Pki pki;
  for (const char* curve : {"P-256", "X25519"}) {
    const std::string our_file = pki.Key(curve);
    const std::string peer_file = pki.Key(curve);
    const TempDir folder;
    const TBytes our_public = OpenSsl({"pkey", "-pubout", "-in", our_file}, "");
    const TVxECKeyData peer = LoadKey(BytesOf(peer_file)).GetECData();
    const TVxKey key = LoadKey(BytesOf(our_file));
    EXPECT_EQ(ToBytes(key.SharedSecret(peer.Engine->EncodePoint(peer.PublicPoint))),
              OpenSsl({"pkeyutl", "-derive", "-inkey", peer_file, "-peerkey",
                       folder.Write("public", AsText(our_public))},
                      ""));
    // A single zero byte encodes the point at infinity on P-256, and is far from the 32 bytes that
    // X25519 takes.
    EXPECT_VX_ERROR(key.SharedSecret(FromHex("00")), seWrongECPointFormat);
  }
}

TEST(Key, DamagedFilesRaiseOrGiveAKeyThatSignsSoundly) {
  const Pki pki;
  for (const char* kind : {"RSA:512", "P-256", "ED25519"}) {
    ForEachDamage(DerOf(pki.Key(kind)), [](const TBytes& damaged) {
      // An error is a fair outcome for a damaged file, so the code is dropped. A key that does
      // load and sign must produce a signature that it verifies itself. 512 bits are enough for
      // that: SHA-1 with PKCS #1 padding needs 46 of the 64 bytes.
      ErrorCodeOf([&] {
        const TVxKey key = LoadKey(damaged);
        const TBytes signature = key.Sign(kMessage, haSHA1, pmPKCS1);
        EXPECT_TRUE(key.VerifySign(kMessage, signature, haSHA1, pmPKCS1));
      });
    });
  }
}

}  // namespace
}  // namespace tazmir
