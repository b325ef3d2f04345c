/*
 * Builds the ClientHello from the options and then holds the server's answer against it.
 * Construction runs in a fixed order: version, suites and extensions first, then the TLS 1.3
 * additions that read the group list, then the session, whose fitness depends on the suites and
 * extensions already in place. WriteHello serializes the result, CheckAnswer and CheckExtensions
 * compare replies with the same stored hello, and Retry alters it for a second round. The private
 * keys behind the key shares stay here until SharedSecret picks the one the server answered.
 */
#include "security/tls/handshake/client_offer.h"

#include <algorithm>

#include "runtime/text.h"
#include "security/base/environment.h"
#include "security/tls/keys/key_schedule.h"
#include "security/tls/verify/host_name.h"
#include "security/tls/wire/alert.h"
#include "security/tls/wire/named_groups.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {
namespace {

using enum TTLSExtensionType;
using enum TVxErrorCode;
using enum TVxKExNamedGroupType;
using enum TVxSSLProtocol;

// Listed in this order when the application names no groups. OfferTls13 filters the same list
// again, so a curve here does not necessarily get a key share.
constexpr std::array kDefaultCurves = {kex_x25519,    kex_secp384r1, kex_secp256r1, kex_secp521r1,
                                       kex_sect571r1, kex_sect571k1, kex_sect409r1, kex_sect409k1,
                                       kex_sect283r1, kex_sect283k1, kex_secp256k1};
constexpr std::array kDefaultFiniteFields = {kex_ffDHE2048, kex_ffDHE3072, kex_ffDHE4096,
                                             kex_ffDHE6144, kex_ffDHE8192};

// The client may send these, so finding them in the hello is not enough for CheckExtensions to
// accept them in an answer.
constexpr TTLSExtensionTypes kNeverFromServer = {etSignatureAlgorithms, etSignatureAlgorithmsCert,
                                                 etPostHandshakeAuth};

TBytes RandomSessionId() {
  TBytes id(32);
  DefaultRandom().GetBytes(id);
  return id;
}

// A ticket created at 1000 with a lifetime of 300 is fresh at 1299 and stale at 1300.
bool IsFresh(const TVxNewSessionTicket& ticket) {
  return GetLocalUnixTime() - ticket.CreationTime < ticket.Lifetime;
}

[[noreturn]] void RaiseUnsupported(const std::string& extension) {
  throw EVxError::CreateFmtCode(seUnsupportedExtension, extension);
}

}  // namespace

TClientOffer::TClientOffer(const TVxSecurityOptions& options)
    : options_(options), protocols_(options.Protocols) {
  Prepare(options.CipherSuites);
  if (protocols_.Contains(spTls13)) OfferTls13();
  if (options.SessionInfo) OfferSession(*options.SessionInfo);
}

// The indication goes in after Prepare, which overwrites all extensions and blanks a configured
// indication. With a single protocol on offer, CheckAnswer refuses a change of version.
TClientOffer::TClientOffer(const TVxSecurityOptions& options, const TVxSSLSessionInfo& current,
                           const TTLSRenegotiationIndicationExtension& finished_values)
    : options_(options), protocols_{current.Protocol} {
  Prepare({current.CipherAlgorithm});
  hello_.extensions.Put(finished_values);
}

// --- The hello

void TClientOffer::Prepare(const TVxSSLCipherAlgorithmArray& suites) {
  hello_.version =
      TVxSSLVersionHelper::VersionFromProtocol(TVxSSLVersionHelper::HighestProtocol(protocols_));
  hello_.random = NewHelloRandom();
  hello_.compression_methods = TVxCompressionHelper::CompressionMethods(options_.Compression);
  // A suite stays if it works with at least one offered protocol, so the list can mix suites of
  // TLS 1.2 and 1.3. CheckAnswer therefore has to match suite and version once more.
  for (const TVxSSLCipherAlgorithm suite : suites) {
    if (!(TCipherSuites::Info(suite).protocols & protocols_).IsEmpty())
      hello_.suites.push_back(suite);
  }
  if (hello_.suites.empty()) throw EVxError(seInvalidCipherAlgorithm);

  // Of what the application configured, only the choices count and no state.
  TTLSHelloExtensions& extensions = hello_.extensions = options_.ClientHelloExtensions;
  // A cookie has meaning only as the echo of a HelloRetryRequest, and Retry puts it in then.
  if (extensions.Find<TTLSCookieExtension>()) throw EVxError(seCookiesInInitialClientHello);
  // These are derived from the host name, the protocols and the session instead. A configured key
  // share still counts as a wish for groups, which OfferTls13 reads from the options.
  extensions.Remove(
      {etServerName, etKeyShare, etSupportedVersions, etPskKeyExchangeModes, etPreSharedKey});
  // Its presence says that tickets are wanted. The content is blanked here, and OfferSession fills
  // in a ticket if the session has one.
  if (extensions.Find<TTLSSessionTicketExtension>()) extensions.Put(TTLSSessionTicketExtension());
  if (extensions.Find<TTLSRenegotiationIndicationExtension>())
    extensions.Put(TTLSRenegotiationIndicationExtension());

  // The server name extension carries DNS names and no literal addresses, so an IP address is left
  // out.
  const std::string host = options_.CertificateHostName.value_or("");
  if (!host.empty() && !IsIPAddress(host))
    extensions.FindOrAdd<TTLSServerNameExtension>().ServerNames = {host};

  // Below TLS 1.3 the groups also say which curves the server's key may be on.
  if (protocols_.Contains(spTls13) || std::ranges::any_of(hello_.suites, IsEcdheSuite)) {
    // OfferTls13 dereferences the supported groups without a check, so this branch must be taken
    // whenever TLS 1.3 is on offer.
    OfferGroups();
  } else {
    extensions.Remove({etEllipticCurvePointFormats, etSupportedGroups});
  }
}

void TClientOffer::OfferGroups() {
  hello_.extensions.FindOrAdd<TTLSEllipticCurvePointFormatsExtension>();
  auto& supported = hello_.extensions.FindOrAdd<TTLSSupportedGroupsExtension>();
  hello_.extensions.FindOrAdd<TTLSGreaseExtension>();
  supported.GreaseCode = RandomGreaseCode();
  // A list from the application is used as it stands, in its own order.
  if (!supported.Groups.empty()) return;

  for (const auto group : kDefaultCurves) supported.Add(group);
  if (!protocols_.Contains(spTls13)) return;
  for (const auto group : kDefaultFiniteFields) supported.Add(group);
}

void TClientOffer::OfferTls13() {
  TTLSHelloExtensions& extensions = hello_.extensions;
  const auto& supported = *extensions.Find<TTLSSupportedGroupsExtension>();

  // The other groups are listed for TLS 1.2 alone, and get no share.
  std::vector<TVxKExNamedGroupType> usable;
  std::ranges::copy_if(supported.Groups, std::back_inserter(usable), IsTls13Group);
  std::vector<TVxKExNamedGroupType> groups;
  // Only the groups of the configured shares are taken, the keys are made anew. The order is that
  // of the supported groups: with x25519, secp256r1, secp384r1 supported and secp384r1, secp256r1
  // wanted, the shares are secp256r1, secp384r1.
  if (const auto* wanted = options_.ClientHelloExtensions.Find<TTLSKeyShareExtension>()) {
    std::ranges::copy_if(usable, std::back_inserter(groups),
                         [&](auto group) { return wanted->Find(group); });
  }
  // One share by default, since each costs a key generation. The default list gives x25519; a list
  // without it gives its first group usable in TLS 1.3. If the server wants another, it asks for a
  // retry.
  if (groups.empty() && !usable.empty())
    groups = {supported.Contains(kex_x25519) ? kex_x25519 : usable.front()};
  OfferShares(groups);
  // Has to follow OfferShares, which puts in a newly built extension. The code equals that of the
  // supported groups, because a share must belong to a listed group.
  extensions.FindOrAdd<TTLSKeyShareExtension>().GreaseCode = supported.GreaseCode;

  extensions.FindOrAdd<TTLSSupportedVersionsExtension>().Versions = protocols_;

  // Also without a session, since some servers issue no tickets otherwise.
  extensions.FindOrAdd<TTLSPskKeyExchangeModesExtension>().Modes = {
      TVxPskKeyExchangeMode::kemPskWithECDHE};
  // A session ID that is not empty makes the handshake resemble a TLS 1.2 resumption to
  // middleboxes. The server has to echo it, and CheckAnswer compares.
  hello_.session_id = RandomSessionId();
}

// Replaces keys and extension together, so that each public value sent has its private key in
// shares_.
void TClientOffer::OfferShares(const std::vector<TVxKExNamedGroupType>& groups) {
  shares_.clear();
  TTLSKeyShareExtension extension;
  for (const auto group : groups) extension.Add(group, shares_.emplace_back(group).PublicValue());
  hello_.extensions.Put(extension);
}

// A session that does not fit is passed over without an error, and a full handshake follows.
// session_ is set at the very end, so it is null unless something was really offered.
void TClientOffer::OfferSession(const TVxSSLSessionInfo& session) {
  if (!session.IsResumable || session.MasterSecret.empty()) return;
  if (!protocols_.Contains(session.Protocol) || !hello_.Offers(session.CipherAlgorithm)) return;
  if (!SameText(session.HostName, options_.CertificateHostName.value_or(""))) return;

  if (session.Protocol == spTls13) {
    // A single identity is offered, the first fresh ticket, which is why CheckExtensions accepts
    // no index but 0.
    const auto ticket = std::ranges::find_if(session.Tickets, IsFresh);
    if (ticket == session.Tickets.end()) return;
    auto& key = hello_.extensions.FindOrAdd<TTLSPreSharedKeyExtension>();
    key.Identities = {*ticket};
    key.HashAlgorithm = HandshakeHashOf(session.CipherAlgorithm);
  } else {
    const bool has_ticket =
        !session.Tickets.empty() && hello_.extensions.Find<TTLSSessionTicketExtension>();
    if (!has_ticket && session.SessionID.empty()) return;
    if (has_ticket)
      hello_.extensions.FindOrAdd<TTLSSessionTicketExtension>().Ticket =
          session.Tickets.front().Ticket;
    // A ticket without a session ID gets a random one, whose echo tells the client that the server
    // took the ticket. This replaces the ID that OfferTls13 may have set.
    hello_.session_id = session.SessionID.empty() ? RandomSessionId() : session.SessionID;
  }
  session_ = &session;
}

// Both go together, as WriteHello dereferences session_ whenever the extension is present.
void TClientOffer::WithdrawSession() {
  session_ = nullptr;
  hello_.extensions.Remove<TTLSPreSharedKeyExtension>();
}

THandshakeMessage TClientOffer::WriteHello(ByteView transcript) const {
  THandshakeMessage message = hello_.Write();
  const auto* key = hello_.extensions.Find<TTLSPreSharedKeyExtension>();
  if (!key) return message;

  // The message ends in the one binder, behind its own length and that of the list.
  const TTls13KeySchedule keys(session_->CipherAlgorithm, session_->MasterSecret,
                               key->Identities.front().Nonce);
  // The binder is as long as the hash of the session's suite. With SHA-256 the last 32 + 1 + 2 =
  // 35 bytes are left out of what it covers, with SHA-384 the last 51. This needs the pre-shared
  // key to be the last extension.
  const size_t binder_size = keys.TranscriptHash({}).size();
  const ByteSpan bytes = message.Complete();
  TBytes covered = ToBytes(transcript);
  Append(covered, bytes.first(bytes.size() - binder_size - 3));
  CopyBytes(keys.ComputeBinder(covered), bytes.last(binder_size).data());
  return message;
}

const TVxSSLSignatureSchemes* TClientOffer::SignatureSchemes() const {
  const auto* extension = hello_.extensions.Find<TTLSSignatureAlgorithmsExtension>();
  return extension ? &extension->Schemes : nullptr;
}

bool TClientOffer::OffersGroup(TVxKExNamedGroupType group) const {
  const auto* supported = hello_.extensions.Find<TTLSSupportedGroupsExtension>();
  return supported && supported->Contains(group);
}

// --- The answer

TVxSSLProtocol TClientOffer::CheckAnswer(const TServerHello& answer) const {
  if (!hello_.Offers(answer.suite)) RaiseIllegalParameter(seVerifyEncAlgFailed);
  if (TVxCompressionHelper::CompressionFromMethod(answer.compression_method) !=
      TVxCompression::csNone) {
    RaiseIllegalParameter(seVerifyCompressAlgFailed);
  }
  // Comes before the version is read, so a selected version counts only if the hello had that
  // extension.
  CheckExtensions(answer.extensions, answer.IsRetryRequest());

  TVxSSLProtocol protocol = TVxSSLVersionHelper::ProtocolFromVersion(answer.version);
  // TLS 1.3 is negotiated in the extension while the old version field stays at TLS 1.2. A field
  // of TLS 1.2 and a selected TLS 1.3 give TLS 1.3; without the extension the field itself
  // decides.
  if (const auto* versions = answer.extensions.Find<TTLSSupportedVersionsExtension>()) {
    if (protocol != spTls12) RaiseUnsupported(std::to_string(versions->GetExtensionType()));
    protocol = versions->SelectedVersion;
  }
  if (!protocols_.Contains(protocol))
    RaiseAlert(TVxAlertDescription::adProtocolVersion, seNotAgreeOnProtocol);

  if (protocol == spTls13) {
    if (answer.extensions.Find<TTLSRenegotiationIndicationExtension>())
      throw EVxError(seRenegotiationDenied);
    if (answer.session_id != hello_.session_id) RaiseIllegalParameter(seIllegalSessionIDParameter);
  }
  CheckDowngrade(answer.random, protocol);
  // The suite was offered, but perhaps for another version, such as a TLS 1.2 suite in a TLS 1.3
  // answer.
  if (!TCipherSuites::Info(answer.suite).protocols.Contains(protocol))
    throw EVxError(seInvalidCipherAlgorithm);
  return protocol;
}

// A server that supports more than it chose marks the end of its random. If the client offers up
// to TLS 1.3 and gets TLS 1.2, either mark is refused; if it offers up to TLS 1.2 and gets TLS
// 1.1, only the first one counts.
void TClientOffer::CheckDowngrade(const THelloRandom& random, TVxSSLProtocol chosen) const {
  const TVxSSLProtocol highest = TVxSSLVersionHelper::HighestProtocol(protocols_);
  if (chosen == highest || highest < spTls12) return;
  const auto ends_with = [&](ByteView sentinel) {
    return AsText(random).ends_with(AsText(sentinel));
  };
  if (ends_with(DowngradeSentinels[0]) ||
      (highest == spTls13 && ends_with(DowngradeSentinels[1]))) {
    RaiseIllegalParameter(seIllegalRandomParameter);
  }
}

void TClientOffer::CheckExtensions(const TTLSHelloExtensions& received,
                                   bool is_retry_request) const {
  for (const auto& extension : received) {
    const TTLSExtensionType kind = extension->GetKind();
    if (kind == etUnknown) {
      throw EVxError::CreateFmtCode(seUnknownExtensionClass,
                                    std::to_string(extension->GetExtensionType()));
    }
    // Checked ahead of the general rule so that a wrong identity or a misplaced key raises an
    // illegal parameter alert.
    if (kind == etPreSharedKey) {
      const auto& key = static_cast<const TTLSPreSharedKeyExtension&>(*extension);
      if (is_retry_request || !hello_.extensions.HasLike(key) || key.SelectedIdentity != 0) {
        RaiseIllegalParameter(seWrongExtensionData);
      }
    }
    // The cookie is the one extension a server may send unasked, and only in a retry request.
    const bool is_allowed =
        kind == etCookie ? is_retry_request : hello_.extensions.HasLike(*extension);
    if (!is_allowed || kNeverFromServer.Contains(kind)) RaiseUnsupported(extension->ClassName());
  }

  if (const auto* length = received.Find<TTLSMaxFragmentLengthExtension>()) {
    // Not null, since the loop has refused the extension if it was not offered. The server has to
    // repeat the length asked for and may not combine it with a record size limit.
    const auto* asked = hello_.extensions.Find<TTLSMaxFragmentLengthExtension>();
    if (length->GetLength() != asked->GetLength() ||
        received.Find<TTLSRecordSizeLimitExtension>()) {
      RaiseIllegalParameter(seWrongExtensionData);
    }
  }
}

void TClientOffer::Retry(const TServerHello& request) {
  const auto* cookie = request.extensions.Find<TTLSCookieExtension>();
  const auto* share = request.extensions.Find<TTLSKeyShareExtension>();
  // A request that changes nothing would only bring the same hello again.
  if (!cookie && !share) RaiseIllegalParameter(seVerifyKeyExAlgFailed);

  if (share) {
    // The group must be one the hello listed but sent no share for. After a share for x25519
    // alone, a request for a listed secp384r1 is fine, and one for x25519 is refused.
    const TVxKExNamedGroupType group = share->Entries.front().Group;
    if (!IsTls13Group(group) || !OffersGroup(group) ||
        hello_.extensions.Find<TTLSKeyShareExtension>()->Find(group)) {
      RaiseIllegalParameter(seVerifyKeyExAlgFailed);
    }
    OfferShares({group});
  }
  if (cookie) hello_.extensions.Put(*cookie);

  // The binder depends on the ticket's hash, so a ticket of a SHA-256 suite is useless once the
  // server has picked a SHA-384 suite. The ticket may also have expired since the first hello.
  const auto* key = hello_.extensions.Find<TTLSPreSharedKeyExtension>();
  if (key &&
      (key->HashAlgorithm != HandshakeHashOf(request.suite) || !IsFresh(key->Identities.front()))) {
    WithdrawSession();
  }
}

TSecureBytes TClientOffer::SharedSecret(const TServerHello& answer) const {
  if (const auto* received = answer.extensions.Find<TTLSKeyShareExtension>()) {
    const TTLSKeyShareExtension::Entry& entry = received->Entries.front();
    // Falls through to the alert if the server answers with a group that has no share here, or
    // with no share at all. The latter holds for resumption too, as the hello offers only the mode
    // with a key exchange.
    for (const TKeyExchange& share : shares_) {
      if (share.Group() == entry.Group) return share.SharedSecret(entry.KeyExchange, spTls13);
    }
  }
  RaiseIllegalParameter(seIllegalKeyShareParameters);
}

}  // namespace tazmir
