#pragma once

#include <optional>

#include "security/tls/security_options.h"
#include "security/tls/wire/handshake_messages.h"

namespace tazmir {

// What a server makes of one ClientHello. Where both ends have a list, the client's order decides;
// where they have nothing in common, EVxAlertError is raised. It only views its arguments.
class TServerChoices {
 public:
  TServerChoices(const TClientHello& hello, const TVxSecurityOptions& options)
      : hello_(hello), options_(options) {}

  [[nodiscard]] TVxSSLProtocol ChooseProtocol() const;

  // Raises unless the hello has all that the version and the options demand.
  void CheckHello(TVxSSLProtocol protocol) const;

  [[nodiscard]] bool UsesExtendedMasterSecret(TVxSSLProtocol protocol) const;

  // Whether both ends have enabled it for the version. ChooseCipherSuite also wants one that fits
  // the server's key and has a group.
  [[nodiscard]] bool IsCommon(TVxSSLCipherAlgorithm suite, TVxSSLProtocol protocol) const;
  [[nodiscard]] TVxSSLCipherAlgorithm ChooseCipherSuite(TVxSSLProtocol protocol,
                                                        const TVxKey& key) const;

  // Below TLS 1.3, for a DHE or ECDHE suite.
  [[nodiscard]] std::optional<TVxKExNamedGroupType> ChooseGroup(TVxSSLCipherAlgorithm suite) const;

  // In TLS 1.3, of the groups that it defines; the client's other shares are passed over unread.
  // Without a public value if the client has to be asked for one.
  [[nodiscard]] TTLSKeyShareExtension::Entry ChooseKeyShare() const;

  // The answers to the client's record limits, and those of `configured` that the client has
  // offered and that are not the handshake's own business.
  [[nodiscard]] TTLSHelloExtensions AnswerExtensions(const TTLSHelloExtensions& configured) const;

  // It tells a client that could have had a better version.
  [[nodiscard]] THelloRandom NewRandom(TVxSSLProtocol protocol) const;

 private:
  [[nodiscard]] std::vector<TVxKExNamedGroupType> CommonGroups() const;

  const TClientHello& hello_;
  const TVxSecurityOptions& options_;
};

}  // namespace tazmir
