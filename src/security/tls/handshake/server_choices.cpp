/*
 * Answers the questions a server has about a ClientHello: version, suite, group, key share,
 * extensions and random. The methods are const and keep no state, so asking again about the same
 * hello and options gives the same choice, apart from the fresh random. ChooseProtocol comes
 * first, because its result is an argument to most of the others. CheckHello must follow before
 * ChooseKeyShare, which relies on an extension that CheckHello has made sure of. A choice that
 * cannot be made ends in an alert, or in an empty optional where the caller can still try another
 * suite.
 */
#include "security/tls/handshake/server_choices.h"

#include <algorithm>

#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/keys/signatures.h"
#include "security/tls/wire/alert.h"
#include "security/tls/wire/named_groups.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {
namespace {

using enum TTLSExtensionType;
using enum TVxAlertDescription;
using enum TVxErrorCode;
using enum TVxSSLProtocol;

// What an application can answer in the server's place.
constexpr TTLSExtensionTypes kConfigurable = {etUnknown,
                                              etServerName,
                                              etCertificateStatusRequest,
                                              etSignedCertificateTimestamp,
                                              etApplicationLayerProtocolNegotiation,
                                              etTLSChannelId,
                                              etSupportedGroups,
                                              etEllipticCurvePointFormats};

}  // namespace

TVxSSLProtocol TServerChoices::ChooseProtocol() const {
  if (const auto* listed = hello_.extensions.Find<TTLSSupportedVersionsExtension>()) {
    // No client of TLS 1.3 offers SSL 3.0 in the old field (RFC 8446 appendix D.5).
    if (listed->Versions.Contains(spTls13) &&
        hello_.version < TVxSSLVersionHelper::VersionFromProtocol(spTls1)) {
      RaiseAlert(adProtocolVersion, seNotAgreeOnProtocol);
    }
    // With the extension present, the old version field no longer limits the choice. A hello with
    // the old field at TLS 1.2 and a list of TLS 1.3 and 1.2 can get TLS 1.3.
    return TVxSSLVersionHelper::ChooseProtocol(options_.Protocols & listed->Versions, spTls13);
  }
  return TVxSSLVersionHelper::ChooseProtocol(
      options_.Protocols, TVxSSLVersionHelper::ProtocolFromVersion(hello_.version));
}

void TServerChoices::CheckHello(TVxSSLProtocol protocol) const {
  const TTLSHelloExtensions& extensions = hello_.extensions;
  const auto* key = extensions.Find<TTLSPreSharedKeyExtension>();
  // The pre-shared key has to come last, because its binders cover the hello up to where they
  // start. A found key means the list is not empty, so std::prev is valid.
  if (key && key != std::prev(extensions.end())->get()) RaiseIllegalParameter(seInvalidMessage);

  bool offers_null = false;
  for (const uint8_t method : hello_.compression_methods) {
    offers_null |= TVxCompressionHelper::CompressionFromMethod(method) == TVxCompression::csNone;
  }
  // Other methods may be offered beside null, but a list without it, or an empty one, ends the
  // handshake.
  if (!offers_null) RaiseAlert(adHandshakeFailure, seVerifyCompressAlgFailed);

  if (protocol == spTls13) {
    // These are demanded even of a client that offers a pre-shared key, since a resumed session
    // still makes a new key exchange.
    if (!extensions.Find<TTLSSignatureAlgorithmsExtension>() ||
        !extensions.Find<TTLSSupportedGroupsExtension>() ||
        !extensions.Find<TTLSKeyShareExtension>()) {
      RaiseAlert(adMissingExtension, seMissingExtension);
    }
  } else if (protocol != spSsl3 && !UsesExtendedMasterSecret(protocol) &&
             options_.ExtendedMasterSecretMode == TVxExtendedMasterSecretMode::emsmRequire) {
    RaiseAlert(adHandshakeFailure, seExtendedMasterSecretModeRequired);
  }
}

bool TServerChoices::UsesExtendedMasterSecret(TVxSSLProtocol protocol) const {
  // TLS 1.3 is left out because its key schedule covers the transcript by itself.
  return protocol != spSsl3 && protocol != spTls13 &&
         options_.ExtendedMasterSecretMode != TVxExtendedMasterSecretMode::emsmDisable &&
         hello_.extensions.Find<TTLSExtendedMasterSecretExtension>();
}

bool TServerChoices::IsCommon(TVxSSLCipherAlgorithm suite, TVxSSLProtocol protocol) const {
  return hello_.Offers(suite) && std::ranges::count(options_.CipherSuites, suite) > 0 &&
         TCipherSuites::Info(suite).protocols.Contains(protocol);
}

TVxSSLCipherAlgorithm TServerChoices::ChooseCipherSuite(TVxSSLProtocol protocol,
                                                        const TVxKey& key) const {
  for (const TVxSSLCipherAlgorithm suite : hello_.suites) {
    if (!IsCommon(suite, protocol) || !KeyFitsSuite(key, suite, protocol)) continue;
    // A TLS 1.3 suite says nothing about the key exchange, and an RSA suite needs no group. For
    // the rest a group must exist now, because SendServerKeyExchange takes the value of
    // ChooseGroup without a check.
    if (protocol == spTls13 || FamilyOf(suite) == TSuiteFamily::kRsa || ChooseGroup(suite))
      return suite;
  }
  RaiseAlert(adHandshakeFailure, seVerifyEncAlgFailed);
}

std::vector<TVxKExNamedGroupType> TServerChoices::CommonGroups() const {
  std::vector<TVxKExNamedGroupType> common;
  if (const auto* offered = hello_.extensions.Find<TTLSSupportedGroupsExtension>())
    common = offered->Groups;
  // Erasing from the client's list, rather than from the server's, keeps the client's order.
  // Without the extension the result is empty.
  std::erase_if(common,
                [&](auto group) { return !options_.SupportedKExNamedGroups.Contains(group); });
  return common;
}

std::optional<TVxKExNamedGroupType> TServerChoices::ChooseGroup(TVxSSLCipherAlgorithm suite) const {
  const bool wants_curve = IsEcdheSuite(suite);
  for (const TVxKExNamedGroupType group : CommonGroups()) {
    // True when the kinds match: a finite field gives true != false for a DHE suite, a curve gives
    // false != true for an ECDHE suite.
    if (IsFiniteField(group) != wants_curve) return group;
  }
  if (wants_curve) return std::nullopt;

  // The prime itself is sent, so the client need not know it by name.
  using enum TVxKExNamedGroupType;
  // Reached only for DHE when no common group was found; the smallest enabled prime wins.
  for (const auto group :
       {kex_ffDHE2048, kex_ffDHE3072, kex_ffDHE4096, kex_ffDHE6144, kex_ffDHE8192}) {
    if (options_.SupportedKExNamedGroups.Contains(group)) return group;
  }
  return std::nullopt;
}

TTLSKeyShareExtension::Entry TServerChoices::ChooseKeyShare() const {
  const auto usable = [&](TVxKExNamedGroupType group) {
    return IsTls13Group(group) && options_.SupportedKExNamedGroups.Contains(group);
  };
  for (const auto& share : hello_.extensions.Find<TTLSKeyShareExtension>()->Entries) {
    // A usable share wins over a group that the client prefers but sent no share for, which saves
    // a round trip.
    if (!usable(share.Group)) continue;
    TTLSKeyShareExtension::CheckEntry(share);
    return share;
  }
  const std::vector<TVxKExNamedGroupType> common = CommonGroups();
  const auto group = std::ranges::find_if(common, IsTls13Group);
  if (group == common.end()) RaiseIllegalParameter(seVerifyKeyExAlgFailed);
  // The empty KeyExchange is what makes SendServerFlight13 send a HelloRetryRequest.
  return {*group};
}

TTLSHelloExtensions TServerChoices::AnswerExtensions(const TTLSHelloExtensions& configured) const {
  TTLSHelloExtensions answers;
  for (const auto& extension : configured) {
    if (kConfigurable.Contains(extension->GetKind()) && hello_.extensions.HasLike(*extension))
      answers.Put(*extension);
  }

  // The newer extension displaces the older one even if the server has no limit to announce; then
  // neither is answered.
  if (hello_.extensions.Find<TTLSRecordSizeLimitExtension>()) {
    if (options_.RecordSizeLimit > 0) {
      answers.FindOrAdd<TTLSRecordSizeLimitExtension>().SetRecordSizeLimit(
          options_.RecordSizeLimit);
    }
  } else if (const auto* length = hello_.extensions.Find<TTLSMaxFragmentLengthExtension>()) {
    answers.Put(*length);
  }
  return answers;
}

THelloRandom TServerChoices::NewRandom(TVxSSLProtocol protocol) const {
  THelloRandom random = NewHelloRandom();
  const TVxSSLProtocol highest = TVxSSLVersionHelper::HighestProtocol(options_.Protocols);
  if (protocol < highest && highest >= spTls12) {
    // The index is 1 for TLS 1.2 and 0 for anything lower. A server with TLS 1.3 enabled that
    // settles on TLS 1.2 uses entry 1; one whose best is TLS 1.1 never gets here.
    const ByteView sentinel = DowngradeSentinels[protocol == spTls12];
    CopyBytes(sentinel, ByteSpan(random).last(sentinel.size()).data());
  }
  return random;
}

}  // namespace tazmir
