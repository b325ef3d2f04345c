/*
 * Runs the client's side of a handshake, from SSL 3.0 to TLS 1.3. StartHandshake and Renegotiate
 * create progress_, which holds the offer and whatever is needed only until the Finished messages.
 * ProcessMessage hands each message to a handler, which checks it, fills session_ and names the
 * next allowed types through Expect, so these calls are what enforces the order.
 * ProcessServerHello parts the two paths: TLS 1.3 goes by EncryptedExtensions, the older versions
 * by ServerHelloDone or a resumption. They meet again in ProcessFinished, which drops progress_.
 */
#include "security/tls/handshake/client_handshake.h"

#include "runtime/utility.h"
#include "security/tls/wire/named_groups.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {
namespace {

using enum TVxAlertDescription;
using enum TVxErrorCode;
using enum TVxHandshakeType;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;

constexpr size_t kMaxTicketCount = 8;

// The parameters of a ServerKeyExchange, as views of it.
struct TServerShare {
  std::optional<TVxKExNamedGroupType> curve;
  ByteView prime;
  ByteView generator;
  ByteView public_value;

  static TServerShare Read(TMessageReader& body, bool is_on_curve) {
    if (!is_on_curve) return {std::nullopt, body.ReadBuf16(), body.ReadBuf16(), body.ReadBuf16()};

    if (TVxECurveDomainType(body.ReadInt8()) != TVxECurveDomainType::ecdtNamedCurve) {
      throw EVxError(seECurveDomainTypeNotSupported);
    }
    return {
        NamedGroupOf(TCipherSuites::NamedGroupByCode(body.ReadInt16())), {}, {}, body.ReadBuf8()};
  }

  TKeyExchange Answer(const TClientOffer& offer, int min_prime_bits) const {
    if (curve) {
      if (!offer.OffersGroup(*curve)) RaiseIllegalParameter(seIllegalKeyShareParameters);
      return TKeyExchange(*curve);
    }
    const TBigInteger modulus = TBigInteger::CreateFromBytes(prime);
    // With a minimum of 2048, a 1024-bit prime is refused before any key is made from it.
    if (std::cmp_less(modulus.BitCount(), min_prime_bits))
      throw EVxError(seErrorDiffieHelmanKeyLength);
    return {modulus, TBigInteger::CreateFromBytes(generator)};
  }
};

}  // namespace

void TClientHandshakeLayer::StartHandshake() {
  progress_ = std::make_unique<TProgress>(TProgress{TClientOffer(options_)});
  SendClientHello();
}

void TClientHandshakeLayer::SendClientHello() {
  randoms_.client = progress_->offer.Hello().random;
  // After a retry the transcript already holds the hash of the first hello and the retry request,
  // which the binder of a pre-shared key has to cover.
  Send(progress_->offer.WriteHello(transcript_));
  Expect({htServerHello});
}

void TClientHandshakeLayer::ProcessMessage(const TReceivedMessage& message) {
  switch (message.type) {
    case htHelloRequest:
      return ProcessHelloRequest(message);
    case htServerHello:
      return ProcessServerHello(message);
    case htEncryptedExtensions:
      return ProcessEncryptedExtensions(message);
    case htCertificate:
      return ProcessServerCertificate(message);
    case htServerKeyExchange:
      return ProcessServerKeyExchange(message);
    case htCertificateRequest:
      return ProcessCertificateRequest(message);
    case htServerHelloDone:
      return ProcessServerHelloDone(message);
    case htCertificateVerify:
      ProcessCertificateVerify(message, progress_->offer.SignatureSchemes());
      return Expect({htFinished});
    case htNewSessionTicket:
      return ProcessNewSessionTicket(message);
    case htFinished:
      return ProcessFinished(message);
    case htKeyUpdate:
      ProcessKeyUpdate(message);
      return ExpectWhatFollowsHandshake();
    default:
      RaiseUnexpectedMessage();
  }
}

// --- Every version

void TClientHandshakeLayer::ProcessServerHello(const TReceivedMessage& message) {
  const auto hello = TServerHello::Read(message.Body());
  if (hello.IsRetryRequest() && progress_->was_retried) RaiseUnexpectedMessage();
  const TVxSSLProtocol protocol = progress_->offer.CheckAnswer(hello);
  if (progress_->was_retried) {
    if (protocol != spTls13) RaiseAlert(adProtocolVersion, seNotAgreeOnProtocol);
    // session_ still holds the suite that the retry request named, and the final ServerHello must
    // keep to it.
    if (hello.suite != session_.CipherAlgorithm) RaiseIllegalParameter(seVerifyEncAlgFailed);
  }

  progress_->has_answer = true;
  records_.SetProtocol(protocol);
  randoms_.server = hello.random;
  peer_extensions_ = hello.extensions;
  session_.Protocol = protocol;
  session_.CipherAlgorithm = hello.suite;
  session_.SessionID = hello.session_id;
  session_.HostName = options_.CertificateHostName.value_or("");
  session_.DisableInsertEmptyFragment = options_.DisableInsertEmptyFragment;

  if (!IsTls13()) return BeginBelowTls13(hello);
  // Sent once, for middleboxes. With a retry it precedes the second hello, and the ServerHello
  // after that finds was_retried set.
  if (!progress_->was_retried) SendChangeCipherSpec();
  if (hello.IsRetryRequest()) return ProcessHelloRetryRequest(hello, message);
  BeginTls13(hello);
}

void TClientHandshakeLayer::ProcessServerCertificate(const TReceivedMessage& message) {
  // A certificate means that the server did not resume, so a later ticket must not make
  // ResumeIfOffered take up the old session.
  progress_->offer.WithdrawSession();
  if (!ProcessCertificate(message)) RaiseAlert(adDecodeError, sePeerCertificateNotReceived);
  if (!KeyFitsSuite(session_.PeerCertificate->GetKey(), session_.CipherAlgorithm, Protocol())) {
    RaiseAlert(adUnsupportedCertificate, seInvalidPublicKeyAlgorithm);
  }

  if (IsTls13()) return Expect({htCertificateVerify});
  if (FamilyOf(session_.CipherAlgorithm) != TSuiteFamily::kRsa)
    return Expect({htServerKeyExchange});
  Expect({htServerKeyExchange, htCertificateRequest,
          htServerHelloDone});  // The first has its own error.
}

void TClientHandshakeLayer::ProcessCertificateRequest(const TReceivedMessage& message) {
  auto request = TCertificateRequest::Read(message.Body(), Protocol());
  if (IsHandshaking()) {
    progress_->certificate_request = std::move(request);
    return Expect({IsTls13() ? htCertificate : htServerHelloDone});
  }

  // Each later request continues the transcript from where the handshake left it.
  const size_t handshake_size = transcript_.size();
  Append(transcript_, message.bytes);
  SendClientFlight13(request);
  // To a transcript of 5000 bytes, the request and the answer are added on top and then cut off,
  // so a second request again starts at 5000.
  transcript_.resize(handshake_size);
  ExpectWhatFollowsHandshake();
}

TVxCertificatePtr TClientHandshakeLayer::SendCertificate(const TCertificateRequest& request) {
  TCertificateMessage answer{request.context};
  if (request.takes_signing_keys && options_.OnCertificateRequest) {
    answer.certificates = options_.OnCertificateRequest(request.authorities);
  }
  Send(answer.Write(Protocol()));
  // Null tells the caller to send no CertificateVerify, as there is no key to prove. The empty
  // list itself has been sent, since a request must be answered.
  return answer.certificates.empty() ? nullptr : answer.certificates.front();
}

void TClientHandshakeLayer::ProcessNewSessionTicket(const TReceivedMessage& message) {
  TVxNewSessionTicket ticket = ReadNewSessionTicket(message.Body(), Protocol());
  TVxNewSessionTicketList& tickets = session_.Tickets;
  if (IsTls13()) {
    ExpectWhatFollowsHandshake();
  } else {
    if (!peer_extensions_.Find<TTLSSessionTicketExtension>()) throw EVxError(seSessionTicketDenied);
    // A ticket that comes with the session still on offer shows that the server resumes. This call
    // copies the old tickets into session_, so the clearing has to follow it.
    ResumeIfOffered();
    tickets.clear();
    Expect({htChangeCipherSpec});
  }

  // An empty ticket is a server that has thought better of it.
  if (!ticket.Ticket.empty()) tickets.push_back(std::move(ticket));
  // A ninth ticket pushes out the oldest.
  if (tickets.size() > kMaxTicketCount) tickets.erase(tickets.begin());
}

void TClientHandshakeLayer::ProcessFinished(const TReceivedMessage& message) {
  VerifyFinished(message);
  if (IsTls13()) {
    // The application secrets cover the transcript up to the server's Finished, so they are
    // derived before the client's flight extends it. That flight still needs the handshake keys
    // for sending, so the client's direction switches last.
    EnterApplicationPhase(ceServer);
    SendClientFlight13(progress_->certificate_request);
    EnterApplicationPhase(ceClient);
  } else {
    // On resumption the server finishes first and the client answers here. In a full handshake
    // ProcessServerHelloDone has already sent the client's Finished.
    if (progress_->is_resuming) SendFinished();
    if (!session_.SessionID.empty() || !session_.Tickets.empty()) {
      session_.MasterSecret = master_keys_.value().MasterSecret();
    }
  }
  progress_.reset();
  CompleteHandshake();
  ExpectWhatFollowsHandshake();
}

void TClientHandshakeLayer::ExpectWhatFollowsHandshake() {
  // Each later certificate request is answered over the handshake's transcript, so it is kept in
  // this case and released otherwise.
  if (IsTls13() && options_.ClientHelloExtensions.Find<TTLSPostHandshakeAuthExtension>()) {
    return Expect({htNewSessionTicket, htKeyUpdate, htCertificateRequest});
  }
  transcript_ = TBytes();
  Expect(IsTls13() ? TVxHandshakeTypes{htNewSessionTicket, htKeyUpdate}
                   : TVxHandshakeTypes{htHelloRequest});
}

// --- TLS 1.3

void TClientHandshakeLayer::ProcessHelloRetryRequest(const TServerHello& request,
                                                     const TReceivedMessage& message) {
  progress_->was_retried = true;
  progress_->offer.Retry(request);
  // The retry request is already in the transcript, so only what precedes it, the first hello, is
  // replaced by its hash.
  ReplaceTranscriptWithHash(TranscriptBefore(message).size());
  SendClientHello();
}

void TClientHandshakeLayer::BeginTls13(const TServerHello& hello) {
  const TClientOffer& offer = progress_->offer;

  // Skipping the certificate is sound only with the session's secret in the keys.
  progress_->is_resuming = hello.extensions.Find<TTLSPreSharedKeyExtension>() != nullptr;
  if (progress_->is_resuming) {
    const auto& key = *offer.Hello().extensions.Find<TTLSPreSharedKeyExtension>();
    // A pre-shared key is bound to the hash it was made with. A session from a SHA-256 suite
    // cannot go on under a SHA-384 suite.
    if (key.HashAlgorithm != HandshakeHashOf(hello.suite))
      RaiseIllegalParameter(seVerifyEncAlgFailed);
    tls13_keys_.emplace(hello.suite, offer.Session()->MasterSecret, key.Identities.front().Nonce);
    session_.PeerCertificate = offer.Session()->PeerCertificate;
  } else {
    tls13_keys_.emplace(hello.suite);
  }
  EnterHandshakePhase(offer.SharedSecret(hello));
  Expect({htEncryptedExtensions});
}

void TClientHandshakeLayer::ProcessEncryptedExtensions(const TReceivedMessage& message) {
  try {
    TMessageReader body = message.Body();
    peer_extensions_.Decode(body, ceClient);
    body.ExpectEnd();
  } catch (const EVxError&) {
    RaiseIllegalParameter(seWrongExtensionData);
  }
  progress_->offer.CheckExtensions(peer_extensions_, false);
  ApplyRecordLimits();
  // Without resumption Finished is not allowed yet, or a server could skip proving its identity.
  Expect(progress_->is_resuming ? TVxHandshakeTypes{htFinished}
                                : TVxHandshakeTypes{htCertificateRequest, htCertificate});
}

void TClientHandshakeLayer::SendClientFlight13(const std::optional<TCertificateRequest>& request) {
  if (const TVxCertificatePtr certificate = request ? SendCertificate(*request) : nullptr) {
    SendCertificateVerify(certificate->GetKey(), &request->schemes);
  }
  SendFinished();
}

// --- SSL 3.0 to TLS 1.2

void TClientHandshakeLayer::BeginBelowTls13(const TServerHello& hello) {
  const auto* renegotiation = hello.extensions.Find<TTLSRenegotiationIndicationExtension>();
  if (renegotiation) {
    // The values of the previous handshake tie this one to the same connection. A first handshake
    // may lack the extension, but a renegotiation without it is refused.
    finished_values_.Verify(*renegotiation, ceClient);
    secure_renegotiation_ = true;
  } else if (IsEstablished()) {
    RaiseAlert(adHandshakeFailure, seRenegotiationDenied);
  }
  session_.ExtendedMasterSecret =
      Protocol() != spSsl3 && hello.extensions.Find<TTLSExtendedMasterSecretExtension>();
  ApplyRecordLimits();

  // Whether the server resumes shows in its next message.
  const bool is_anonymous = FamilyOf(hello.suite) == TSuiteFamily::kAnonymous;
  const TVxHandshakeType full = is_anonymous ? htServerKeyExchange : htCertificate;
  // The first type begins a full handshake. A ticket or ChangeCipherSpec instead means that the
  // server has taken up the offered session.
  if (progress_->offer.Session()) return Expect({full, htNewSessionTicket, htChangeCipherSpec});
  Expect({full});
}

void TClientHandshakeLayer::ResumeIfOffered() {
  const TVxSSLSessionInfo* offered = progress_->offer.Session();
  if (!offered) return;
  if (offered->Protocol != Protocol()) RaiseIllegalParameter(seNotAgreeOnProtocol);
  if (offered->CipherAlgorithm != session_.CipherAlgorithm)
    RaiseIllegalParameter(seVerifyEncAlgFailed);
  // The two ways of deriving the master secret must not be mixed, so a resumed session has to keep
  // the one it began with.
  if (offered->ExtendedMasterSecret != session_.ExtendedMasterSecret) {
    throw EVxError::CreateFmtCode(seUnsupportedExtension,
                                  TTLSExtendedMasterSecretExtension().ClassName());
  }

  session_.MasterSecret = offered->MasterSecret;
  session_.PeerCertificate = offered->PeerCertificate;
  session_.Tickets = offered->Tickets;
  ResumeMasterSecret();
  progress_->is_resuming = true;
  // Comes last because offered points to the session being withdrawn. A second call then returns
  // at the top.
  progress_->offer.WithdrawSession();
}

void TClientHandshakeLayer::ProcessServerKeyExchange(const TReceivedMessage& message) {
  progress_->offer.WithdrawSession();
  const TSuiteFamily family = FamilyOf(session_.CipherAlgorithm);
  if (family == TSuiteFamily::kRsa)
    RaiseAlert(adUnexpectedMessage, seErrorServerKeyExchangeNonExportable);

  TMessageReader body = message.Body();
  const auto share = TServerShare::Read(body, IsEcdheSuite(session_.CipherAlgorithm));
  if (family == TSuiteFamily::kAnonymous) {
    body.ExpectEnd();
    Expect({htServerHelloDone});
  } else {
    // The signature covers just the parameters, found as the bytes read so far. In a body of 329
    // bytes, a P-256 share takes 1 + 2 + 1 + 65 = 69, and with 260 left for the signature the
    // count is 329 - 260 = 69.
    const ByteView parameters =
        message.Body().ReadBytes(message.Body().RestCount() - body.RestCount());
    const TSignedContent content{Protocol(), ceServer, progress_->offer.SignatureSchemes(),
                                 KeyExchangeContent(Protocol(), randoms_, parameters)};
    content.Verify(session_.PeerCertificate->GetKey(), body);
    Expect({htCertificateRequest, htServerHelloDone});
  }

  const TKeyExchange exchange = share.Answer(progress_->offer, options_.MinDHEKeyLength);
  progress_->pre_master_secret = exchange.SharedSecret(share.public_value, Protocol());
  progress_->public_value = exchange.PublicValue();
}

void TClientHandshakeLayer::ProcessServerHelloDone(const TReceivedMessage& message) {
  message.Body().ExpectEnd();
  const std::optional<TCertificateRequest>& request = progress_->certificate_request;
  const TVxCertificatePtr certificate = request ? SendCertificate(*request) : nullptr;
  // This also computes the master secret, which Finished needs. CertificateVerify has to follow,
  // since it signs the messages up to and including ClientKeyExchange.
  SendClientKeyExchange();
  if (certificate) SendCertificateVerify(certificate->GetKey(), &request->schemes);
  SendFinished();

  // Up to TLS 1.0 the last cipher block of a record serves as the next IV. The empty record puts a
  // fresh block in front of the application data.
  const bool is_cbc = TCipherSuites::Info(session_.CipherAlgorithm).mode == TCipherMode::cmCBC;
  if (is_cbc && !options_.DisableInsertEmptyFragment)
    records_.SplitAndSend(TVxContentType::ctApplicationData, {});
  Expect({htNewSessionTicket, htChangeCipherSpec});
}

void TClientHandshakeLayer::SendClientKeyExchange() {
  TSecureBytes secret = std::move(progress_->pre_master_secret);
  THandshakeMessage message(htClientKeyExchange);
  if (FamilyOf(session_.CipherAlgorithm) == TSuiteFamily::kRsa) {
    secret.resize(kRsaPreMasterSecretSize);
    DefaultRandom().GetBytes(secret);
    // The first two bytes carry the version that the hello offered, not the agreed one: 03 03 for
    // an offer of TLS 1.2, even when TLS 1.0 was agreed. The server can thus notice a forced
    // downgrade.
    StoreBigEndian(secret.data(), progress_->offer.Hello().version);
    const TBytes encrypted =
        session_.PeerCertificate->GetKey().Encrypt(secret, TVxPaddingMode::pmPKCS2);
    if (Protocol() != spSsl3) message.WriteInt16(encrypted.size());
    message.WriteBuf(encrypted);
  } else if (IsEcdheSuite(session_.CipherAlgorithm)) {
    message.WriteBuf8(progress_->public_value);
  } else {
    message.WriteBuf16(progress_->public_value);
  }
  Send(std::move(message));
  // Comes after Send, because an extended master secret hashes the transcript including this
  // message.
  ComputeMasterSecret(secret);
}

// --- Renegotiation

void TClientHandshakeLayer::ProcessHelloRequest(const TReceivedMessage& message) {
  message.Body().ExpectEnd();
  if (!secure_renegotiation_) throw EVxError(seRenegotiationDenied);
  Renegotiate();
}

void TClientHandshakeLayer::Renegotiate() {
  progress_ =
      std::make_unique<TProgress>(TProgress{TClientOffer(options_, session_, finished_values_)});
  BeginRenegotiation();
  SendClientHello();
}

void TClientHandshakeLayer::ProcessNoRenegotiation() {
  // The refusal counts only between a renegotiating hello and its ServerHello. The connection then
  // goes on with its old keys.
  if (!IsEstablished() || !progress_ || progress_->has_answer) return;
  progress_.reset();
  CancelRenegotiation();
  ExpectWhatFollowsHandshake();
}

}  // namespace tazmir
