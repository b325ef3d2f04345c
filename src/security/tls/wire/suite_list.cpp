/*
 * Builds the default lists of cipher suites, converts suites to and from their names, and sorts
 * them into families. Both default lists come from one table in order of preference, the short one
 * being its beginning. FamilyOf relies on the order of the suite enumeration instead, and
 * IsEcdheSuite rests on it.
 */
#include "security/tls/wire/suite_list.h"

#include "security/crypto/registry/cipher_suites.h"

namespace tazmir {
namespace {

using enum TSuiteFamily;
using enum TVxSSLCipherAlgorithm;

// Counts the leading rows of the table below: three suites of TLS 1.3, six of ECDHE and two of
// DHE. Inserting, removing or moving a row among them changes the short list, so this number must
// be kept in step.
constexpr size_t kShortListSize = 11;
constexpr std::array kDefaultSuites = {
    caAES_256_GCM_SHA384,
    caAES_128_GCM_SHA256,
    caCHACHA20_POLY1305_SHA256,
    caECDHE_RSA_AES_256_GCM_SHA384,
    caECDHE_RSA_AES_128_GCM_SHA256,
    caECDHE_RSA_CHACHA20_POLY1305_SHA256,
    caECDHE_ECDSA_AES_256_GCM_SHA384,
    caECDHE_ECDSA_AES_128_GCM_SHA256,
    caECDHE_ECDSA_CHACHA20_POLY1305_SHA256,
    caDHE_RSA_AES_256_GCM_SHA384,
    caDHE_RSA_AES_128_GCM_SHA256,
    caECDHE_RSA_AES_256_CBC_SHA,
    caECDHE_RSA_AES_128_CBC_SHA,
    caECDHE_RSA_AES_256_CBC_SHA384,
    caECDHE_RSA_AES_128_CBC_SHA256,
    caECDHE_RSA_3DES_168_CBC_SHA,
    caECDHE_ECDSA_AES_256_CBC_SHA,
    caECDHE_ECDSA_AES_128_CBC_SHA,
    caECDHE_ECDSA_AES_256_CBC_SHA384,
    caECDHE_ECDSA_AES_128_CBC_SHA256,
    caECDHE_ECDSA_3DES_168_CBC_SHA,
    caDHE_RSA_AES_256_CBC_SHA,
    caDHE_RSA_AES_128_CBC_SHA,
    caDHE_RSA_AES_256_CBC_SHA256,
    caDHE_RSA_AES_128_CBC_SHA256,
    caDHE_RSA_3DES_168_CBC_SHA,
    caRSA_AES_256_GCM_SHA384,
    caRSA_AES_128_GCM_SHA256,
    caRSA_AES_256_CBC_SHA,
    caRSA_AES_128_CBC_SHA,
    caRSA_AES_256_CBC_SHA256,
    caRSA_AES_128_CBC_SHA256,
    caRSA_3DES_168_CBC_SHA,
};

}  // namespace

std::string_view TVxSSLCipherSuiteItem::GetAsText() const {
  return TCipherSuites::CipherSuiteName(CipherAlgorithm);
}

void TVxSSLCipherSuiteItem::SetAsText(std::string_view text) {
  CipherAlgorithm = TCipherSuites::ParseCipherSuiteName(text);
}

TVxSSLCipherSuites::TVxSSLCipherSuites(std::initializer_list<TVxSSLCipherAlgorithm> suites) {
  for (const TVxSSLCipherAlgorithm suite : suites) Add({suite});
}

TVxSSLCipherAlgorithmArray TVxSSLCipherSuites::GetCipherAlgorithms() const {
  TVxSSLCipherAlgorithmArray suites;
  for (const TVxSSLCipherSuiteItem& item : *this) suites.push_back(item.CipherAlgorithm);
  return suites;
}

TVxSSLCipherSuites DefaultCipherSuites(bool short_list) {
  TVxSSLCipherSuites suites;
  const size_t count = short_list ? kShortListSize : kDefaultSuites.size();
  for (size_t i = 0; i < count; ++i) suites.Add({kDefaultSuites[i]});
  return suites;
}

bool IsDefaultCipherSuites(const TVxSSLCipherSuites& suites, bool short_list) {
  // Compares with a freshly built list, suite by suite, so the same suites in another order do not
  // count as the default.
  return suites == DefaultCipherSuites(short_list);
}

// The enumeration keeps each family together.
TSuiteFamily FamilyOf(TVxSSLCipherAlgorithm suite) {
  // Each test names the first suite of a family, and the tests run from the highest family down,
  // so the first that holds decides. A new suite must be placed within its family's range in the
  // enumeration. Whatever lies below caRSA_RC4_128_MD5 counts as anonymous.
  if (suite >= caAES_128_GCM_SHA256) return kTls13;
  if (suite >= caECDHE_ECDSA_RC4_128_SHA) return kEcdheEcdsa;
  if (suite >= caECDHE_RSA_RC4_128_SHA) return kEcdheRsa;
  if (suite >= caDHE_RSA_DES_56_CBC_SHA) return kDheRsa;
  if (suite >= caRSA_RC4_128_MD5) return kRsa;
  return kAnonymous;
}

bool IsEcdheSuite(TVxSSLCipherAlgorithm suite) {
  // Suites of TLS 1.3 give false, since they do not name a key exchange.
  return FamilyOf(suite) == kEcdheRsa || FamilyOf(suite) == kEcdheEcdsa;
}

}  // namespace tazmir
