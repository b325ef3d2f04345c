/*
 * Drives the server's side of a handshake, from the ClientHello to the client's Finished, for SSL
 * 3.0 to TLS 1.3. ProcessClientHello settles version, session and extensions in that order, then
 * sends one of two flights; from there each handler names with Expect what may follow. What one
 * handshake needs is in progress_, which a new ClientHello replaces and ProcessFinished drops.
 * retry_group_ and session_ live outside it, so they carry the promises of a HelloRetryRequest
 * over to the second hello. Resumption is marked by resumed_identity, and it decides who sends
 * Finished first below TLS 1.3.
 */
#include "security/tls/handshake/server_handshake.h"

#include <algorithm>

#include "runtime/utility.h"
#include "security/base/environment.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/tls/keys/session_tickets.h"
#include "security/tls/verify/certificate_chain.h"
#include "security/tls/wire/named_groups.h"
#include "security/tls/wire/signature_schemes.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {
namespace {

using enum TVxAlertDescription;
using enum TVxErrorCode;
using enum TVxHandshakeType;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;

// Whoever can tell a malformed block from a good one can decrypt with the server's key. So a bad
// one gives a random secret, by the same steps, and the handshake fails only at Finished.
TSecureBytes DecryptPreMasterSecret(const TVxKey& key, ByteView encrypted, uint16_t hello_version) {
  TSecureBytes fallback(kRsaPreMasterSecretSize);
  DefaultRandom().GetBytes(fallback);
  // Starting from the fallback means that a block which yields nothing leaves random bytes here,
  // not a recognizable value.
  TSecureBytes secret = fallback;
  key.DecryptOrKeep(encrypted, secret);

  // The client puts the version it offered, not the negotiated one, in the first two bytes. A
  // match gives 0 and the mask 0x00. A difference of 1 gives 0xFFFFFFFF and one of 0xFFFF gives
  // 0xFFFF0001, both with the mask 0xFF, without a branch.
  const uint32_t difference = LoadBigEndian<uint16_t>(secret.data()) ^ hello_version;
  auto use_fallback = static_cast<uint8_t>((0 - difference) >> 24);
  // The empty asm hides the value from the optimizer, which could otherwise turn the mask back
  // into a branch whose timing tells good from bad.
  asm("" : "+r"(use_fallback));
  // With the mask 0xFF, s ^ (s ^ f) leaves the fallback byte; with 0x00 the secret byte stays.
  for (size_t i = 0; i < secret.size(); ++i) secret[i] ^= (secret[i] ^ fallback[i]) & use_fallback;
  return secret;
}

}  // namespace

void TServerHandshakeLayer::StartHandshake() {
  (void)TVxCompressionHelper::CompressionMethods(options_.Compression);
  Expect({htClientHello});
}

void TServerHandshakeLayer::Renegotiate() {
  // Lets the next ClientHello through even where the client may not start a renegotiation itself.
  hello_requested_ = true;
  Send(THandshakeMessage(htHelloRequest));
}

void TServerHandshakeLayer::ProcessMessage(const TReceivedMessage& message) {
  switch (message.type) {
    case htClientHello:
      return ProcessClientHello(message);
    case htCertificate:
      return ProcessClientCertificate(message);
    case htClientKeyExchange:
      return ProcessClientKeyExchange(message);
    case htCertificateVerify:
      // The list is the one SendCertificateRequest left in progress_, so the client is held to
      // what it was asked for.
      ProcessCertificateVerify(message, &progress_->requested_schemes);
      return Expect({IsTls13() ? htFinished : htChangeCipherSpec});
    case htFinished:
      return ProcessFinished(message);
    case htKeyUpdate:
      ProcessKeyUpdate(message);
      return Expect({htKeyUpdate});
    default:
      RaiseUnexpectedMessage();
  }
}

// --- Every version

void TServerHandshakeLayer::ProcessClientHello(const TReceivedMessage& message) {
  if (IsEstablished()) {
    // The exchange runs first and clears the flag whatever the options say, so one HelloRequest
    // admits one hello.
    if (!std::exchange(hello_requested_, false) &&
        !options_.ClientInitiatedRenegotiationIsAllowed) {
      // Only a warning: the connection goes on under its present session, and a later hello may
      // still be accepted.
      records_.SendAlert(TVxAlertLevel::alWarning, adNoRenegotiation);
      return Expect({htClientHello});
    }
    BeginRenegotiation();
    // This hello came while no handshake was running, so it is not in the transcript yet. Left
    // out, the Finished values of the two ends would differ.
    Append(transcript_, message.bytes);
  }

  progress_ = std::make_unique<TProgress>(TProgress{TClientHello::Read(message.Body())});
  randoms_.client = progress_->hello.random;
  peer_extensions_ = progress_->hello.extensions;
  // Has to come before the first IsTls13, which reads the protocol that this sets in the record
  // layer.
  NegotiateProtocol();
  if (!IsTls13()) CheckRenegotiationInfo();
  NegotiateSession();

  TTLSHelloExtensions configured = options_.ServerHelloExtensions;
  bool cancel = false;
  // The callback works on a copy of the configured extensions. AnswerExtensions filters the result
  // afterwards, so it cannot add an answer to something the client did not offer.
  if (options_.AfterClientHello) options_.AfterClientHello(configured, cancel);
  if (cancel) RaiseAlert(adHandshakeFailure, seSSLNegotiationCommandFailed);
  progress_->answers = Choices().AnswerExtensions(configured);

  if (IsTls13()) {
    SendServerFlight13();
  } else {
    SendServerFlight();
  }
}

void TServerHandshakeLayer::NegotiateProtocol() {
  const TVxSSLProtocol protocol = Choices().ChooseProtocol();
  // After a HelloRetryRequest or in a renegotiation the version is fixed, and a hello that leads
  // to another one is refused.
  const bool is_settled = IsEstablished() || retry_group_;
  if (is_settled && protocol != Protocol()) RaiseAlert(adProtocolVersion, seNotAgreeOnProtocol);
  records_.SetProtocol(protocol);
  Choices().CheckHello(protocol);
}

void TServerHandshakeLayer::NegotiateSession() {
  progress_->chain = options_.OnCertificateRequest({});
  // Checked before resumption is tried, so a server without a certificate fails even where it
  // would not have to send one.
  if (progress_->chain.empty()) RaiseAlert(adHandshakeFailure, seServerCertificateNotSpecified);
  if (!OwnKey().GetIsPrivate()) RaiseAlert(adHandshakeFailure, seCertificateMustBePrivate);

  // A HelloRetryRequest has named the suite already.
  const TVxSSLCipherAlgorithm promised = session_.CipherAlgorithm;
  if (retry_group_ && !Choices().IsCommon(promised, Protocol()))
    RaiseIllegalParameter(seVerifyEncAlgFailed);

  if (IsTls13()) {
    TryPreSharedKeys();
  } else if (!IsEstablished()) {
    TrySessionTicket();
  }
  // The suite is chosen only for a full handshake; a resumed session brings its own, which Restore
  // has checked against both ends. The copy in promised is needed because session_ is wiped here.
  if (!progress_->resumed_identity) {
    session_ = {};
    session_.Protocol = Protocol();
    session_.CipherAlgorithm =
        retry_group_ ? promised : Choices().ChooseCipherSuite(Protocol(), OwnKey());
  }
  // TLS 1.3 echoes the client's ID in any case. Below it, the echo tells the client that its
  // ticket was accepted, so a full handshake leaves the ID empty.
  if (IsTls13() || progress_->resumed_identity) session_.SessionID = progress_->hello.session_id;
  session_.ExtendedMasterSecret = Choices().UsesExtendedMasterSecret(Protocol());

  if (!IsEstablished()) return;
  // A renegotiation renews the keys but must keep the suite and the extended master secret
  // setting. Session() still returns the session before it, while session_ is the new one.
  if (session_.CipherAlgorithm != Session().CipherAlgorithm)
    RaiseAlert(adHandshakeFailure, seVerifyEncAlgFailed);
  if (session_.ExtendedMasterSecret != Session().ExtendedMasterSecret) {
    RaiseAlert(adHandshakeFailure, seExtendedMasterSecretModeRequired);
  }
}

std::optional<TVxSSLSessionInfo> TServerHandshakeLayer::Restore(
    const TVxNewSessionTicket& ticket) const {
  // A built-in ticket does not say who its client was, and may come from another server.
  if (options_.IsClientCertificateRequired && !options_.OnDecodeTicket) return std::nullopt;

  auto session =
      DecodeSessionTicket(ticket, options_, TTicketKeyRing::Default(), GetLocalUnixTime());
  // A ticket that does not fit raises nothing here; the handshake just goes on as a full one.
  // After a HelloRetryRequest its suite must also be the one already named there.
  const bool fits = session && session->Protocol == Protocol() &&
                    Choices().IsCommon(session->CipherAlgorithm, Protocol()) &&
                    (!retry_group_ || session->CipherAlgorithm == session_.CipherAlgorithm);
  return fits ? session : std::nullopt;
}

const TVxSSLSignatureSchemes* TServerHandshakeLayer::ClientSchemes() const {
  const auto* extension = peer_extensions_.Find<TTLSSignatureAlgorithmsExtension>();
  // Null means that the client sent no list. The pointer leads into peer_extensions_, so it must
  // not be kept beyond the next ClientHello.
  return extension ? &extension->Schemes : nullptr;
}

void TServerHandshakeLayer::SendServerHello(const THelloRandom& random) {
  // Stored as well as sent, because SendServerKeyExchange signs over both randoms. After a
  // HelloRetryRequest the real ServerHello overwrites the value.
  randoms_.server = random;
  const TServerHello hello{.version = TVxSSLVersionHelper::VersionFromProtocol(Protocol()),
                           .random = random,
                           .session_id = session_.SessionID,
                           .suite = session_.CipherAlgorithm,
                           .extensions = progress_->answers};
  Send(hello.Write(Protocol()));
}

void TServerHandshakeLayer::SendCertificateRequest() {
  // TLS 1.3 lists SHA-1 for the sake of certificates; a CertificateVerify may never use it.
  TVxSSLSignatureSchemes& schemes = progress_->requested_schemes;
  // Kept in progress_ rather than in a local, since the client's CertificateVerify is checked
  // against it later.
  schemes = TTLSSignatureAlgorithmsExtension::CreateDefault().Schemes;
  if (!IsTls13()) {
    std::erase_if(
        schemes, [](auto scheme) { return AttributesOf(scheme).hash == TVxHashAlgorithm::haSHA1; });
  }
  Send(
      TCertificateRequest{.schemes = schemes, .authorities = options_.CertificateAuthorities}.Write(
          Protocol()));
}

void TServerHandshakeLayer::SendNewSessionTicket() {
  const TVxNewSessionTicket ticket =
      CreateSessionTicket(session_, options_, TTicketKeyRing::Default(), GetLocalUnixTime());
  Send(WriteNewSessionTicket(ticket, Protocol()));
}

void TServerHandshakeLayer::ProcessClientCertificate(const TReceivedMessage& message) {
  const bool has_certificate = ProcessCertificate(message);
  if (!has_certificate) {
    // The callback gets a null certificate and this status. If no error is left in it afterwards,
    // the handshake goes on without a client certificate; with no callback the error stands.
    TVxCertificateStatusSet status = {TVxCertificateStatus::csOtherError};
    if (options_.OnRemoteCertificateValidation)
      options_.OnRemoteCertificateValidation(nullptr, nullptr, {}, status);
    if (TVxTLSCertificateChain::ErrorOf(status)) {
      RaiseAlert(IsTls13() ? adCertificateRequired : adHandshakeFailure,
                 sePeerCertificateNotReceived);
    }
  }
  // Below TLS 1.3 the key exchange comes in between, and ProcessClientKeyExchange decides whether
  // a CertificateVerify is due.
  if (!IsTls13()) return Expect({htClientKeyExchange});
  Expect({has_certificate ? htCertificateVerify : htFinished});
}

void TServerHandshakeLayer::ProcessFinished(const TReceivedMessage& message) {
  VerifyFinished(message);
  if (IsTls13()) {
    // The client's Finished was still under its handshake keys, so its application keys may take
    // over only after VerifyFinished.
    EnterApplicationPhase(ceClient);
    // In TLS 1.3 tickets follow the handshake, and the client may get several.
    for (int i = 0; i < options_.NewSessionTicketDistributedCount; ++i) SendNewSessionTicket();
  } else if (!progress_->resumed_identity) {
    // In a full handshake the server finishes last. In a resumed one its Finished went out with
    // the ServerHello, and sending it again would break the sequence.
    SendTicketAndFinished();
  }
  progress_.reset();
  transcript_ = TBytes();
  CompleteHandshake();
  Expect({IsTls13() ? htKeyUpdate : htClientHello});
}

// --- TLS 1.3

void TServerHandshakeLayer::TryPreSharedKeys() {
  const auto* offered = peer_extensions_.Find<TTLSPreSharedKeyExtension>();
  const auto* modes = peer_extensions_.Find<TTLSPskKeyExchangeModesExtension>();
  // Resumption is done only together with a fresh key exchange; a client whose listed modes lack
  // that gets a full handshake.
  if (!offered || (modes && !modes->Modes.Contains(TVxPskKeyExchangeMode::kemPskWithECDHE))) return;

  // The binders end the hello, and the hello ends the transcript, so cutting BindersSize from the
  // end leaves what they cover: 512 bytes with 35 of binders leave 477. This holds because
  // CheckHello has made sure that the extension is last.
  const ByteView covered =
      CheckedSubspan(ByteView(transcript_), 0, transcript_.size() - offered->BindersSize);
  for (size_t i = 0; i < offered->Identities.size(); ++i) {
    std::optional<TVxSSLSessionInfo> session = Restore(offered->Identities[i]);
    if (!session) continue;
    const TTls13KeySchedule keys(session->CipherAlgorithm, session->MasterSecret,
                                 session->TicketNonce);
    // A matching binder proves that the client knows the secret behind the ticket, not just the
    // ticket, which travels in the open. The comparison takes the same time wherever the bytes
    // differ.
    if (ConstantTimeCompare(keys.ComputeBinder(covered), offered->Identities[i].Binder) != 0)
      continue;

    session_ = std::move(*session);
    // Index 0 is a valid choice; what marks a resumption is that the optional is set.
    progress_->resumed_identity = i;
    return;
  }
}

void TServerHandshakeLayer::SendHelloRetryRequest(TVxKExNamedGroupType group) {
  retry_group_ = group;
  auto& share = progress_->answers.FindOrAdd<TTLSKeyShareExtension>();
  share.Add(group);
  share.GroupsOnly = true;

  // Must come before the send: at this point the transcript is just the first hello, and the
  // HelloRetryRequest has to follow its hash in full.
  ReplaceTranscriptWithHash(transcript_.size());
  SendServerHello(HelloRetryRequestRandom);
  SendChangeCipherSpec();
  Expect({htClientHello});
}

void TServerHandshakeLayer::SendServerFlight13() {
  TTLSHelloExtensions& answers = progress_->answers;
  answers.FindOrAdd<TTLSSupportedVersionsExtension>();
  answers.Remove({TTLSExtensionType::etEllipticCurvePointFormats});

  const TTLSKeyShareExtension::Entry share = Choices().ChooseKeyShare();
  // The second hello must bring a public value for the very group that was asked for. Without this
  // check a client could be sent from one retry to the next.
  if (retry_group_ && (share.Group != retry_group_ || share.KeyExchange.empty())) {
    RaiseIllegalParameter(seVerifyKeyExAlgFailed);
  }
  if (share.KeyExchange.empty()) return SendHelloRetryRequest(share.Group);

  const TKeyExchange exchange(share.Group);
  const TSecureBytes shared_secret = exchange.SharedSecret(share.KeyExchange, spTls13);
  answers.FindOrAdd<TTLSKeyShareExtension>().Add(share.Group, exchange.PublicValue());
  if (const auto identity = progress_->resumed_identity) {
    answers.FindOrAdd<TTLSPreSharedKeyExtension>().SelectedIdentity = *identity;
    // A resumed schedule starts from the ticket's secret and nonce, a full one without a
    // pre-shared key. Either way the new shared secret is mixed in by EnterHandshakePhase.
    tls13_keys_.emplace(session_.CipherAlgorithm, session_.MasterSecret, session_.TicketNonce);
  } else {
    tls13_keys_.emplace(session_.CipherAlgorithm);
  }

  SendServerHello(Choices().NewRandom(spTls13));
  // After a retry it has already gone out behind the HelloRetryRequest.
  if (!retry_group_) SendChangeCipherSpec();
  // The ServerHello must leave in the clear and be in the transcript before the handshake keys are
  // derived; what follows is encrypted with them.
  EnterHandshakePhase(shared_secret);
  ApplyRecordLimits();
  // A client that rejects the ServerHello has no handshake keys yet, so its alert arrives
  // unencrypted.
  records_.AllowPlainAlerts();

  THandshakeMessage encrypted_extensions(htEncryptedExtensions);
  answers.Encode(encrypted_extensions, ceServer, spTls13);
  Send(std::move(encrypted_extensions));

  const bool asks_for_certificate =
      options_.IsClientCertificateRequired && !progress_->resumed_identity;
  if (asks_for_certificate) SendCertificateRequest();
  // A resumed client recognizes the server by the shared secret of the ticket, so no certificate
  // or signature is sent.
  if (!progress_->resumed_identity) {
    Send(TCertificateMessage{.certificates = progress_->chain}.Write(spTls13));
    SendCertificateVerify(OwnKey(), ClientSchemes());
  }
  SendFinished();
  // Only the server's sending side moves on here; the client's Finished is still to come under its
  // handshake keys.
  EnterApplicationPhase(ceServer);
  Expect({asks_for_certificate ? htCertificate : htFinished});
}

// --- SSL 3.0 to TLS 1.2

void TServerHandshakeLayer::CheckRenegotiationInfo() {
  const auto* received = peer_extensions_.Find<TTLSRenegotiationIndicationExtension>();
  const bool is_signalled = progress_->hello.signals_renegotiation;
  if (!IsEstablished()) {
    // Either signal is enough in the first handshake. The answer is kept for the life of the
    // connection, and later renegotiations depend on it.
    secure_renegotiation_ = received || is_signalled;
  } else if (!secure_renegotiation_ || is_signalled) {
    // It could be somebody else's first hello, spliced into this connection.
    RaiseAlert(adHandshakeFailure, seRenegotiationDenied);
  } else if (!received) {
    RaiseAlert(adMissingExtension, seRenegotiationDenied);
  }
  if (received) finished_values_.Verify(*received, ceServer);
}

// Tickets do not record the extended master secret, because there are none without it.
void TServerHandshakeLayer::TrySessionTicket() {
  const auto* offered = peer_extensions_.Find<TTLSSessionTicketExtension>();
  // An empty ticket only says that the client would like to get one.
  if (!offered || offered->Ticket.empty() || !Choices().UsesExtendedMasterSecret(Protocol()))
    return;
  if (auto session = Restore({.Ticket = offered->Ticket})) {
    session_ = std::move(*session);
    // There is no list to index below TLS 1.3; the value just marks the session as resumed.
    progress_->resumed_identity = 0;
  }
}

void TServerHandshakeLayer::SendServerFlight() {
  TTLSHelloExtensions& answers = progress_->answers;
  // The application may have configured it, but below TLS 1.3 a server does not send this
  // extension.
  answers.Remove({TTLSExtensionType::etSupportedGroups});
  // Some clients refuse an elliptic-curve suite without it (RFC 8422 section 5.2).
  if (IsEcdheSuite(session_.CipherAlgorithm) &&
      peer_extensions_.Find<TTLSEllipticCurvePointFormatsExtension>()) {
    answers.FindOrAdd<TTLSEllipticCurvePointFormatsExtension>();
  }
  if (secure_renegotiation_) answers.Put(finished_values_);
  if (session_.ExtendedMasterSecret) {
    answers.FindOrAdd<TTLSExtendedMasterSecretExtension>();
    if (options_.NewSessionTicketDistributedCount > 0 && !IsEstablished() &&
        peer_extensions_.Find<TTLSSessionTicketExtension>()) {
      // This answer is a promise: SendTicketAndFinished looks for it and then sends one ticket,
      // however many the options ask for.
      answers.FindOrAdd<TTLSSessionTicketExtension>();
    }
  }
  ApplyRecordLimits();
  SendServerHello(Choices().NewRandom(Protocol()));

  // In a resumed handshake the server finishes first, straight after its hello, and no certificate
  // or key exchange is sent.
  if (progress_->resumed_identity) {
    ResumeMasterSecret();
    SendTicketAndFinished();
    return Expect({htChangeCipherSpec});
  }
  Send(TCertificateMessage{.certificates = progress_->chain}.Write(Protocol()));
  // With an RSA suite the client encrypts the secret to the certificate's key, so there are no
  // parameters to send.
  if (FamilyOf(session_.CipherAlgorithm) != TSuiteFamily::kRsa) SendServerKeyExchange();
  if (options_.IsClientCertificateRequired) SendCertificateRequest();
  Send(THandshakeMessage(htServerHelloDone));
  Expect({options_.IsClientCertificateRequired ? htCertificate : htClientKeyExchange});
}

void TServerHandshakeLayer::SendServerKeyExchange() {
  // The value is there because ChooseCipherSuite took this suite only after the same call had
  // found a group.
  const TVxKExNamedGroupType group = Choices().ChooseGroup(session_.CipherAlgorithm).value();
  // The key pair stays in progress_ until ProcessClientKeyExchange takes it out.
  const TBytes& public_value = progress_->exchange.emplace(group).PublicValue();

  THandshakeMessage message(htServerKeyExchange);
  if (IsFiniteField(group)) {
    message.WriteBuf16(PrimeOf(group).GetBytes());
    message.WriteBuf16(TBigInteger(FFDHEGenerator).GetBytes());
    message.WriteBuf16(TBigInteger::CreateFromBytes(public_value).GetBytes());
  } else {
    message.WriteInt8(ToUnderlying(TVxECurveDomainType::ecdtNamedCurve));
    message.WriteInt16(TCipherSuites::NamedGroupCode(group));
    message.WriteBuf8(public_value);
  }
  // Built while the body holds just the parameters, since Sign appends to the same message. The
  // randoms tie the signature to this handshake, so it cannot be replayed in another.
  const TSignedContent content{Protocol(), ceServer, ClientSchemes(),
                               KeyExchangeContent(Protocol(), randoms_, message.Body())};
  content.Sign(OwnKey(), message);
  Send(std::move(message));
}

void TServerHandshakeLayer::ProcessClientKeyExchange(const TReceivedMessage& message) {
  TMessageReader body = message.Body();
  TSecureBytes secret;
  // Whether an exchange is waiting tells an ephemeral suite from an RSA one. Taking it out of
  // progress_ makes the key pair good for one use.
  if (const std::optional<TKeyExchange> exchange =
          std::exchange(progress_->exchange, std::nullopt)) {
    const ByteView public_value =
        IsEcdheSuite(session_.CipherAlgorithm) ? body.ReadBuf8() : body.ReadBuf16();
    secret = exchange->SharedSecret(public_value, Protocol());
  } else {
    // SSL 3.0 sends the encrypted block without a length in front.
    const ByteView encrypted = Protocol() == spSsl3 ? body.ReadRest() : body.ReadBuf16();
    secret = DecryptPreMasterSecret(OwnKey(), encrypted, progress_->hello.version);
  }
  body.ExpectEnd();
  ComputeMasterSecret(secret);
  // Only a client that sent a certificate has a key to prove. PeerCertificate cannot be left over
  // from an earlier session, as a full handshake starts with an empty session_.
  Expect({session_.PeerCertificate ? htCertificateVerify : htChangeCipherSpec});
}

void TServerHandshakeLayer::SendTicketAndFinished() {
  if (progress_->answers.Find<TTLSSessionTicketExtension>()) {
    // The ticket is made from session_, so the master secret has to be there first. The ticket
    // goes before SendFinished, which switches to the new keys and whose hash must cover it.
    session_.MasterSecret = master_keys_.value().MasterSecret();
    SendNewSessionTicket();
  }
  SendFinished();
}

}  // namespace tazmir
