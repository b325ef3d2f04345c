#pragma once

#include <memory>

#include "security/tls/handshake/handshake_layer.h"

namespace tazmir {

// One end of TLS without a transport: bytes go in, and bytes come out.
//
// A peer that sends 5 warning alerts, or 32 records that are empty or change_cipher_spec, in a row
// with no handshake message or data between is refused with unexpected_message, so that it cannot
// keep the engine busy for ever.
//
// An operation that the peer or an event makes fail queues its alert, if it has one, and raises.
// The session can then not be resumed, and the engine neither takes nor sends anything more. Not
// thread-safe.
class TProtocolEngine {
 public:
  // After so many records in one direction, the keys are renewed.
  static constexpr uint64_t kRekeyThreshold = 1 << 24;

  struct TResult {
    TVxSSLStatus status;
    ByteView data;  // For the application. It lies in the input's buffer.
  };

  // By default the handshake is that of the options' end. Raises for options that cannot work.
  explicit TProtocolEngine(TVxSecurityOptions options,
                           const THandshakeLayerClass& layer_class = nullptr,
                           uint64_t rekey_threshold = kRekeyThreshold);
  TProtocolEngine(const TProtocolEngine&) = delete;
  TProtocolEngine& operator=(const TProtocolEngine&) = delete;

  [[nodiscard]] const TVxSecurityOptions& Options() const { return options_; }
  [[nodiscard]] const THandshakeLayer& Handshake() const { return *handshake_; }

  void StartHandshake();

  // Takes the next record out of `input`, if it is all there.
  TResult ProcessRecord(TRecordMessage& input);

  // These three refuse with seInvalidOperation during a handshake, which is no failure of the
  // connection. Nor is seRenegotiationDenied from Renegotiate.
  void Send(ByteView data);
  void Renegotiate();
  void Shutdown();

  // Swaps the records for the peer into `output`.
  [[nodiscard]] bool HasOutput() const { return records_.HasOutput(); }
  void TakeOutput(TBytes& output) { records_.TakeOutput(output); }

 private:
  template <class Step>
  auto Guarded(const Step& step);

  TResult Dispatch(const TRecord& record);
  TVxSSLStatus ProcessAlert(ByteView fragment);
  void RenewWornKeys();
  void CheckIdle() const;

  const TVxSecurityOptions options_;
  const uint64_t rekey_threshold_;
  TRecordLayer records_;
  std::unique_ptr<THandshakeLayer> handshake_;
  TVxHandshakeType shutdown_state_ = TVxHandshakeType::htNothing;
  int warnings_in_a_row_ = 0;
  int empty_records_in_a_row_ = 0;
  bool has_failed_ = false;
};

}  // namespace tazmir
