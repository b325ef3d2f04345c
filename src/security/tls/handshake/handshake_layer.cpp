/*
 * Does the part of the handshake that client and server share. Records are joined into messages,
 * and Dispatch checks each against the expected types, adds it to the transcript during a
 * handshake and hands it to the derived class. The transcript feeds the key derivation, the
 * signatures and the Finished values, so the point at which a method is called decides what its
 * result covers. Keys come from master_keys_ below TLS 1.3 and from tls13_keys_ otherwise, and
 * InstallKeys passes them to the record layer. During a renegotiation the old session is kept
 * aside until the new one is complete.
 */
#include "security/tls/handshake/handshake_layer.h"

#include "runtime/utility.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/keys/certificate_chain.h"
#include "security/tls/verify/certificate_chain.h"

namespace tazmir {
namespace {

using enum TVxAlertDescription;
using enum TVxErrorCode;
using enum TVxHandshakeType;
using enum TVxKeyUpdateRequest;
using enum TVxSSLConnectionEnd;

constexpr std::array<uint8_t, 1> kChangeCipherSpec = {1};
constexpr TVxHandshakeTypes kHellos = {htClientHello, htServerHello};

// In TLS 1.3, what follows these is under other keys.
constexpr TVxHandshakeTypes kBeforeKeyChange = kHellos | TVxHandshakeTypes{htFinished, htKeyUpdate};

// The first message of `bytes`; empty unless it is all there. Its length is judged as soon as its
// header is in, so that no more of a message too long is held.
ByteView FirstMessage(ByteView bytes) {
  // The header is one byte of type and three of length. A body of 100 bytes needs 104 in all; with
  // 103 the result is empty and the caller waits for another record.
  if (bytes.size() < kHandshakeHeaderSize) return {};
  const size_t body_size = TMessageReader(bytes.subspan(1)).ReadInt24();
  if (body_size > kMaxReceivedHandshakeBodySize) RaiseIllegalParameter(seInvalidMessage);
  const size_t size = kHandshakeHeaderSize + body_size;
  return bytes.first(size <= bytes.size() ? size : 0);
}

// Applies whether or not the certificate chain gets verified, as ProcessCertificate calls it
// first.
void CheckPeerKey(const TVxKey& key) {
  using enum TVxKeyKind;
  const bool is_rsa = key.GetKind() == kRsa || key.GetKind() == kRsaPss;
  if (is_rsa && key.GetBitCount() < TVxCertificateChain::kMinRsaBits)
    RaiseAlert(adInsufficientSecurity, seErrorPublicKeyLength);
  if (!is_rsa && key.GetKind() != kEcdsa && key.GetKind() != kEd25519) {
    RaiseAlert(adHandshakeFailure, seInvalidPublicKeyAlgorithm);
  }
}

}  // namespace

THandshakeLayer::THandshakeLayer(TVxSSLConnectionEnd end, TRecordLayer& records,
                                 const TVxSecurityOptions& options)
    : end_(end), records_(records), options_(options) {}

// --- Receiving

void THandshakeLayer::ProcessHandshakeRecord(ByteView fragment) {
  if (fragment.empty()) RaiseDecodeError();
  Append(partial_message_, fragment);

  // A view into partial_message_, which must not change until the loop is done, since the
  // dispatched messages point into it. If a record brings one and a half messages, the first is
  // dispatched and the half stays for the next record.
  ByteView rest = partial_message_;
  for (ByteView bytes = FirstMessage(rest); !bytes.empty(); bytes = FirstMessage(rest)) {
    rest = rest.subspan(bytes.size());
    Dispatch({TVxLayersHelper::HandshakeTypeFromByte(bytes[0]), bytes}, rest.empty());
  }
  partial_message_.erase(partial_message_.begin(), partial_message_.end() - rest.size());
}

void THandshakeLayer::Dispatch(const TReceivedMessage& message, bool ends_record) {
  // A server may ask for a handshake without knowing that one has begun.
  if (message.type == htHelloRequest && end_ == ceClient && handshaking_ && !IsTls13()) {
    // Ignored apart from its empty body: it enters no transcript and leaves expected_ as it was.
    return message.Body().ExpectEnd();
  }
  // Clears the expectation before the message is handled. A handler has to call Expect for
  // whatever may come next, or the next message is refused.
  if (!std::exchange(expected_, {}).Contains(message.type)) RaiseUnexpectedMessage();

  // A hello tells the version only when it has been processed.
  const auto check_boundary = [&] {
    if (IsTls13() && kBeforeKeyChange.Contains(message.type) && !ends_record)
      RaiseUnexpectedMessage();
  };
  // The first check stops a Finished or KeyUpdate before it takes effect. The second catches a
  // hello that has just settled on TLS 1.3.
  check_boundary();
  // Added before processing, so handlers see a transcript that includes the message. Those that
  // need it without use TranscriptBefore.
  if (handshaking_) Append(transcript_, message.bytes);
  last_received_ = message.type;
  ProcessMessage(message);
  check_boundary();
}

void THandshakeLayer::ProcessChangeCipherSpec(ByteView fragment) {
  if (!std::ranges::equal(fragment, kChangeCipherSpec)) RaiseDecodeError();
  // Keys must not change in the middle of a message.
  if (!partial_message_.empty()) RaiseUnexpectedMessage();

  // TLS 1.3 has it only to look like TLS 1.2 to middleboxes.
  if (IsTls13()) {
    // Dropped without a change to keys or expectations.
    if (!kHellos.Contains(last_received_)) RaiseUnexpectedMessage();
    return;
  }
  if (!expected_.Contains(htChangeCipherSpec)) RaiseUnexpectedMessage();
  // Lets the derived class prepare the keys first, as the client does when the server resumes its
  // session. InstallKeys fails without master_keys_.
  BeforeChangeCipherSpec();
  InstallKeys(PeerOf(end_));
  Expect({htFinished});
}

bool THandshakeLayer::AcceptsApplicationData() const {
  // In TLS 1.3 no other record may come between the parts of a handshake message.
  if (!established_ || (IsTls13() && !partial_message_.empty())) return false;

  // The server goes on sending until it has seen the hello of a renegotiation.
  return !handshaking_ || expected_.Contains(htServerHello);
}

// --- The course of a handshake

const TVxSSLSessionInfo& THandshakeLayer::Session() const {
  // The old session remains the valid one until CompleteHandshake drops it.
  return previous_session_ ? *previous_session_ : session_;
}

// With no type expected and the key objects gone, the handshake cannot go on. In a renegotiation
// both the old and the new session lose their resumability.
void THandshakeLayer::AbandonSession() {
  Expect({});
  session_.SetResumable(false);
  if (previous_session_) previous_session_->SetResumable(false);
  master_keys_.reset();
  tls13_keys_.reset();
}

// TLS 1.3 has KeyUpdate for this. Earlier versions need a new handshake, which is allowed only
// with secure renegotiation.
bool THandshakeLayer::CanRekey() const {
  return !handshaking_ && (IsTls13() || secure_renegotiation_);
}

void THandshakeLayer::StartRekey() {
  TAZMIR_CHECK(CanRekey());
  // Stays set until the peer's KeyUpdate arrives or the new handshake completes.
  rekey_pending_ = true;
  if (IsTls13()) {
    SendKeyUpdate(kurUpdateRequested);
  } else {
    Renegotiate();
  }
}

void THandshakeLayer::BeginRenegotiation() {
  previous_session_ = std::exchange(session_, {});
  handshaking_ = true;
  transcript_.clear();
}

// Must follow BeginRenegotiation, as it dereferences the session put aside there.
void THandshakeLayer::CancelRenegotiation() {
  session_ = *std::exchange(previous_session_, std::nullopt);
  handshaking_ = false;
}

void THandshakeLayer::CompleteHandshake() {
  // Without a master secret there is nothing to resume from.
  session_.IsResumable = !session_.MasterSecret.empty();
  previous_session_.reset();
  // The record layer already has its ciphers, so these are no longer needed. tls13_keys_ stays,
  // because a later KeyUpdate derives from it.
  master_keys_.reset();
  handshaking_ = rekey_pending_ = false;
  established_ = true;
}

// After a HelloRetryRequest, TLS 1.3 counts the first hello as a message that holds just its hash.
// With a SHA-256 suite, a first hello of 200 bytes shrinks to 4 + 32 = 36, and what follows it is
// kept. The session's suite must be set by then, since it determines the hash.
void THandshakeLayer::ReplaceTranscriptWithHash(size_t size) {
  const ByteView transcript = transcript_;
  THandshakeMessage replacement(htMessageHash);
  replacement.WriteBuf(
      TTls13KeySchedule(session_.CipherAlgorithm).TranscriptHash(transcript.first(size)));
  // Built apart from transcript_, which the view still refers to.
  TBytes replaced = ToBytes(replacement.Complete());
  Append(replaced, transcript.subspan(size));
  transcript_ = std::move(replaced);
}

// Valid only while the message is the last one in the transcript, so before the handler sends
// anything. With 900 bytes and a message of 36, the result is the first 864.
ByteView THandshakeLayer::TranscriptBefore(const TReceivedMessage& message) const {
  return CheckedSubspan(ByteView(transcript_), 0, transcript_.size() - message.bytes.size());
}

void THandshakeLayer::ApplyRecordLimits() {
  // The record size limit takes precedence over the older maximum fragment length. With neither,
  // the default length is set again.
  if (const auto* limit = peer_extensions_.Find<TTLSRecordSizeLimitExtension>()) {
    return records_.SetPeerRecordSizeLimit(limit->RecordSizeLimit());
  }
  const auto* length = peer_extensions_.Find<TTLSMaxFragmentLengthExtension>();
  records_.SetMaxFragmentLength(length ? length->GetLength() : kMaxFragmentLength);
}

// --- Keys

void THandshakeLayer::ComputeMasterSecret(ByteView pre_master_secret) {
  master_keys_.emplace(Protocol(), session_.CipherAlgorithm, randoms_);
  // The extended secret covers the transcript as it is now, so it must be computed when the
  // ClientKeyExchange is in and nothing later is.
  if (session_.ExtendedMasterSecret) {
    master_keys_->ComputeExtendedMasterSecret(pre_master_secret, transcript_);
  } else {
    master_keys_->ComputeMasterSecret(pre_master_secret);
  }
}

// The secret is the old one, but the randoms are those of this handshake, so the traffic keys
// differ from those of the earlier connection.
void THandshakeLayer::ResumeMasterSecret() {
  master_keys_.emplace(Protocol(), session_.CipherAlgorithm, randoms_);
  master_keys_->SetMasterSecret(session_.MasterSecret);
}

// The transcript has to end with the ServerHello here, as both sides derive the secrets from it up
// to that point.
void THandshakeLayer::EnterHandshakePhase(ByteView shared_secret) {
  tls13_keys_.value().ComputeHandshakeSecrets(shared_secret, transcript_);
  InstallKeys(ceClient);
  InstallKeys(ceServer);
}

// Called for the server first, when the transcript ends with its Finished, since that derives the
// application secrets. The client's turn comes after its own Finished, which the resumption secret
// also covers.
void THandshakeLayer::EnterApplicationPhase(TVxSSLConnectionEnd sender) {
  if (sender == ceServer) {
    tls13_keys_.value().ComputeApplicationSecrets(transcript_);
  } else {
    session_.MasterSecret = tls13_keys_.value().ComputeResumptionMasterSecret(transcript_);
  }
  tls13_keys_->EnterApplicationPhase(sender);
  InstallKeys(sender);
}

void THandshakeLayer::InstallKeys(TVxSSLConnectionEnd sender) {
  TCipherSuite::Direction keys = IsTls13() ? tls13_keys_.value().TrafficKeys(sender)
                                           : master_keys_.value().TrafficKeys(sender);
  // Keys of this end's own direction encrypt, those of the peer decrypt.
  if (sender == end_) {
    records_.SetWriteCipher(std::move(keys));
  } else {
    records_.SetReadCipher(std::move(keys));
  }
}

// --- Sending

void THandshakeLayer::Send(THandshakeMessage message) {
  const TVxHandshakeType type = message.HandshakeType();
  const ByteView bytes = message.Complete();
  // These stand outside the transcript. Below TLS 1.3 a NewSessionTicket belongs to the handshake
  // and is covered by the server's Finished, so there it counts.
  const bool is_aside =
      type == htHelloRequest || type == htKeyUpdate || (type == htNewSessionTicket && IsTls13());
  if (!is_aside) Append(transcript_, bytes);
  records_.SplitAndSend(TVxContentType::ctHandshake, bytes);
}

void THandshakeLayer::SendChangeCipherSpec() {
  records_.SplitAndSend(TVxContentType::ctChangeCipherSpec, kChangeCipherSpec);
}

// --- Certificate and CertificateVerify

bool THandshakeLayer::ProcessCertificate(const TReceivedMessage& message) {
  const auto received = TCertificateMessage::Read(message.Body(), Protocol());
  // The context is for requests made after the handshake and has to be empty within it.
  if (!received.request_context.empty()) RaiseDecodeError();
  // Leaves it to the caller to decide whether a peer without a certificate is acceptable.
  if (received.certificates.empty()) return false;

  CheckPeerKey(received.certificates.front()->GetKey());
  const bool is_wanted = !options_.OnNeedVerifyCertificate || options_.OnNeedVerifyCertificate();
  if (is_wanted && !options_.TrustRemoteCertificate) VerifyPeerChain(received.certificates);
  // Stored only after the checks above, since ProcessCertificateVerify takes the key from here.
  session_.PeerCertificate = received.certificates.front();
  return true;
}

void THandshakeLayer::VerifyPeerChain(const TVxCertificateArray& certificates) {
  // Problems that the options forgive are subtracted, and what remains decides whether there is an
  // alert.
  const TVxCertificateStatusSet status =
      TVxTLSCertificateChain::VerifyChain(certificates, options_) -
      TVxTLSCertificateChain::Forgiven(options_);
  if (const auto error = TVxTLSCertificateChain::ErrorOf(status))
    RaiseAlert(adBadCertificate, *error);
}

// TLS 1.3 signs a hash bound to the role of the signer, and TLS 1.2 the whole transcript, whose
// hash depends on the signature scheme. Older versions sign a digest from master_keys_, so there
// the master secret has to be computed beforehand.
TSignedContent THandshakeLayer::TranscriptToSign(TVxSSLConnectionEnd signer, ByteView transcript,
                                                 const TVxSSLSignatureSchemes* acceptable) const {
  TSignedContent content{Protocol(), signer, acceptable};
  if (IsTls13()) {
    content.data = CertificateVerifyContent(signer, tls13_keys_.value().TranscriptHash(transcript));
  } else if (Protocol() == TVxSSLProtocol::spTls12) {
    content.data = ToBytes(transcript);
  } else {
    content.data = ToBytes(master_keys_.value().TranscriptHash(transcript));
  }
  return content;
}

void THandshakeLayer::SendCertificateVerify(const TVxKey& key,
                                            const TVxSSLSignatureSchemes* acceptable) {
  THandshakeMessage message(htCertificateVerify);
  // Signed before Send adds the message, because a signature cannot cover itself.
  TranscriptToSign(end_, transcript_, acceptable).Sign(key, message);
  Send(std::move(message));
}

void THandshakeLayer::ProcessCertificateVerify(const TReceivedMessage& message,
                                               const TVxSSLSignatureSchemes* acceptable) {
  TAZMIR_CHECK(session_.PeerCertificate);
  TMessageReader body = message.Body();
  TranscriptToSign(PeerOf(end_), TranscriptBefore(message), acceptable)
      .Verify(session_.PeerCertificate->GetKey(), body);
}

// --- Finished and KeyUpdate

TDigest THandshakeLayer::NextFinished(TVxSSLConnectionEnd sender, ByteView transcript) {
  if (IsTls13()) return tls13_keys_.value().Finished(sender, transcript);

  // Below TLS 1.3 the value is also kept, as the renegotiation extension has to repeat it in a
  // following handshake.
  const TDigest value = master_keys_.value().Finished(sender, transcript);
  (sender == ceClient ? finished_values_.ClientVerifyData : finished_values_.ServerVerifyData) =
      ToBytes(value);
  return value;
}

void THandshakeLayer::SendFinished() {
  if (!IsTls13()) {
    // This record still goes out under the old keys, and Finished is the first message under the
    // new ones. In TLS 1.3 the keys were installed on entering the phase.
    SendChangeCipherSpec();
    InstallKeys(end_);
  }
  THandshakeMessage message(htFinished);
  message.WriteBuf(NextFinished(end_, transcript_));
  Send(std::move(message));
}

void THandshakeLayer::VerifyFinished(const TReceivedMessage& message) {
  // The message is already in the transcript, but the sender computed its value without it.
  const TDigest expected = NextFinished(PeerOf(end_), TranscriptBefore(message));
  const ByteView received = message.Body().ReadRest();
  if (received.size() != expected.size()) RaiseDecodeError();
  // Takes the same time wherever the first difference lies, so timing does not tell how much of a
  // guess was right.
  if (ConstantTimeCompare(received, expected) != 0)
    RaiseAlert(adDecryptError, seHashVerificationNotCorrespond);
}

void THandshakeLayer::SendKeyUpdate(TVxKeyUpdateRequest request) {
  THandshakeMessage message(htKeyUpdate);
  message.WriteInt8(ToUnderlying(request));
  // The message itself must go out under the old keys, as the peer changes its own only after
  // reading it.
  Send(std::move(message));
  tls13_keys_.value().UpdateTrafficSecret(end_);
  InstallKeys(end_);
}

void THandshakeLayer::ProcessKeyUpdate(const TReceivedMessage& message) {
  TMessageReader body = message.Body();
  const auto request = TVxKeyUpdateRequest(body.ReadInt8());
  body.ExpectEnd();
  // The cast above accepts any byte. The two defined values are 0 and 1, so a 2 ends here.
  if (request > kurUpdateRequested) RaiseIllegalParameter(seInvalidMessage);

  rekey_pending_ = false;
  tls13_keys_.value().UpdateTrafficSecret(PeerOf(end_));
  InstallKeys(PeerOf(end_));
  // The answer asks for nothing in return, otherwise the two ends would go on updating forever.
  if (request == kurUpdateRequested) SendKeyUpdate(kurUpdateNotRequested);
}

}  // namespace tazmir
