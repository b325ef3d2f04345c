// The cipher suites of a component, in the order of its preference.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "security/base/collection.h"
#include "security/crypto/registry/tls_identifiers.h"

namespace tazmir {

// Its text is the suite's name.
struct TVxSSLCipherSuiteItem {
  TVxSSLCipherAlgorithm CipherAlgorithm = TVxSSLCipherAlgorithm::caNone;

  [[nodiscard]] std::string_view GetAsText() const;
  void SetAsText(std::string_view text);
};

class TVxSSLCipherSuites : public TVxCollection<TVxSSLCipherSuiteItem> {
 public:
  TVxSSLCipherSuites() = default;
  TVxSSLCipherSuites(std::initializer_list<TVxSSLCipherAlgorithm> suites);

  [[nodiscard]] TVxSSLCipherAlgorithmArray GetCipherAlgorithms() const;

  bool operator==(const TVxSSLCipherSuites& other) const {
    return GetCipherAlgorithms() == other.GetCipherAlgorithms();
  }
};

// A client starts with all 33. A server starts with the short list: the first 11, which have
// forward secrecy and an AEAD.
[[nodiscard]] TVxSSLCipherSuites DefaultCipherSuites(bool short_list);
[[nodiscard]] bool IsDefaultCipherSuites(const TVxSSLCipherSuites& suites, bool short_list);

// How a suite agrees on its secret, and who signs for it.
enum class TSuiteFamily { kAnonymous, kRsa, kDheRsa, kEcdheRsa, kEcdheEcdsa, kTls13 };

[[nodiscard]] TSuiteFamily FamilyOf(TVxSSLCipherAlgorithm suite);
[[nodiscard]] bool IsEcdheSuite(TVxSSLCipherAlgorithm suite);

}  // namespace tazmir
