#pragma once

#include <memory>
#include <optional>

#include "security/tls/keys/key_schedule.h"
#include "security/tls/keys/signatures.h"
#include "security/tls/record/record_layer.h"
#include "security/tls/security_options.h"
#include "security/tls/wire/handshake_messages.h"

namespace tazmir {

// What the client's and the server's handshake share: putting messages together, the transcript,
// the keys, and the messages that both ends send. One object serves a connection through all its
// handshakes.
//
// A message is accepted only if the handler of the one before has called Expect with its type. A
// handler that does not call it accepts nothing more.
//
// After any failure the object is spent. Not thread-safe.
class THandshakeLayer {
 public:
  THandshakeLayer(const THandshakeLayer&) = delete;
  THandshakeLayer& operator=(const THandshakeLayer&) = delete;
  virtual ~THandshakeLayer() = default;

  virtual void StartHandshake() = 0;

  // A message may span records. One that announces a body longer than
  // kMaxReceivedHandshakeBodySize is refused with illegal_parameter as soon as its header is in.
  void ProcessHandshakeRecord(ByteView fragment);
  void ProcessChangeCipherSpec(ByteView fragment);
  virtual void ProcessNoRenegotiation() = 0;

  // Whether a Finished of the peer has ever been verified, and whether one is due.
  [[nodiscard]] bool IsEstablished() const { return established_; }
  [[nodiscard]] bool IsHandshaking() const { return handshaking_; }
  [[nodiscard]] bool AcceptsApplicationData() const;

  // A key update in TLS 1.3. Below, a renegotiation, which both ends must have agreed to do safely.
  [[nodiscard]] bool CanRekey() const;
  [[nodiscard]] bool IsRekeyPending() const { return rekey_pending_; }
  void StartRekey();

  // During a renegotiation, still the session before it.
  [[nodiscard]] const TVxSSLSessionInfo& Session() const;
  void AbandonSession();

  [[nodiscard]] const TTLSHelloExtensions& PeerExtensions() const { return peer_extensions_; }

 protected:
  // It views the layer's buffer while it is being handled.
  struct TReceivedMessage {
    TVxHandshakeType type;
    ByteView bytes;

    [[nodiscard]] TMessageReader Body() const {
      return TMessageReader(bytes.subspan(kHandshakeHeaderSize));
    }
  };

  // Both must outlive this object.
  THandshakeLayer(TVxSSLConnectionEnd end, TRecordLayer& records,
                  const TVxSecurityOptions& options);

  // During a handshake, `message` is in the transcript already.
  virtual void ProcessMessage(const TReceivedMessage& message) = 0;
  virtual void BeforeChangeCipherSpec() {}
  virtual void Renegotiate() = 0;

  void Expect(TVxHandshakeTypes types) { expected_ = types; }
  [[nodiscard]] TVxSSLProtocol Protocol() const { return records_.Protocol(); }
  [[nodiscard]] bool IsTls13() const { return Protocol() == TVxSSLProtocol::spTls13; }

  // --- The course of a handshake

  void BeginRenegotiation();
  void CancelRenegotiation();
  void CompleteHandshake();

  // After a HelloRetryRequest, the first `size` bytes stand in the transcript as their hash.
  void ReplaceTranscriptWithHash(size_t size);
  [[nodiscard]] ByteView TranscriptBefore(const TReceivedMessage& message) const;

  // From the peer's extensions, once they are agreed on.
  void ApplyRecordLimits();

  // --- Keys

  void ComputeMasterSecret(ByteView pre_master_secret);
  void ResumeMasterSecret();

  // TLS 1.3. Both install the keys in the record layer.
  void EnterHandshakePhase(ByteView shared_secret);
  void EnterApplicationPhase(TVxSSLConnectionEnd sender);

  // --- Messages

  // Everything that this end says passes through these two.
  virtual void Send(THandshakeMessage message);
  virtual void SendChangeCipherSpec();

  // The peer's leaf goes into the session. Tells whether there was one.
  bool ProcessCertificate(const TReceivedMessage& message);

  void SendCertificateVerify(const TVxKey& key, const TVxSSLSignatureSchemes* acceptable);
  void ProcessCertificateVerify(const TReceivedMessage& message,
                                const TVxSSLSignatureSchemes* acceptable);

  // Below TLS 1.3, sending starts with the change_cipher_spec.
  void SendFinished();
  void VerifyFinished(const TReceivedMessage& message);

  void ProcessKeyUpdate(const TReceivedMessage& message);

  const TVxSSLConnectionEnd end_;
  TRecordLayer& records_;
  const TVxSecurityOptions& options_;

  TVxSSLSessionInfo session_;  // That is being negotiated, or was last.
  THelloRandoms randoms_;
  TBytes transcript_;
  TTLSHelloExtensions peer_extensions_;
  std::optional<TMasterKeySchedule> master_keys_;
  std::optional<TTls13KeySchedule> tls13_keys_;

  bool secure_renegotiation_ = false;
  TTLSRenegotiationIndicationExtension finished_values_;

 private:
  void Dispatch(const TReceivedMessage& message, bool ends_record);
  void VerifyPeerChain(const TVxCertificateArray& certificates);
  void InstallKeys(TVxSSLConnectionEnd sender);
  void SendKeyUpdate(TVxKeyUpdateRequest request);
  [[nodiscard]] TDigest NextFinished(TVxSSLConnectionEnd sender, ByteView transcript);
  [[nodiscard]] TSignedContent TranscriptToSign(TVxSSLConnectionEnd signer, ByteView transcript,
                                                const TVxSSLSignatureSchemes* acceptable) const;

  TVxHandshakeTypes expected_;
  TVxHandshakeType last_received_ = TVxHandshakeType::htNothing;
  TBytes partial_message_;
  bool handshaking_ = true;
  bool established_ = false;
  bool rekey_pending_ = false;
  std::optional<TVxSSLSessionInfo> previous_session_;
};

// A handshake class as a value, such as NewHandshakeLayer<TClientHandshakeLayer>.
using THandshakeLayerClass =
    std::function<std::unique_ptr<THandshakeLayer>(TRecordLayer&, const TVxSecurityOptions&)>;

template <class Layer>
[[nodiscard]] std::unique_ptr<THandshakeLayer> NewHandshakeLayer(
    TRecordLayer& records, const TVxSecurityOptions& options) {
  return std::make_unique<Layer>(records, options);
}

}  // namespace tazmir
