// What the record protectors make of records that were forged or damaged on the way.
#include <gtest/gtest.h>

#include <random>

#include "runtime/format.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/tls/keys/key_schedule.h"
#include "security/tls/record/protector.h"
#include "security/tls/wire/alert.h"

namespace tazmir {
namespace {

using enum TVxSSLCipherAlgorithm;
using enum TVxSSLProtocol;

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
  try {
    (void)reader.Unprotect(record);
    return std::nullopt;
  } catch (const EVxAlertError& error) {
    return error.Alert();
  }
}

TBytes Record(TVxSSLProtocol protocol, ByteView body) {
  TBytes record(kRecordHeaderSize);
  record[0] = static_cast<uint8_t>(TVxContentType::ctApplicationData);
  StoreBigEndian(&record[1], TVxSSLVersionHelper::VersionFromProtocol(protocol));
  StoreBigEndian(&record[3], static_cast<uint16_t>(body.size()));
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

constexpr TVxSSLProtocol kProtocols[] = {spSsl3, spTls1, spTls11, spTls12};
constexpr TVxSSLCipherAlgorithm kCbcSuites[] = {caRSA_AES_128_CBC_SHA, caRSA_AES_256_CBC_SHA256,
                                                caRSA_3DES_168_CBC_SHA};

TEST(CbcProtector, AForgedRecordOfAnyLengthIsABadRecordMac) {
  std::mt19937 random(17);
  for (const TVxSSLProtocol protocol : kProtocols) {
    for (const TVxSSLCipherAlgorithm suite : kCbcSuites) {
      if (suite == caRSA_AES_256_CBC_SHA256 && protocol != spTls12) continue;
      const Keys keys(protocol, suite);
      const size_t block = TCipherSuites::Info(suite).iv_size;
      const size_t iv = protocol >= spTls11 ? block : 0;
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
          ASSERT_EQ(AlertOf(*reader, record), std::nullopt);
        }
        const size_t mac = CipherFactory::HashSize(TCipherSuites::Info(suite).hash);
        const size_t body = record.size() - kRecordHeaderSize - (protocol >= spTls11 ? block : 0);
        const size_t padding = body - fragment_size - mac;
        for (size_t i = 1; i <= padding; ++i) {
          TBytes damaged = record;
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

TEST(AeadProtector, ADamagedRecordIsABadRecordMac) {
  for (const TVxSSLProtocol protocol : {spTls12}) {
    const Keys keys(protocol, caRSA_AES_128_GCM_SHA256);
    TBytes record;
    keys.New(protocol)->Protect({TVxContentType::ctApplicationData, TBytes(30, 9)}, record);
    for (size_t i = kRecordHeaderSize; i < record.size(); ++i) {
      TBytes damaged = record;
      damaged[i] ^= 0x80;
      const auto reader = keys.New(protocol);
      EXPECT_EQ(AlertOf(*reader, damaged), TVxAlertDescription::adBadRecordMac) << i;
    }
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
