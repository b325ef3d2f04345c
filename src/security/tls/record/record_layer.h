#pragma once

#include <memory>
#include <optional>

#include "security/tls/record/protector.h"
#include "security/tls/wire/alert.h"

namespace tazmir {

// Turns content into records and back, under the keys that the handshake has installed. It knows
// nothing of what the content means. Not thread-safe.
class TRecordLayer {
 public:
  explicit TRecordLayer(TVxSSLProtocol protocol) : protocol_(protocol) {}

  // Until a version is negotiated, the lowest that is enabled.
  [[nodiscard]] TVxSSLProtocol Protocol() const { return protocol_; }
  void SetProtocol(TVxSSLProtocol protocol) { protocol_ = protocol; }

  void SetWriteCipher(TCipherSuite::Direction keys);
  void SetReadCipher(TCipherSuite::Direction keys);

  // How many records the present keys have served.
  [[nodiscard]] uint64_t WriteSequence() const { return writer_ ? writer_->Sequence() : 0; }
  [[nodiscard]] uint64_t ReadSequence() const { return reader_ ? reader_->Sequence() : 0; }

  // An agreed max_fragment_length binds both directions, and the peer's record_size_limit only what
  // is sent to it. Each replaces the limits before it.
  void SetMaxFragmentLength(size_t length) { send_limit_ = receive_limit_ = length; }
  void SetPeerRecordSizeLimit(size_t limit);

  // Until the next encrypted record. A client of TLS 1.3 may give up before it has its write keys.
  void AllowPlainAlerts() { plain_alerts_allowed_ = true; }

  // Queues as many records as `data` takes, and one even for none.
  void SplitAndSend(TVxContentType type, ByteView data);
  void SendAlert(TVxAlertLevel level, TVxAlertDescription alert);

  // Swaps what is queued into `output`, whose memory serves for the next records.
  [[nodiscard]] bool HasOutput() const { return !output_.empty(); }
  void TakeOutput(TBytes& output);

  // Consumes the next record of `input`, if it is all there. Raises EVxAlertError.
  [[nodiscard]] std::optional<TRecord> ReadRecord(TRecordMessage& input);

 private:
  [[nodiscard]] size_t MaxExpansion() const;
  [[nodiscard]] bool IsAlwaysPlain(TVxContentType type) const;

  TVxSSLProtocol protocol_;
  std::unique_ptr<TRecordProtector> writer_;
  std::unique_ptr<TRecordProtector> reader_;
  size_t send_limit_ = kMaxFragmentLength;
  size_t receive_limit_ = kMaxFragmentLength;
  bool plain_alerts_allowed_ = false;
  TBytes output_;
};

}  // namespace tazmir
