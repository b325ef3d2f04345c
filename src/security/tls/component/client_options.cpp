/*
 * Presents four switches whose state is the presence of an extension in a hello list owned by the
 * caller. Nothing is cached: a getter looks its extension up and a setter goes through Switch, so
 * an edit made directly to the list shows in the getters at once. The constructor writes its
 * defaults into the list, which must therefore be constructed before it.
 */
#include "security/tls/component/client_options.h"

#include "security/tls/wire/extensions.h"

namespace tazmir {
namespace {

// One that is there already keeps its content and its place.
template <class Extension>
void Switch(TTLSHelloExtensions& extensions, bool on, const Extension& initial = {}) {
  if (!on) {
    extensions.Remove<Extension>();
  } else if (!extensions.Find<Extension>()) {
    extensions.Put(initial);
  }
}

}  // namespace

TVxSSLSecurityOptions::TVxSSLSecurityOptions(TTLSHelloExtensions& extensions)
    : extensions_(extensions) {
  SetUseExtendedMasterSecret(true);
  // Takes a ticket extension out if the list came with one, while the other three calls leave
  // existing extensions as they are.
  SetUseSecureSessionResumption(false);
  SetUseSecureRenegotiation(true);
  SetUseSignatureAlgorithmsExtension(true);
}

// Copies the policy and the on/off states, while extensions_ stays bound to this object's own
// list. Extension content does not travel: if both sides have one, the target keeps its own.
TVxSSLSecurityOptions& TVxSSLSecurityOptions::operator=(const TVxSSLSecurityOptions& source) {
  TVxSSLClientPolicy::operator=(source);
  SetUseExtendedMasterSecret(source.UseExtendedMasterSecret());
  SetUseSecureSessionResumption(source.UseSecureSessionResumption());
  SetUseSecureRenegotiation(source.UseSecureRenegotiation());
  SetUseSignatureAlgorithmsExtension(source.UseSignatureAlgorithmsExtension());
  return *this;
}

bool TVxSSLSecurityOptions::UseExtendedMasterSecret() const {
  return extensions_.Find<TTLSExtendedMasterSecretExtension>();
}

void TVxSSLSecurityOptions::SetUseExtendedMasterSecret(bool on) {
  Switch<TTLSExtendedMasterSecretExtension>(extensions_, on);
}

bool TVxSSLSecurityOptions::UseSecureSessionResumption() const {
  return extensions_.Find<TTLSSessionTicketExtension>();
}

void TVxSSLSecurityOptions::SetUseSecureSessionResumption(bool on) {
  Switch<TTLSSessionTicketExtension>(extensions_, on);
}

bool TVxSSLSecurityOptions::UseSecureRenegotiation() const {
  return extensions_.Find<TTLSRenegotiationIndicationExtension>();
}

void TVxSSLSecurityOptions::SetUseSecureRenegotiation(bool on) {
  Switch<TTLSRenegotiationIndicationExtension>(extensions_, on);
}

bool TVxSSLSecurityOptions::UseSignatureAlgorithmsExtension() const {
  return extensions_.Find<TTLSSignatureAlgorithmsExtension>();
}

void TVxSSLSecurityOptions::SetUseSignatureAlgorithmsExtension(bool on) {
  Switch(extensions_, on, TTLSSignatureAlgorithmsExtension::CreateDefault());
}

}  // namespace tazmir
