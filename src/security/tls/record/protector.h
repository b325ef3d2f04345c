#pragma once

#include <memory>

#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/record/record.h"

namespace tazmir {

// The keys and the sequence number of one direction. Nothing is allocated for a record.
class TRecordProtector {
 public:
  // For a stream cipher, CBC or an AEAD, as the keys have it.
  [[nodiscard]] static std::unique_ptr<TRecordProtector> Create(TVxSSLProtocol protocol,
                                                                TCipherSuite::Direction keys);

  virtual ~TRecordProtector() = default;

  // Appends one whole record to `output`.
  virtual void Protect(TRecord plain, TBytes& output) = 0;

  // Decrypts a whole record in place. Raises bad_record_mac for one that is not authentic.
  [[nodiscard]] virtual TRecord Unprotect(ByteSpan record) = 0;

  // How many records the keys have served.
  [[nodiscard]] uint64_t Sequence() const { return sequence_; }

 protected:
  TRecordProtector(TVxSSLProtocol protocol, TCipherSuite::Direction keys)
      : protocol_(protocol), keys_(std::move(keys)) {}

  [[nodiscard]] TRecordHeader Header(TVxContentType type, size_t length) const {
    return {type, TVxSSLVersionHelper::VersionFromProtocol(protocol_), length};
  }

  // Appends a record that is `before` zeros, the fragment and `after` zeros, and returns its body.
  ByteSpan Lay(TRecord plain, size_t before, size_t after, TBytes& output) const;

  // Below TLS 1.3, what is authenticated ahead of the fragment: the sequence number and the header.
  static constexpr size_t kPseudoHeaderSize = sizeof(uint64_t) + kRecordHeaderSize;
  [[nodiscard]] std::array<uint8_t, kPseudoHeaderSize> PseudoHeader(TRecordHeader header) const;

  [[noreturn]] static void RaiseBadLength();
  [[noreturn]] static void RaiseCorrupt();

  const TVxSSLProtocol protocol_;
  TCipherSuite::Direction keys_;
  uint64_t sequence_ = 0;
};

}  // namespace tazmir
