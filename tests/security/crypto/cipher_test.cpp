/*
 * Tests the symmetric ciphers against published vectors, against Python and OpenSSL, and against
 * rules for chaining, counters, tags and refusals that are worked out from plain ECB. Most tests
 * build a cipher with Keyed and pass copies of their data through Encrypt or Decrypt, while the
 * state stays in the cipher. CBC chains, CTR counters and the RC4 keystream therefore run on from
 * one call to the next, but an authenticated message starts from its IV again. Tests in the
 * Ciphers suite run on both processor paths, the others on what the processor offers.
 */
#include "both_paths.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/cipher/crypto_transform.h"
#include "security/crypto/hash/hmac.h"
#include "security/crypto/hash/sha2.h"
#include "security/crypto/registry/cipher_classes.h"
#include "support/allocations/allocation_count.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"
#include "support/vectors.h"

namespace tazmir::test {
namespace {

using namespace cipher_classes;
using enum TCipherMode;
using Cipher = std::unique_ptr<TSymmetricAlgorithm>;

constexpr std::string_view kCorrupt = "Encrypted data is corrupt";

// The key has to go in before the IV, because SetKey zeroes the IV. The default empty IV goes
// through SetIVBytes, as SetIV refuses an empty one for AES and DES, and the register then keeps
// its zeros.
Cipher Keyed(TSymmetricAlgorithmClass cipher_class, TCipherMode mode, ByteView key,
             ByteView iv = {}) {
  Cipher cipher = cipher_class();
  cipher->SetMode(mode);
  cipher->SetKey(key);
  cipher->SetIVBytes(iv);
  return cipher;
}

// Taking `data` by value makes the copy that is changed in place, so the caller's message can be
// used again. The result is as long as the input; a tag has to be fetched with GetTag.
TBytes Encrypt(const Cipher& cipher, TBytes data) {
  cipher->EncryptInPlace(data);
  return data;
}

TBytes Decrypt(const Cipher& cipher, TBytes data) {
  cipher->DecryptInPlace(data);
  return data;
}

TBytes Join(std::initializer_list<ByteView> pieces) {
  TBytes joined;
  for (ByteView piece : pieces) Append(joined, piece);
  return joined;
}

// Triple DES vectors give one key for all passes, or three.
TBytes KeyOf(const TestVector& vector, size_t passes) {
  if (vector.Has("KEY")) return vector.Bytes("KEY");
  if (vector.Has("KEYs")) {
    // One key under KEYs serves all passes, so it is repeated to 24 bytes, or used as it is for
    // single DES.
    const TBytes key = vector.Bytes("KEYs");
    return passes == 1 ? key : Join({key, key, key});
  }
  // The 24 joined bytes are cut to 8, 16 or 24 for one, two or three keys. Two keys drop KEY3,
  // which fits only vectors where KEY3 equals KEY1.
  TBytes key = Join({vector.Bytes("KEY1"), vector.Bytes("KEY2"), vector.Bytes("KEY3")});
  key.resize(8 * passes);
  return key;
}

using Ciphers = BothPaths;
INSTANTIATE_FOR_BOTH_PATHS(Ciphers);

TEST_P(Ciphers, MatchThePublishedVectors) {
  const struct Case {
    TSymmetricAlgorithmClass cipher_class;
    TCipherMode mode;
    std::string files;
    size_t des_keys = 0;
  } cases[] = {
      {kAes, cmECB, "AES/ECB/*"},
      {kAes, cmCBC, "AES/CBC/*"},
      {kAes, cmCTR, "AES/CTR/*"},
      {kDes, cmECB, "3DES/ECB/TECB{[a-z]*,MMT1.rsp}", 1},
      {kTripleDes, cmECB, "3DES/ECB/TECBMMT2.rsp", 2},
      {kTripleDes, cmECB, "3DES/ECB/*", 3},
      {kTripleDes, cmCBC, "3DES/CBC/TCBC[!I]*", 3},
      {kBlowfish, cmECB, "Blowfish/bf-ecb.txt"},
      {kBlowfish, cmCBC, "Blowfish/bf-cbc.txt"},
      {kCast128, cmECB, "CAST5/cast5-ecb.txt"},
      {kCast128, cmCBC, "CAST5/cast5-cbc.txt"},
      {kCast128, cmCTR, "CAST5/cast5-ctr.txt"},
      {kRc4, cmECB, "ARC4/*"},
      {kChaCha20, cmCTR, "ChaCha20/*"},
  };
  for (const Case& c : cases) {
    ForEachVector("ciphers/" + c.files, [&](const TestVector& vector) {
      // Each direction needs a new cipher, because the first call moves the chain, the counter or
      // the keystream on.
      const auto start = [&] {
        Cipher cipher = Keyed(c.cipher_class, c.mode, KeyOf(vector, c.des_keys));
        if (vector.Has("IV")) cipher->SetIV(vector.Bytes("IV"));
        // Encrypting OFFSET zeros and dropping the result moves the keystream to where the
        // vector's text begins.
        if (vector.Has("OFFSET")) Encrypt(cipher, TBytes(vector.Number("OFFSET")));
        if (vector.Has("NONCE")) {
          cipher->SetIV(vector.Bytes("NONCE"));
          // The counter is reached in single steps from where SetIV puts it: a value of 3 takes
          // three calls, and 0 takes none.
          for (size_t i = vector.Number("INITIAL_BLOCK_COUNTER"); i > 0; --i)
            cipher->IncrementCounter();
        }
        return cipher;
      };
      EXPECT_EQ(Encrypt(start(), vector.Bytes("PLAINTEXT")), vector.Bytes("CIPHERTEXT"));
      EXPECT_EQ(Decrypt(start(), vector.Bytes("CIPHERTEXT")), vector.Bytes("PLAINTEXT"));
    });
  }
}

// The names that one source of authenticated vectors gives to its fields.
struct AeadFields {
  std::string_view iv, associated_data, plaintext, ciphertext;
};

// In cmGCM, kChaCha20 works as ChaCha20-Poly1305, so one routine serves both ciphers and `names`
// bridges the field names. Decryption and encryption share one cipher, whose associated data stays
// set from one message to the next.
void CheckAeadVectors(TSymmetricAlgorithmClass cipher_class, std::string_view files,
                      AeadFields names) {
  ForEachVector(files, [&](const TestVector& vector) {
    // Text counts hexadecimal characters, two for a byte. A 12-byte tag has 24 and is passed over,
    // since decryption accepts only the full 16 bytes; an IV above 16 bytes is passed over too.
    if (vector.Text("Tag").size() != 2 * 16 || vector.Text(names.iv).size() > 2 * 16) return;
    const Cipher cipher = Keyed(cipher_class, cmGCM, vector.Bytes("Key"), vector.Bytes(names.iv));
    const TBytes ciphertext = vector.Bytes(names.ciphertext);
    cipher->SetAssociatedData(vector.Bytes(names.associated_data));
    cipher->SetExpectedTag(vector.Bytes("Tag"));
    // Either field marks a vector that must be refused, so there is no plaintext to compare.
    if (vector.Has("FAIL") || vector.Has("Result")) {
      EXPECT_RAISES(Decrypt(cipher, ciphertext), Exception, kCorrupt);
      return;
    }
    // Each message starts from the IV again.
    EXPECT_EQ(Decrypt(cipher, ciphertext), vector.Bytes(names.plaintext));
    EXPECT_EQ(Encrypt(cipher, vector.Bytes(names.plaintext)), ciphertext);
    EXPECT_EQ(ToBytes(cipher->GetTag()), vector.Bytes("Tag"));
  });
}

TEST_P(Ciphers, AuthenticatedModesMatchThePublishedVectors) {
  CheckAeadVectors(kAes, "ciphers/AES/GCM/*", {"IV", "AAD", "PT", "CT"});
  CheckAeadVectors(kChaCha20, "ciphers/ChaCha20Poly1305/boringssl.txt",
                   {"NONCE", "AD", "IN", "CT"});
  CheckAeadVectors(kChaCha20, "ciphers/ChaCha20Poly1305/openssl.txt",
                   {"IV", "AAD", "Plaintext", "Ciphertext"});
}

// The published messages are too short to reach the code that works on many blocks at once.
TEST_P(Ciphers, LongAuthenticatedMessagesAgreeWithPython) {
  const struct Case {
    TSymmetricAlgorithmClass cipher_class;
    std::string peer;
    // GCM uses a 12-byte IV directly as the start of the counter block but hashes one of any other
    // length, so 12 and 16 take different ways to the first counter.
    size_t iv_size;
    size_t associated_size;
  } cases[] = {
      {kAes, "AESGCM", 12, 300}, {kAes, "AESGCM", 16, 0}, {kChaCha20, "ChaCha20Poly1305", 12, 0}};
  for (const Case& c : cases) {
    const TBytes key = Noise(32, 1), iv = Noise(c.iv_size, 2);
    // 17385 bytes are 1086 blocks of 16 and 9 bytes more, so the message also ends in a partial
    // block.
    const TBytes associated = Noise(c.associated_size, 3), message = Noise(16384 + 1001, 4);
    // Python reads one line for each value. The first is the key, and the rest become nonce, data
    // and associated data, in that order; an empty line gives empty associated data. The result
    // carries the tag behind the ciphertext, hence the Join below.
    const std::string sealed = RunPython(
        "from cryptography.hazmat.primitives.ciphers import aead\n"
        "key, *arguments = (bytes.fromhex(input()) for _ in range(4))\n"
        "print(aead." +
            c.peer + "(key).encrypt(*arguments).hex(), end='')",
        ToHex(key) + '\n' + ToHex(iv) + '\n' + ToHex(message) + '\n' + ToHex(associated) + '\n');

    const Cipher cipher = Keyed(c.cipher_class, cmGCM, key, iv);
    cipher->SetAssociatedData(associated);
    const TBytes ciphertext = Encrypt(cipher, message);
    EXPECT_TRUE(Join({ciphertext, cipher->GetTag()}) == FromHex(sealed)) << c.peer << c.iv_size;
  }
}

// Random keys never reach the carries that these are made for.
TEST(Cipher, Poly1305MatchesTheVectorsOfWholeBlocks) {
  ForEachVector("poly1305/*", [](const TestVector& vector) {
    if (vector.Bytes("MSG").size() % 16 != 0) return;
    const TBytes key = vector.Bytes("KEY");
    // first<32>() has the precondition that KEY holds at least 32 bytes; a shorter one would be
    // undefined behavior.
    TPoly1305 poly1305(ByteView(key).first<32>());
    poly1305.Update(vector.Bytes("MSG"));
    EXPECT_EQ(ToBytes(poly1305.Tag()), vector.Bytes("TAG"));
  });
}

TEST_P(Ciphers, PiecesAndOverlappingBuffersGiveTheBytesOfOneCall) {
  const std::pair<TSymmetricAlgorithmClass, size_t> ciphers[] = {
      {kAes, 24}, {kTripleDes, 24}, {kBlowfish, 7}, {kCast128, 9},
      {kRc2, 5},  {kRc4, 16},       {kChaCha20, 32}};
  for (const auto& [cipher_class, key_size] : ciphers) {
    for (TCipherMode mode : {cmECB, cmCBC, cmCTR}) {
      // ChaCha20 refuses CBC, as a later test shows, so here it takes part only with its counter.
      if (cipher_class == kChaCha20 && mode != cmCTR) continue;
      SCOPED_TRACE(testing::Message()
                   << "key size " << key_size << ", mode " << static_cast<int>(mode));
      const auto start = [&, cipher_class = cipher_class, key_size = key_size] {
        return Keyed(cipher_class, mode, Noise(key_size), Noise(cipher_class()->BlockSize(), 1));
      };
      // Pieces are multiples of `unit`, so that no partial block falls in the middle. With 16, a
      // draw of 299 gives 288 bytes and a draw of 7 gives an empty piece, which must change
      // nothing.
      const size_t unit = mode == cmECB ? start()->GetInputBlockSize() : start()->BlockSize();
      // ECB refuses partial blocks, so its message is a whole number of them. The other modes get
      // five bytes more, which leaves a partial block for the last piece.
      const TBytes message = Noise(mode == cmECB ? 2048 : 2048 + 5, 2);
      const TBytes ciphertext = Encrypt(start(), message);

      TBytes buffer = Join({TBytes(3), message});
      const ByteSpan unaligned = ByteSpan(buffer).subspan(3);
      const auto encryptor = CreateEncryptor(start());
      InRandomPieces(unaligned, unit, [&](ByteSpan piece) { encryptor->TransformBlock(piece); });
      EXPECT_TRUE(ToBytes(unaligned) == ciphertext);

      const auto decryptor = CreateDecryptor(start());
      // The output starts three bytes before the input in the same buffer, so writing a 16-byte
      // block overwrites 13 bytes of that block's own input. The returned count moves the output
      // on. In the end the plaintext fills the front of the buffer, and the three bytes left over
      // are cut off below.
      ByteSpan output = buffer;
      InRandomPieces(unaligned, unit, [&](ByteSpan piece) {
        output = output.subspan(decryptor->TransformBlockTo(piece, output));
      });
      buffer.resize(message.size());
      EXPECT_TRUE(buffer == message);
    }
  }
}

// It takes a long message to read every entry of the round tables.
TEST(Cipher, LegacyCiphersAgreeWithOpenSsl) {
  const struct Case {
    TSymmetricAlgorithmClass cipher_class;
    std::string peer;
    size_t key_size;
  } cases[] = {{kRc2, "-rc2-cbc", 16},
               {kRc2, "-rc2-64-cbc", 8},
               {kRc2, "-rc2-40-cbc", 5},
               {kCast128, "-cast5-cbc", 16},
               {kDes, "-des-cbc", 8}};
  const TBytes iv = Noise(8), message = Noise(4096);
  for (const Case& c : cases) {
    const TBytes key = Noise(c.key_size, c.key_size);
    // 4096 bytes are whole 8-byte blocks, so with -nopad OpenSSL returns exactly as many bytes as
    // Encrypt. RC2 keys of 16, 8 and 5 bytes must go with the peers for 128, 64 and 40 bits,
    // because the key length also sets RC2's effective bits.
    const std::string expected = RunProgram({"openssl", "enc", c.peer, "-provider", "legacy",
                                             "-nopad", "-K", ToHex(key), "-iv", ToHex(iv)},
                                            AsText(message));
    EXPECT_TRUE(AsText(Encrypt(Keyed(c.cipher_class, cmCBC, key, iv), message)) == expected)
        << c.peer;
  }
}

// It takes many keys to read every entry of S5 to S8.
TEST(Cipher, Cast128KeyScheduleAgreesWithPython) {
  TBytes key(16);
  // Each ciphertext of 16 zeros is the next key, so one wrong table entry spoils all later keys
  // and a single comparison at the end is enough. The empty IV acts as the eight zeros that Python
  // is given.
  for (int i = 0; i < 200; ++i) key = Encrypt(Keyed(kCast128, cmCBC, key), TBytes(16));
  EXPECT_EQ(ToHex(key), RunPython(R"(
import warnings; warnings.simplefilter("ignore")
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
key = bytes(16)
for _ in range(200):
    key = Cipher(algorithms.CAST5(key), modes.CBC(bytes(8))).encryptor().update(bytes(16))
print(key.hex(), end=""))"));
}

TEST(Cipher, Rc2KeepsItsFirstEffectiveKeyLength) {
  const Cipher cipher = Keyed(kRc2, cmECB, Noise(8));
  // This key has 7 bytes but is expanded with the 64 effective bits that the 8-byte key set
  // before; 56 bits would give another ciphertext.
  cipher->SetKey(FromHex("88bca90e90875a"));
  EXPECT_EQ(ToHex(Encrypt(cipher, TBytes(8))), "6ccf4308974c267f");  // RFC 2268, for 64 bits.
}

TEST(Cipher, BlowfishExpansionsMakeTheBcryptHash) {
  const TDigest password = THash_SHA2_512().ComputeHash(AsBytes("password"));
  // The kdf hashes the salt followed by a big-endian block number, here 1. One round and 32 bytes
  // of output need only this block, so the whole kdf comes down to a single bcrypt hash.
  const TDigest salt = THash_SHA2_512().ComputeHash(Join({AsBytes("salt"), FromHex("00000001")}));
  TCipher_BlowfishLE cipher;
  cipher.SetMode(cmECB);
  EXPECT_RAISES(cipher.ExpandKeyWithSalt(password, Noise(6)), Exception,
                "Invalid Initialization Vector");
  // The salted expansion has to come first, and in each round the salt goes before the password.
  // Swapping either order gives a different key schedule.
  cipher.ExpandKeyWithSalt(password, salt);
  for (int i = 0; i < 64; ++i) {
    cipher.ExpandKey(salt);
    cipher.ExpandKey(password);
  }
  TBytes text = ToBytes("OxychromaticBlowfishSwatDynamite");  // As big-endian words.
  // This cipher reads its words as little-endian, so the bytes of each word are reversed first:
  // "Oxyc" becomes "cyxO".
  for (size_t i = 0; i < text.size(); i += 4) PutInt32(GetBigEndian32(text, i), text, i);
  for (int i = 0; i < 64; ++i) cipher.EncryptInPlace(text);

  EXPECT_EQ(ToHex(text),
            RunPython("import bcrypt\n"
                      "print(bcrypt.kdf(b'password', b'salt', 32, 1, True).hex(), end='')"));
}

TEST(CipherModes, CbcKeepsTheRegisterRulesThatStoredValuesRelyOn) {
  const TBytes key = Noise(16), iv = Noise(16, 1), zeros(16);
  const Cipher ecb = Keyed(kAes, cmECB, key);
  // A new cipher is in cmCBC already, so no mode is set.
  const Cipher cbc = kAes();
  cbc->SetIV(iv);
  cbc->SetKey(key);
  EXPECT_EQ(Encrypt(cbc, zeros), Encrypt(ecb, zeros)) << "SetKey zeroes the IV";

  cbc->SetIV(iv);
  // A short IV replaces only the front of the register: two bytes change and the other 14 stay
  // from the IV before.
  cbc->SetIV(FromHex("aabb"));
  TBytes feedback = Join({FromHex("aabb"), ByteView(iv).subspan(2)});
  TBytes mask = Encrypt(ecb, feedback);
  // A partial block is XORed with the encrypted register, so four zeros come out as the first four
  // bytes of `mask`.
  EXPECT_EQ(Encrypt(cbc, TBytes(4)), ToBytes(ByteView(mask).first(4)));
  // After the partial block the register holds its old value XORed with `mask`. Encrypting a block
  // of zeros next therefore gives the ECB encryption of that XOR.
  XorBuffer(feedback, mask);
  TBytes block = zeros;
  cbc->EncryptAndReset(block);
  EXPECT_EQ(block, Encrypt(ecb, feedback)) << "a partial block enters the chain";
  EXPECT_EQ(Encrypt(cbc, zeros), mask) << "the chain starts again";

  cbc->ClearVectors();
  EXPECT_EQ(Encrypt(cbc, zeros), Encrypt(ecb, zeros));
}

TEST(CipherModes, Rc4ChainsBlocksOf32BytesAndRewindsOnlyOnReset) {
  const TBytes keystream = Encrypt(Keyed(kRc4, cmECB, Noise(16)), TBytes(72));
  const auto part = [&](size_t from, size_t size) {
    return ToBytes(ByteView(keystream).subspan(from, size));
  };
  // The chain XORs the eight bytes after the first 32 with the ciphertext before them. As the data
  // is zeros, that ciphertext is the start of the keystream itself.
  TBytes tail = part(32, 8);
  XorBuffer(tail, keystream);

  const Cipher cipher = Keyed(kRc4, cmCBC, Noise(16));
  cipher->SetIV({});
  EXPECT_EQ(Encrypt(cipher, TBytes(40)), Join({part(0, 32), tail}));
  // ClearVectors empties the chain but leaves the keystream at byte 40, so the next 32 bytes are
  // 40 to 71. After Reset they are 0 to 31 again.
  cipher->ClearVectors();
  EXPECT_EQ(Encrypt(cipher, TBytes(32)), part(40, 32));
  cipher->ClearVectors();
  cipher->Reset();
  EXPECT_EQ(Encrypt(cipher, TBytes(32)), part(0, 32));
}

TEST_P(Ciphers, CountersCarryOnlyAsFarAsTheirModeAllows) {
  const TBytes key = Noise(16);
  const Cipher ecb = Keyed(kAes, cmECB, key);
  const Cipher cipher = Keyed(kAes, cmCTR, key, FromHex("07ffffff ffffffff ffffffff ffffffff"));
  // Four bytes use up a whole counter block, since the next call starts with the following one.
  Encrypt(cipher, TBytes(4));
  // Encrypting zeros gives the encrypted counter, and ECB decryption turns it back into the
  // counter. Adding one to fifteen FF bytes clears them all, and the carry must not turn the
  // leading 07 into 08.
  EXPECT_EQ(Decrypt(ecb, Encrypt(cipher, TBytes(16))),
            FromHex("07000000 00000000 00000000 00000000"));

  cipher->SetIV(FromHex("00000001 ffffffff ffffffff 00000005"));
  // Only the middle eight bytes are counted here: they wrap to zero without touching the word
  // before or after them.
  cipher->IncrementNonce();
  EXPECT_EQ(Decrypt(ecb, Encrypt(cipher, TBytes(16))),
            FromHex("00000001 00000000 00000000 00000005"));

  // Under a key of zeros, this IV gives the J0 0xFFFFFFFE.
  const TBytes zeros(16);
  const TBytes keystream = Encrypt(
      Keyed(kAes, cmGCM, zeros, FromHex("b746b338fd43e4015e314cd52dc6eac9")), TBytes(16 * 9));
  const TBytes counters = Decrypt(Keyed(kAes, cmECB, zeros), keystream);
  for (uint32_t i = 0; i < 9; ++i) {
    // The first data block uses J0 + 1, so the low words run FFFFFFFF, 0, 1 and so on to 7. For i
    // = 0 the 32-bit i - 1 wraps to FFFFFFFF as well, and the upper half of the 64 bits must stay
    // zero throughout, which shows that no carry leaves the last word.
    EXPECT_EQ(GetBigEndian64(counters, 16 * i + 8), i - 1) << i;
  }
}

TEST(CipherModes, AnyChangeToAnAuthenticatedMessageIsRefused) {
  for (TSymmetricAlgorithmClass cipher_class : {kAes, kChaCha20}) {
    const Cipher cipher = Keyed(cipher_class, cmGCM, Noise(32), Noise(12));
    const TBytes ciphertext = Encrypt(cipher, Noise(20));
    const TAuthenticationTag tag = cipher->GetTag();
    // No expected tag has been set yet, and that alone must make decryption fail.
    EXPECT_RAISES(Decrypt(cipher, ciphertext), Exception, kCorrupt);

    cipher->SetExpectedTag(tag);
    EXPECT_EQ(Decrypt(cipher, ciphertext), Noise(20));
    EXPECT_RAISES(Decrypt(cipher, Join({ciphertext, TBytes(1)})), Exception, kCorrupt);
    // The first 12 bytes are right, but a shortened tag must not count as a match.
    cipher->SetExpectedTag(ByteView(tag).first(12));
    EXPECT_RAISES(Decrypt(cipher, ciphertext), Exception, kCorrupt);
    // The full tag is put back so that the associated data is the only thing wrong in the next
    // check.
    cipher->SetExpectedTag(tag);
    cipher->SetAssociatedData(TBytes(1));
    EXPECT_RAISES(Decrypt(cipher, ciphertext), Exception, kCorrupt);
  }
}

TEST(CipherModes, ComputeTagAndACounterPassOpenAnAuthenticatedMessage) {
  for (TSymmetricAlgorithmClass cipher_class : {kAes, kChaCha20}) {
    const Cipher sealer = Keyed(cipher_class, cmGCM, Noise(32), Noise(12));
    const TBytes ciphertext = Encrypt(sealer, Noise(100));

    const Cipher opener = Keyed(cipher_class, cmCTR, Noise(32, 1));
    EXPECT_NE(opener->ComputeTag(ciphertext), sealer->GetTag());
    // SetKey clears the IV, so the IV has to follow it. The tag is computed before the counter
    // pass, and ComputeTag must leave the cipher ready to decrypt the message from its first
    // block.
    opener->SetKey(Noise(32));
    opener->SetIV(Noise(12));
    EXPECT_EQ(opener->ComputeTag(ciphertext), sealer->GetTag());
    EXPECT_EQ(Decrypt(opener, ciphertext), Noise(100));
  }
}

TEST(CipherModes, ProtectingARecordAllocatesNothing) {
  const TBytes key = Noise(32), nonce = Noise(12), header = Noise(13);
  TBytes record(1000);
  THMAC mac(NewHash<THash_SHA2_256>, key);
  const Cipher ciphers[] = {Keyed(kAes, cmGCM, key), Keyed(kChaCha20, cmGCM, key),
                            Keyed(kAes, cmCBC, key)};
  for (const Cipher& cipher : ciphers) {
    cipher->SetAssociatedData(header);  // The first header makes room for all later ones.
    const size_t before = AllocationCount();
    cipher->SetIV(nonce);
    cipher->SetAssociatedData(header);
    CopyBytes(mac.ComputeHash(record), record.data());
    cipher->EncryptInPlace(record);
    // Decryption needs the tag that encryption has just made. CBC has none, and GetTag would raise
    // an exception there.
    if (cipher->GetMode() == cmGCM) cipher->SetExpectedTag(cipher->GetTag());
    cipher->DecryptInPlace(record);
    EXPECT_EQ(AllocationCount(), before);
  }
}

TEST(CipherModes, GeneratedKeysAndIvsDiffer) {
  const Cipher cipher = Keyed(kBlowfish, cmCBC, Noise(10));
  const TBytes under_first_key = Encrypt(cipher, TBytes(8));
  cipher->GenerateKey();
  EXPECT_EQ(cipher->KeySize(), 10u);
  const TBytes under_zero_iv = Encrypt(cipher, TBytes(8));
  EXPECT_NE(under_zero_iv, under_first_key);
  cipher->GenerateIV();
  EXPECT_NE(Encrypt(cipher, TBytes(8)), under_zero_iv);
}

TEST(CipherModes, MisuseIsRefusedBeforeAnythingChanges) {
  const TBytes message = Noise(20);
  TBytes output(20);
  const Cipher aes = Keyed(kAes, cmECB, Noise(16));
  EXPECT_RAISES(aes->EncryptBuffer(message, output), Exception, "Invalid input arguments");
  EXPECT_RAISES(Keyed(kChaCha20, cmCBC, Noise(32))->EncryptBuffer(message, output), Exception,
                "GCM mode must be used");
  // The refused calls must not have written even the first whole block of the 20 bytes.
  EXPECT_EQ(output, TBytes(20));

  EXPECT_RAISES(aes->GetTag(), Exception, "GCM mode must be used");
  EXPECT_RAISES(Keyed(kDes, cmCTR, Noise(8))->ComputeTag({}), Exception, "GCM mode must be used");
  for (TSymmetricAlgorithmClass cipher_class : {kTripleDes, kRc4}) {
    const Cipher cipher = cipher_class();
    EXPECT_RAISES(cipher->SetMode(cmGCM), Exception,
                  "GCM supports only symmetric block ciphers whose block size is 128 bits");
    // A refused SetMode leaves the mode that a new cipher starts with.
    EXPECT_EQ(cipher->GetMode(), cmCBC);
  }

  // The sizes lie just outside the limits: an IV for AES has at most 16 bytes, for DES 8 and for
  // RC4 32, while ChaCha20 does not take 11.
  const std::pair<TSymmetricAlgorithmClass, size_t> bad_ivs[] = {
      {kAes, 0}, {kAes, 17}, {kDes, 0}, {kDes, 9}, {kRc4, 33}, {kChaCha20, 11}};
  for (const auto& bad : bad_ivs) {
    EXPECT_RAISES(bad.first()->SetIV(Noise(bad.second)), Exception,
                  "Invalid Initialization Vector");
  }

  EXPECT_RAISES(
      aes->SetKey(Noise(20)), Exception,
      "Length from Encryption key is invalid.\r\nKeysize for TCipher_Rijndael must be 16-32 bytes");
  // The refused SetKey also took away the earlier 16-byte key, so the cipher must be given a valid
  // one before it can be used again.
  EXPECT_RAISES(Encrypt(aes, TBytes(16)), Exception,
                "TCipher_Rijndael is not initialized. Set Key first");
  EXPECT_RAISES(aes->ComputeTag({}), Exception,
                "TCipher_Rijndael is not initialized. Set Key first");
  EXPECT_FALSE(kDes()->IsLegalKeySize(128));
}

}  // namespace
}  // namespace tazmir::test
