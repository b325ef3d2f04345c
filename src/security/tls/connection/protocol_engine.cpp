/*
 * Drives one end of TLS by passing records between a record layer and a handshake layer.
 * StartHandshake and ProcessRecord run inside Guarded, which makes a failure final and queues its
 * alert, while Send, Renegotiate and Shutdown ask CheckIdle first. An incoming record goes through
 * Dispatch by its content type, and after it, as after each Send, RenewWornKeys looks at the
 * record counters. The shared has_failed_ and shutdown_state_ decide whether anything more is
 * taken or sent.
 */
#include "security/tls/connection/protocol_engine.h"

#include "runtime/utility.h"
#include "security/tls/handshake/client_handshake.h"
#include "security/tls/handshake/server_handshake.h"

namespace tazmir {
namespace {

using enum TVxAlertDescription;
using enum TVxAlertLevel;
using enum TVxErrorCode;
using enum TVxHandshakeType;
using enum TVxSSLStatus;

// So many records in a row that carry nothing, and the peer is taken to waste the connection.
constexpr int kMaxWarningsInARow = 5;
constexpr int kMaxEmptyRecordsInARow = 32;

// Runs before records_ is built, so LowestProtocol does not get an empty set. Afterwards a client
// has a host name set, if only an empty one, and a server has none.
TVxSecurityOptions Checked(TVxSecurityOptions options) {
  if (options.Protocols.IsEmpty()) throw EVxError(seNormalConnectionIsNotSupported);
  if (options.CipherSuites.empty()) throw EVxError(seInvalidCipherAlgorithm);
  if (options.ConnectionEnd == TVxSSLConnectionEnd::ceServer) {
    if (!options.OnCertificateRequest) throw EVxError(seServerCertificateNotSpecified);
    options.CertificateHostName.reset();
  } else if (!options.CertificateHostName) {
    options.CertificateHostName = "";
  }
  return options;
}

// Below TLS 1.3 the alerts about certificates go out as warnings, although they end the handshake.
TVxAlertLevel LevelOf(TVxAlertDescription alert, TVxSSLProtocol protocol) {
  // The comparison relies on these codes being one range, 42 to 46. In TLS 1.2 an expired
  // certificate, 45, thus goes out as a warning, and an unknown CA, 48, as fatal.
  const bool is_about_certificate = alert >= adBadCertificate && alert <= adCertificateUnknown;
  return is_about_certificate && protocol != TVxSSLProtocol::spTls13 ? alWarning : alFatal;
}

}  // namespace

TProtocolEngine::TProtocolEngine(TVxSecurityOptions options,
                                 const THandshakeLayerClass& layer_class, uint64_t rekey_threshold)
    : options_(Checked(std::move(options))),
      rekey_threshold_(rekey_threshold),
      records_(TVxSSLVersionHelper::LowestProtocol(options_.Protocols)) {
  if (layer_class) {
    handshake_ = layer_class(records_, options_);
  } else if (options_.ConnectionEnd == TVxSSLConnectionEnd::ceServer) {
    handshake_ = NewHandshakeLayer<TServerHandshakeLayer>(records_, options_);
  } else {
    handshake_ = NewHandshakeLayer<TClientHandshakeLayer>(records_, options_);
  }
}

template <class Step>
auto TProtocolEngine::Guarded(const Step& step) {
  if (has_failed_) throw EVxError(seConnectionClosed);
  // Runs on the way out of any exception, after the catch below has queued an alert if there is
  // one. Without the Dismiss, a success would end the session too.
  ScopeExit fail([this] {
    has_failed_ = true;
    handshake_->AbandonSession();
  });
  try {
    const TResult result = step();
    fail.Dismiss();
    return result;
  } catch (const EVxAlertError& error) {
    records_.SendAlert(LevelOf(error.Alert(), records_.Protocol()), error.Alert());
    throw;
  }
}

void TProtocolEngine::StartHandshake() {
  Guarded([this] {
    handshake_->StartHandshake();
    return TResult();
  });
}

TProtocolEngine::TResult TProtocolEngine::ProcessRecord(TRecordMessage& input) {
  // Once the peer has closed, the input stays untouched and this is no error. After Shutdown
  // alone, records are still taken until the peer closes.
  if (shutdown_state_ == htShuttedDown) return {ssShuttedDown};
  return Guarded([&] {
    const std::optional<TRecord> record = records_.ReadRecord(input);
    if (!record) return TResult{ssMessageIncomplete};
    const TResult result = Dispatch(*record);
    RenewWornKeys();
    return result;
  });
}

TProtocolEngine::TResult TProtocolEngine::Dispatch(const TRecord& record) {
  switch (record.type) {
    case TVxContentType::ctApplicationData:
      if (!handshake_->AcceptsApplicationData())
        RaiseAlert(adUnexpectedMessage, seErrorHandshakeProcedure);
      // An empty record leaves the count of warnings as it is. Four warnings, an empty record and
      // a fifth warning are therefore refused, whereas data or a handshake message in between
      // starts both counts again.
      if (record.fragment.empty()) {
        if (++empty_records_in_a_row_ == kMaxEmptyRecordsInARow) RaiseUnexpectedMessage();
      } else {
        warnings_in_a_row_ = empty_records_in_a_row_ = 0;
      }
      return {ssOK, record.fragment};
    case TVxContentType::ctHandshake:
      handshake_->ProcessHandshakeRecord(record.fragment);
      warnings_in_a_row_ = empty_records_in_a_row_ = 0;
      return {ssOK};
    case TVxContentType::ctChangeCipherSpec:
      handshake_->ProcessChangeCipherSpec(record.fragment);
      // TLS 1.3 ignores it, as often as it comes before the next handshake message.
      if (++empty_records_in_a_row_ == kMaxEmptyRecordsInARow) RaiseUnexpectedMessage();
      return {ssOK};
    case TVxContentType::ctAlert:
      return {ProcessAlert(record.fragment)};
    default:
      RaiseAlert(adUnexpectedMessage, seUnknownMessageType);
  }
}

TVxSSLStatus TProtocolEngine::ProcessAlert(ByteView fragment) {
  if (fragment.size() != 2) RaiseDecodeError();
  const auto alert = TVxAlertDescription(fragment[1]);

  // TLS 1.3 goes by the description alone.
  const bool is_fatal = records_.Protocol() == TVxSSLProtocol::spTls13
                            ? alert != adCloseNotify && alert != adUserCanceled
                            : TVxAlertLevel(fragment[0]) == alFatal;
  // This is not an EVxAlertError, so Guarded ends the session without queueing an alert in reply.
  if (is_fatal) throw EVxError::CreateFmtCode(seFailureAlert, int{fragment[1]});

  if (alert != adCloseNotify && ++warnings_in_a_row_ == kMaxWarningsInARow)
    RaiseUnexpectedMessage();
  if (alert == adNoRenegotiation) handshake_->ProcessNoRenegotiation();
  if (alert != adCloseNotify) return ssOK;

  // If this end closed first, its close_notify is already out and is not sent twice.
  if (shutdown_state_ != htShuttdownSent) records_.SendAlert(alWarning, adCloseNotify);
  shutdown_state_ = htShuttedDown;
  return ssShuttedDown;
}

void TProtocolEngine::RenewWornKeys() {
  // The direction with more records counts. With the default threshold of 16777216, renewal is due
  // once a sequence number reaches 16777217.
  if (std::max(records_.WriteSequence(), records_.ReadSequence()) <= rekey_threshold_) return;
  const bool may_start = options_.ConnectionEnd == TVxSSLConnectionEnd::ceServer ||
                         options_.UseClientInitiatedRenegotiation;
  if (!may_start || shutdown_state_ != htNothing || !handshake_->CanRekey()) return;

  // A key update renews this end's keys whether or not the last one was answered.
  const bool can_help_itself =
      records_.Protocol() == TVxSSLProtocol::spTls13 && records_.WriteSequence() > rekey_threshold_;
  // This is reached after each record and each Send, so a pending rekey has to hold back another
  // one, or every further record would start one.
  if (can_help_itself || !handshake_->IsRekeyPending()) handshake_->StartRekey();
}

void TProtocolEngine::CheckIdle() const {
  if (has_failed_ || shutdown_state_ != htNothing) throw EVxError(seConnectionClosed);
  if (handshake_->IsHandshaking()) throw EVxError(seInvalidOperation);
}

void TProtocolEngine::Send(ByteView data) {
  CheckIdle();
  records_.SplitAndSend(TVxContentType::ctApplicationData, data);
  RenewWornKeys();
}

void TProtocolEngine::Renegotiate() {
  CheckIdle();
  if (!handshake_->CanRekey()) throw EVxError(seRenegotiationDenied);
  handshake_->StartRekey();
}

void TProtocolEngine::Shutdown() {
  // Must come before CheckIdle, which raises after a close. A second Shutdown, or one after the
  // peer's close, does nothing.
  if (shutdown_state_ != htNothing) return;
  CheckIdle();
  records_.SendAlert(alWarning, adCloseNotify);
  shutdown_state_ = htShuttdownSent;
}

}  // namespace tazmir
