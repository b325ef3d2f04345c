/*
 * Checks the hash classes, HMAC and the SSL 3 handshake MAC against published vectors and against
 * what Python and OpenSSL compute for the same bytes. The parameterised tests repeat their vectors
 * for each value that BothPaths supplies, while the plain tests cover single classes and their
 * limits. Expected values from Python arrive as hexadecimal text, so digests are mostly compared
 * through ToHex.
 */
#include "both_paths.h"
#include "security/base/error.h"
#include "security/crypto/hash/blake2b.h"
#include "security/crypto/hash/hmac.h"
#include "security/crypto/hash/md2.h"
#include "security/crypto/hash/md5_sha1.h"
#include "security/crypto/hash/sha2.h"
#include "security/crypto/hash/ssl3_handshake_mac.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"
#include "support/vectors.h"

namespace tazmir::test {
namespace {

// The name is a file pattern for the digest vectors, but only the algorithm's part of the file
// name for the HMAC ones.
struct Case {
  THashAlgorithmClass hash_class;
  std::string name;
};

// What `expression` gives in Python, where `data` is the input, in hexadecimal.
std::string PythonHex(const std::string& expression, ByteView data) {
  // Python reads the input as raw bytes from standard input, so any byte value gets through
  // unchanged.
  const std::string prelude =
      "from hashlib import *; import hmac, sys\ndata = sys.stdin.buffer.read()\n";
  // The empty end keeps a newline out of the output, which is compared with ToHex as it is.
  return RunPython(prelude + "print((" + expression + ").hex(), end='')", AsText(data));
}

using Hashes = BothPaths;
INSTANTIATE_FOR_BOTH_PATHS(Hashes);

TEST_P(Hashes, MatchThePublishedVectors) {
  const Case cases[] = {
      {NewHash<THash_MD5>, "MD5/*"},
      {NewHash<THash_SHA1>, "SHA1/*Msg.rsp"},
      {NewHash<THash_SHA2_224>, "SHA2/SHA224*Msg.rsp"},
      {NewHash<THash_SHA2_256>, "SHA2/SHA256*Msg.rsp"},
      {NewHash<THash_SHA2_384>, "SHA2/SHA384*Msg.rsp"},
      {NewHash<THash_SHA2_512>, "SHA2/SHA512{Short,Long}Msg.rsp"},
      {NewHash<THash_SHA2_512_256>, "SHA2/SHA512_256*Msg.rsp"},
      {NewHash<THash_Blake2b>, "blake2/blake2b.txt"},
  };
  for (const Case& c : cases) {
    // One object serves all vectors of a case, so ComputeHash must leave it ready for the next
    // message.
    const auto hash = c.hash_class();
    ForEachVector("hashes/" + c.name, [&](const TestVector& vector) {
      // NIST's files write a Msg of 00 even where Len is 0. Hashing that byte would give the
      // digest of a one-byte message.
      const TBytes message = vector.Number("Len") == 0 ? TBytes() : vector.Bytes("Msg");
      EXPECT_EQ(ToBytes(hash->ComputeHash(message)), vector.Bytes("MD"));
    });
  }
}

TEST_P(Hashes, HmacsMatchThePublishedVectors) {
  const Case cases[] = {
      {NewHash<THash_MD5>, "md5"},         {NewHash<THash_SHA1>, "sha1"},
      {NewHash<THash_SHA2_224>, "sha224"}, {NewHash<THash_SHA2_256>, "sha256"},
      {NewHash<THash_SHA2_384>, "sha384"}, {NewHash<THash_SHA2_512>, "sha512"},
  };
  for (const Case& c : cases) {
    ForEachVector("HMAC/*-" + c.name + ".txt", [&](const TestVector& vector) {
      THMAC mac(c.hash_class, vector.Bytes("Key"));
      // The second round shows that the key survives a finished message.
      for (int use = 0; use < 2; ++use) {
        EXPECT_EQ(ToBytes(mac.ComputeHash(vector.Bytes("Msg"))), vector.Bytes("MD"));
      }
    });
  }
}

TEST_P(Hashes, PiecesAndCopiesGiveTheDigestOfOneCall) {
  const THashAlgorithmClass classes[] = {
      NewHash<THash_MD2>,
      NewHash<THash_MD4>,
      NewHash<THash_SHA2_256>,
      NewHash<THash_SHA2_384>,
      NewHash<THash_Blake2b>,
      NewHash<TMD5SHA1CryptoServiceProvider>,
      []() -> std::unique_ptr<THashAlgorithm> {
        // The factory runs several times for one message, so the key from Noise has to be the same
        // each time or the digests would differ.
        return std::make_unique<THMAC>(NewHash<THash_SHA1>, Noise(20));
      },
  };
  for (THashAlgorithmClass hash_class : classes) {
    // 127, 128 and 129 lie around the 128-byte block of SHA-384 and BLAKE2b. They are also around
    // two blocks of the hashes with 64 bytes.
    for (size_t size : {127, 128, 129, 256, 1000, 4096}) {
      const TBytes message = Noise(size);
      TBytes copied;
      auto hash = hash_class();
      InRandomPieces(ByteView(message), 1, [&](ByteView piece) {
        TBytes output(piece.size());
        EXPECT_EQ(hash->TransformBlockTo(piece, output), piece.size());
        Append(copied, output);
        // After each piece the state moves into a new object by way of Clone and Assign. Both must
        // therefore carry the partly filled block and the length so far, or the final digest
        // changes.
        auto next = hash_class();
        next->Assign(*hash->Clone());
        hash = std::move(next);
      });
      // Closes the message with no further bytes, after which HashValue holds the digest.
      hash->TransformFinalBlock();
      EXPECT_EQ(ToHex(hash->HashValue()), ToHex(hash_class()->ComputeHash(message))) << size;
      EXPECT_EQ(hash->HashValue().size(), hash->HashSize());
      // TransformBlockTo also hands its input through, so the joined outputs must be the message.
      EXPECT_EQ(copied, message);
    }
  }
}

TEST(Hash, Md2MatchesItsRfc) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "8350e5a3e24c153df2275c9f80692773"},
      {"abc", "da853b0d3f88d99b30283a69e6ded6bb"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "d5976f79d83d3a0dc9806c3c66f3efd8"},
  };
  THash_MD2 md2;
  for (const auto& [message, digest] : cases)
    EXPECT_EQ(ToHex(md2.ComputeHash(AsBytes(message))), digest);
}

TEST(Hash, Md4AgreesWithOpenSsl) {
  // MD4 pads with one byte and an 8-byte length. 55 bytes fill a 64-byte block exactly (55 + 1 +
  // 8), and 56 already need a second one.
  for (size_t size : {0, 55, 56, 64, 1000}) {
    const TBytes message = Noise(size);
    // OpenSSL 3 keeps MD4 in its legacy provider, which has to be asked for.
    const std::string digest =
        RunProgram({"openssl", "dgst", "-md4", "-provider", "legacy", "-binary"}, AsText(message));
    EXPECT_EQ(ToHex(THash_MD4().ComputeHash(message)), ToHex(AsBytes(digest))) << size;
  }
}

// Takes no time over a long message: its digest is the length field of the last block.
struct LengthField : Md4Function {
  static constexpr size_t kHashSize = 8;
  // Each call overwrites the state, so only the final block, the one with the length, shows in the
  // digest.
  static void Compress(State& state, ByteView blocks) { CopyBytes(blocks.last(8), state.data()); }
};

TEST(Hash, CountsMoreThanFourGibibytes) {
  TBlockHash<LengthField> hash;
  const TBytes mebibyte(1 << 20);
  // 4097 MiB is one MiB past what 32 bits can count in bytes. A counter that wrapped would report
  // 1 << 23 bits in place of 4097 << 23.
  for (int i = 0; i < 4097; ++i) hash.TransformBlock(mebibyte);
  EXPECT_EQ(LoadLittleEndian<uint64_t>(hash.ComputeHash().data()), uint64_t{4097} << 23);
}

TEST(Hash, Blake2bTakesASizeAndAKeyForOneMessage) {
  const TBytes data = Noise(256);
  THash_Blake2b hash;
  // Bytes taken in before the settings change must leave no trace in the digest below.
  hash.TransformBlock(data);
  hash.SetHashSize(33);
  hash.SetKey(ByteView(data).first(64));
  EXPECT_EQ(ToHex(hash.ComputeHash(data)),
            PythonHex("blake2b(data, digest_size=33, key=data[:64]).digest()", data));
  // The key was used up by the previous message, but the size of 33 stays.
  EXPECT_EQ(ToHex(hash.ComputeHash(data)),
            PythonHex("blake2b(data, digest_size=33).digest()", data));

  // Digest sizes run from 1 to 64 bytes and keys go up to 64, so these are the first values
  // outside.
  EXPECT_RAISES(hash.SetHashSize(0), Exception, "Invalid input arguments");
  EXPECT_RAISES(hash.SetHashSize(65), Exception, "Invalid input arguments");
  EXPECT_RAISES(hash.SetKey(Noise(65)), Exception, "Invalid input arguments");
}

TEST(Hash, HmacPadsItsKeyToTheBlockOfItsHash) {
  // SHA-512/256 has a 128-byte block and a 32-byte digest. A key of 128 bytes is used as it is,
  // and one of 129 is hashed first.
  for (size_t size : {0, 128, 129}) {
    const TBytes key = Noise(size);
    // Here the noise is the key and the message is empty, so `data` in the Python expression means
    // the key.
    EXPECT_EQ(ToHex(THMAC(NewHash<THash_SHA2_512_256>, key).ComputeHash()),
              PythonHex("hmac.digest(data, b'', 'sha512_256')", key));
  }
  EXPECT_RAISES(THMAC(nullptr, {}), Exception, "Invalid input arguments");
}

TEST(Hash, Md5Sha1IsPlainForTlsAndKeyedForSsl3) {
  const ByteView messages = AsBytes("abc");
  TMD5SHA1CryptoServiceProvider hash;
  EXPECT_EQ(ToHex(hash.ComputeHash(messages)),
            PythonHex("md5(data).digest() + sha1(data).digest()", messages));

  hash.SetTLSMode(false);
  // Outside TLS mode the digest depends on the master secret, so hashing is refused until there is
  // one.
  EXPECT_RAISES(hash.ComputeHash(messages), EVxError, "Invalid input arguments");
  hash.SetMasterSecret(AsBytes("secret"));
  hash.Initialize();
  // SSL 3 hashes the messages, the secret and a run of 36, then the secret, a run of 5c and that
  // inner digest. The runs are 48 bytes for MD5 and 40 for SHA-1, and the two results are joined.
  EXPECT_EQ(ToHex(hash.ComputeHash(messages)), PythonHex(R"(b''.join(
      h(b'secret' + b'\x5c' * n + h(data + b'secret' + b'\x36' * n).digest()).digest()
      for h, n in [(md5, 48), (sha1, 40)]))",
                                                         messages));

  // The number in the message is the value of the refused haSHA2_256.
  EXPECT_RAISES(TSsl3HandshakeMac(TVxHashAlgorithm::haSHA2_256, THash_SHA2_256(), messages),
                Exception, "Internal error in TSsl3HandshakeMac.Create.\r\nInvalid HashAlg: 2");
}

}  // namespace
}  // namespace tazmir::test
