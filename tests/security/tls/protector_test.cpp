// What the record protectors make of records that were forged or damaged on the way.
#include <gtest/gtest.h>

#include <random>

#include "runtime/format.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/tls/keys/key_schedule.h"
#include "security/tls/record/protector.h"
#include "security/tls/record/record_layer.h"
#include "security/tls/wire/alert.h"

namespace tazmir {
namespace {

using enum TVxSSLCipherAlgorithm;
using enum TVxSSLProtocol;

// Checks that record protectors turn forged or damaged records into a bad_record_mac alert, and
// that the record layer keeps to its size limits in both directions. Writer and reader protectors
// come from one key schedule with a fixed master secret and default randoms, so separately made
// ones fit each other. A protector carries state from record to record, so the tests make a new
// reader for each record they try. The last two tests use no keys: they measure the plain records
// that a record layer emits and offer it records of chosen length.
struct Keys {
  TMasterKeySchedule schedule;

  Keys(TVxSSLProtocol protocol, TVxSSLCipherAlgorithm suite)
      : schedule(protocol, suite, THelloRandoms{}) {
    schedule.SetMasterSecret(TBytes(48, 7));
  }

  // Both ends of the client's direction, each new.
  [[nodiscard]] std::unique_ptr<TRecordProtector> New(TVxSSLProtocol protocol) const {
    return TRecordProtector::Create(protocol, schedule.TrafficKeys(TVxSSLConnectionEnd::ceClient));
  }
};

// The alert that unprotecting `record` raises, or none.
std::optional<TVxAlertDescription> AlertOf(TRecordProtector& reader, TBytes record) {
  // The record came in by value, so a caller can go on damaging its own copy. An exception other
  // than an alert is not caught here and fails the test.
  try {
    (void)reader.Unprotect(record);
    return std::nullopt;
  } catch (const EVxAlertError& error) {
    return error.Alert();
  }
}

// Builds a record by hand: type in byte 0, version from byte 1, length in bytes 3 and 4. The
// length is cut to 16 bits, so a body must stay below 65536 bytes. A body of 300 bytes gives 0x01
// 0x2C.
TBytes Record(TVxSSLProtocol protocol, ByteView body) {
  TBytes record(kRecordHeaderSize);
  record[0] = static_cast<uint8_t>(TVxContentType::ctApplicationData);
  StoreBigEndian(&record[1], TVxSSLVersionHelper::VersionFromProtocol(protocol));
  StoreBigEndian(&record[3], static_cast<uint16_t>(body.size()));
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

constexpr TVxSSLProtocol kProtocols[] = {spSsl3, spTls1, spTls11, spTls12};
// Together these cover blocks of 16 and 8 bytes, and MACs of SHA-1 and SHA-256.
constexpr TVxSSLCipherAlgorithm kCbcSuites[] = {caRSA_AES_128_CBC_SHA, caRSA_AES_256_CBC_SHA256,
                                                caRSA_3DES_168_CBC_SHA};

TEST(CbcProtector, AForgedRecordOfAnyLengthIsABadRecordMac) {
  // The fixed seed makes the bodies the same on every run, so a failing size can be repeated.
  std::mt19937 random(17);
  for (const TVxSSLProtocol protocol : kProtocols) {
    for (const TVxSSLCipherAlgorithm suite : kCbcSuites) {
      // The suites with a SHA-256 MAC are defined for TLS 1.2 alone.
      if (suite == caRSA_AES_256_CBC_SHA256 && protocol != spTls12) continue;
      const Keys keys(protocol, suite);
      const size_t block = TCipherSuites::Info(suite).iv_size;
      // From TLS 1.1 on, a CBC record starts with its own IV of one block; before that the IV is
      // implicit.
      const size_t iv = protocol >= spTls11 ? block : 0;
      // The sizes run from an empty body past IV, MAC and padding, and include those that are no
      // multiple of the block. With AES in TLS 1.2 that is 0 to 96 bytes.
      for (size_t size = 0; size <= iv + 5 * block; ++size) {
        TBytes body(size);
        for (uint8_t& byte : body) byte = static_cast<uint8_t>(random());
        const auto reader = keys.New(protocol);
        EXPECT_EQ(AlertOf(*reader, Record(protocol, body)), TVxAlertDescription::adBadRecordMac)
            << static_cast<int>(protocol) << " " << TCipherSuites::CipherSuiteName(suite) << " "
            << size;
      }
    }
  }
}

// A padding byte is changed through the byte of the block before it, as CBC allows.
TEST(CbcProtector, EachChangedPaddingByteIsABadRecordMac) {
  // SSL 3.0 is left out because it does not fix the values of the padding bytes before the length
  // byte.
  for (const TVxSSLProtocol protocol : {spTls1, spTls11, spTls12}) {
    for (const TVxSSLCipherAlgorithm suite : kCbcSuites) {
      if (suite == caRSA_AES_256_CBC_SHA256 && protocol != spTls12) continue;
      const Keys keys(protocol, suite);
      const size_t block = TCipherSuites::Info(suite).iv_size;
      for (const size_t fragment_size : {0, 1, 20, 64}) {
        TBytes record;
        keys.New(protocol)->Protect({TVxContentType::ctApplicationData, TBytes(fragment_size, 9)},
                                    record);
        {
          const auto reader = keys.New(protocol);
          // The untouched record has to pass first, or the refusals below would prove nothing
          // about the damage.
          ASSERT_EQ(AlertOf(*reader, record), std::nullopt);
        }
        const size_t mac = CipherFactory::HashSize(TCipherSuites::Info(suite).hash);
        const size_t body = record.size() - kRecordHeaderSize - (protocol >= spTls11 ? block : 0);
        // Counts the length byte too. A fragment of 1 byte with a SHA-1 MAC of 20 fills 32 bytes
        // under AES, which leaves 11.
        const size_t padding = body - fragment_size - mac;
        for (size_t i = 1; i <= padding; ++i) {
          TBytes damaged = record;
          // The byte that is i from the end, moved back one block. In TLS 1.2 with AES and a
          // fragment of 1 byte, the record has 5 + 16 + 32 = 53 bytes, so i = 1 gives 36, the last
          // byte of the block before the final one.
          const size_t at = damaged.size() - i - block;
          if (at < kRecordHeaderSize) continue;  // The IV of TLS 1.0 is not in the record.
          damaged[at] ^= 0x01;
          const auto reader = keys.New(protocol);
          EXPECT_EQ(AlertOf(*reader, damaged), TVxAlertDescription::adBadRecordMac)
              << static_cast<int>(protocol) << " " << fragment_size << " " << i;
        }
      }
    }
  }
}

// A record whose padding is one block longer than needed, every padding byte telling its length.
// TLS takes it; SSL 3.0 wants less padding than a block.
TEST(CbcProtector, SslThreeRefusesAPaddingOfAWholeBlockOrMore) {
  for (const TVxSSLProtocol protocol : {spSsl3, spTls1}) {
    const Keys keys(protocol, caRSA_AES_128_CBC_SHA);
    constexpr size_t kBlock = 16;
    TBytes record;
    keys.New(protocol)->Protect({TVxContentType::ctApplicationData, TBytes(5, 9)}, record);

    const auto plain = keys.schedule.TrafficKeys(TVxSSLConnectionEnd::ceClient);
    TBytes body(record.begin() + kRecordHeaderSize, record.end());
    plain.cipher->DecryptInPlace(body);
    // Five bytes and a MAC of 20 need 7 bytes of padding, the last of them 6. The new padding is 6
    // + 1 + 16 = 23 bytes, each of value 22, and the body grows from 32 to 48. Fragment and MAC
    // stay as they were, so only the padding can decide the outcome.
    const size_t padding = body.back() + 1 + kBlock;
    body.resize(body.size() - body.back() - 1);
    body.resize(body.size() + padding, static_cast<uint8_t>(padding - 1));
    // A new set of keys, so that encryption starts from the initial IV, where the new reader
    // starts as well.
    const auto again = keys.schedule.TrafficKeys(TVxSSLConnectionEnd::ceClient);
    again.cipher->EncryptInPlace(body);

    const auto reader = keys.New(protocol);
    const auto alert = AlertOf(*reader, Record(protocol, body));
    if (protocol == spSsl3) {
      EXPECT_EQ(alert, TVxAlertDescription::adBadRecordMac);
    } else {
      EXPECT_EQ(alert, std::nullopt);
    }
  }
}

TEST(AeadProtector, ADamagedRecordIsABadRecordMac) {
  for (const TVxSSLProtocol protocol : {spTls12}) {
    const Keys keys(protocol, caRSA_AES_128_GCM_SHA256);
    TBytes record;
    keys.New(protocol)->Protect({TVxContentType::ctApplicationData, TBytes(30, 9)}, record);
    // Starts behind the header, so the explicit nonce, the ciphertext and the tag are all hit in
    // turn.
    for (size_t i = kRecordHeaderSize; i < record.size(); ++i) {
      TBytes damaged = record;
      damaged[i] ^= 0x80;
      const auto reader = keys.New(protocol);
      EXPECT_EQ(AlertOf(*reader, damaged), TVxAlertDescription::adBadRecordMac) << i;
    }
    // An explicit nonce of 8 bytes and a tag of 16 make 24, so these bodies are too short to hold
    // both.
    for (size_t size = 0; size < 24; ++size) {
      const auto reader = keys.New(protocol);
      EXPECT_EQ(AlertOf(*reader, Record(protocol, TBytes(size))),
                TVxAlertDescription::adBadRecordMac)
          << size;
    }
  }
}

}  // namespace
}  // namespace tazmir

namespace tazmir {
namespace {

// The sizes of the fragments that sending `size` bytes makes.
std::vector<size_t> FragmentSizes(TRecordLayer& records, size_t size) {
  records.SplitAndSend(TVxContentType::ctHandshake, TBytes(size, 1));
  TBytes output;
  records.TakeOutput(output);
  std::vector<size_t> sizes;
  // With no keys set the records are plain, so the length in a header is the size of the fragment.
  for (ByteView rest = output; !rest.empty();) {
    const size_t length = TRecordHeader::Read(rest).length;
    sizes.push_back(length);
    rest = rest.subspan(kRecordHeaderSize + length);
  }
  return sizes;
}

// Whether a plain record with a fragment of `size` bytes is taken.
bool Takes(TRecordLayer& records, size_t size) {
  TRecordMessage input;
  // The version of TLS 1.2 also suits a TLS 1.3 reader, since TLS 1.3 records carry it too.
  input.Append(Record(spTls12, TBytes(size, 1)));
  try {
    return records.ReadRecord(input).has_value();
  } catch (const EVxAlertError& error) {
    // A refusal for another reason than size fails the test here instead of passing as false.
    EXPECT_EQ(error.Alert(), TVxAlertDescription::adRecordOverflow);
    return false;
  }
}

// Several peers announce one more than the largest fragment; TLS 1.3 counts the content type.
TEST(RecordLayer, ThePeersRecordSizeLimitBindsWhatIsSentAlone) {
  struct Case {
    TVxSSLProtocol protocol;
    size_t limit;
    size_t fragment;
  };
  for (const Case& c :
       {Case{spTls12, 100, 100}, Case{spTls13, 100, 99}, Case{spTls12, 16385, 16384},
        Case{spTls13, 16385, 16384}, Case{spTls12, 65535, 16384}, Case{spTls13, 65535, 16384}}) {
    TRecordLayer records(c.protocol);
    records.SetPeerRecordSizeLimit(c.limit);
    // One byte more than two full fragments shows both the cut and the rest: a limit of 100 in TLS
    // 1.3 splits 199 bytes into 99, 99 and 1.
    EXPECT_EQ(FragmentSizes(records, 2 * c.fragment + 1),
              (std::vector<size_t>{c.fragment, c.fragment, 1}))
        << c.limit;
    // The peer's limit leaves reading alone, so a full fragment is still taken even when the limit
    // is 100.
    EXPECT_TRUE(Takes(records, kMaxFragmentLength)) << c.limit;
    EXPECT_FALSE(Takes(records, kMaxFragmentLength + 1)) << c.limit;
  }
}

TEST(RecordLayer, AnAgreedMaxFragmentLengthBindsBothWays) {
  TRecordLayer records(spTls12);
  records.SetMaxFragmentLength(512);
  EXPECT_EQ(FragmentSizes(records, 1000), (std::vector<size_t>{512, 488}));
  EXPECT_TRUE(Takes(records, 512));
  // Far below the usual maximum, yet refused, because this limit also holds for what is read.
  EXPECT_FALSE(Takes(records, 513));
}

}  // namespace
}  // namespace tazmir
