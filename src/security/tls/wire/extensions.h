// The hello extensions. Each holds what its body says and nothing of a handshake's state.
#pragma once

#include <string>
#include <vector>

#include "security/crypto/registry/algorithms.h"
#include "security/tls/wire/hello_extensions.h"
#include "security/tls/wire/session_info.h"

namespace tazmir {

// One of the sixteen values of RFC 8701, which keep peers tolerant of what they do not know.
[[nodiscard]] uint16_t RandomGreaseCode();

struct TTLSUnknownExtension final
    : TExtensionOf<TTLSUnknownExtension, TTLSExtensionType::etUnknown> {
  uint16_t ExtensionType = 0;
  TBytes Data;

  uint16_t GetExtensionType() const override { return ExtensionType; }
  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSGreaseExtension final : TExtensionOf<TTLSGreaseExtension, TTLSExtensionType::etGrease> {
  uint16_t ExtensionType = RandomGreaseCode();

  uint16_t GetExtensionType() const override { return ExtensionType; }
};

// --- Those that say all by being there

// The base of two of them, which refuse a body.
struct TTLSEmptyExtension : TTLSHelloExtension {
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSExtendedMasterSecretExtension final
    : TExtensionOf<TTLSExtendedMasterSecretExtension, TTLSExtensionType::etExtendedMasterSecret,
                   TTLSEmptyExtension> {};

struct TTLSPostHandshakeAuthExtension final
    : TExtensionOf<TTLSPostHandshakeAuthExtension, TTLSExtensionType::etPostHandshakeAuth,
                   TTLSEmptyExtension> {};

struct TTLSSignedCertificateTimestampExtension final
    : TExtensionOf<TTLSSignedCertificateTimestampExtension,
                   TTLSExtensionType::etSignedCertificateTimestamp> {};

struct TTLSChannelIdExtension final
    : TExtensionOf<TTLSChannelIdExtension, TTLSExtensionType::etTLSChannelId> {};

struct TTLSCertificateStatusRequestExtension final
    : TExtensionOf<TTLSCertificateStatusRequestExtension,
                   TTLSExtensionType::etCertificateStatusRequest> {
  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

// --- Names and sizes

struct TTLSServerNameExtension final
    : TExtensionOf<TTLSServerNameExtension, TTLSExtensionType::etServerName> {
  std::vector<std::string> ServerNames;  // The server's form has none.

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSApplicationLayerProtocolNegotiationExtension final
    : TExtensionOf<TTLSApplicationLayerProtocolNegotiationExtension,
                   TTLSExtensionType::etApplicationLayerProtocolNegotiation> {
  std::vector<std::string> Protocols;

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

enum class TVxMaxFragmentLengthType : uint8_t { mfl_2_9 = 1, mfl_2_10, mfl_2_11, mfl_2_12 };

struct TTLSMaxFragmentLengthExtension final
    : TExtensionOf<TTLSMaxFragmentLengthExtension, TTLSExtensionType::etMaxFragmentLength> {
  TVxMaxFragmentLengthType MaxFragmentLength = TVxMaxFragmentLengthType::mfl_2_9;

  [[nodiscard]] size_t GetLength() const { return 256 << static_cast<int>(MaxFragmentLength); }
  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

class TTLSRecordSizeLimitExtension final
    : public TExtensionOf<TTLSRecordSizeLimitExtension, TTLSExtensionType::etRecordSizeLimit> {
 public:
  // A received limit may exceed what the protocol's records hold: the peer takes records of any
  // size. Decoding one below 64 raises seWrongExtensionData.
  [[nodiscard]] int RecordSizeLimit() const { return limit_; }

  // To announce: from 64 to 16385; anything else raises seWrongExtensionData.
  void SetRecordSizeLimit(int limit);

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;

 private:
  static constexpr int kMinLimit = 64;

  int limit_ = 16384;
};

struct TTLSClientHelloPaddingExtension final
    : TExtensionOf<TTLSClientHelloPaddingExtension, TTLSExtensionType::etClientHelloPadding> {
  size_t PaddingLength = 0;

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

// --- Versions and algorithms. Decoding passes over values that the library does not know.

struct TTLSSupportedVersionsExtension final
    : TExtensionOf<TTLSSupportedVersionsExtension, TTLSExtensionType::etSupportedVersions> {
  TVxSSLProtocols Versions;  // The client's, written from the highest down. SSL 3.0 never is.
  TVxSSLProtocol SelectedVersion = TVxSSLProtocol::spSsl3;  // The server's: always TLS 1.3.

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

using TVxSSLSignatureSchemes = std::vector<TVxSSLSignatureScheme>;

// A list with its 16-bit length, as a CertificateRequest of TLS 1.2 has one too.
void WriteSignatureAlgorithms(THandshakeMessage& message, const TVxSSLSignatureSchemes& schemes);
[[nodiscard]] TVxSSLSignatureSchemes ReadSignatureAlgorithms(TMessageReader& reader);

struct TTLSSignatureSchemeList : TTLSHelloExtension {
  TVxSSLSignatureSchemes Schemes;

  // Both raise seDuplicateKExNamedGroup for a scheme that is there already. The second takes the
  // first scheme with these algorithms, or raises seInvalidSignatureSchemeAlgorithm.
  void Add(TVxSSLSignatureScheme scheme);
  void AddByHashAndKey(TVxHashAlgorithm hash, TVxAsymmetricAlgorithm key);

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSSignatureAlgorithmsExtension final
    : TExtensionOf<TTLSSignatureAlgorithmsExtension, TTLSExtensionType::etSignatureAlgorithms,
                   TTLSSignatureSchemeList> {
  // With all fifteen schemes.
  [[nodiscard]] static TTLSSignatureAlgorithmsExtension CreateDefault();
};

struct TTLSSignatureAlgorithmsCertExtension final
    : TExtensionOf<TTLSSignatureAlgorithmsCertExtension,
                   TTLSExtensionType::etSignatureAlgorithmsCert, TTLSSignatureSchemeList> {};

struct TTLSSupportedGroupsExtension final
    : TExtensionOf<TTLSSupportedGroupsExtension, TTLSExtensionType::etSupportedGroups> {
  std::vector<TVxKExNamedGroupType> Groups;
  uint16_t GreaseCode = 0;  // Written first, unless it is 0.

  // These raise seDuplicateKExNamedGroup for a group that is there already.
  void Add(TVxKExNamedGroupType group);
  void Add(TVxECName curve);
  void Add(TVxFiniteFieldGroupType group);
  [[nodiscard]] bool Contains(TVxKExNamedGroupType group) const;

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

enum class TVxECPointFormat {
  ecpfUncompressed,
  ecpfAnsiX962CompressedPrime,
  ecpfAnsiX962CompressedChar2,
};

struct TTLSEllipticCurvePointFormatsExtension final
    : TExtensionOf<TTLSEllipticCurvePointFormatsExtension,
                   TTLSExtensionType::etEllipticCurvePointFormats> {
  // Whatever this holds, only the uncompressed format is offered.
  TEnumSet<TVxECPointFormat> Formats = {TVxECPointFormat::ecpfUncompressed};

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

// --- Keys and sessions

// To choose the groups of a client's shares, add them here. Each handshake makes its own keys.
struct TTLSKeyShareExtension final
    : TExtensionOf<TTLSKeyShareExtension, TTLSExtensionType::etKeyShare> {
  struct Entry {
    TVxKExNamedGroupType Group;
    TBytes KeyExchange;  // The public value.
  };

  std::vector<Entry> Entries;  // A server's has exactly one.
  bool GroupsOnly = false;     // The form of a HelloRetryRequest.
  uint16_t GreaseCode = 0;     // Of a client's first share, unless it is 0.

  // Raises seDuplicateKExNamedGroup for a group that is there already.
  void Add(TVxKExNamedGroupType group, TBytes key_exchange = {});
  [[nodiscard]] const Entry* Find(TVxKExNamedGroupType group) const;

  // Raises illegal_parameter for a finite-field value of the wrong size or outside its group. A
  // server's share is checked as it is read; a client's only when the server takes it, so that a
  // share that it passes over cannot end the handshake.
  static void CheckEntry(const Entry& entry);

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

// The Finished values of the handshake before this one (RFC 5746). A first handshake has neither,
// and the client's form never has the server's.
struct TTLSRenegotiationIndicationExtension final
    : TExtensionOf<TTLSRenegotiationIndicationExtension,
                   TTLSExtensionType::etRenegotiationIndication> {
  TBytes ClientVerifyData;
  TBytes ServerVerifyData;

  // Called on what this end remembers. Raises unless `received` says the same.
  void Verify(const TTLSRenegotiationIndicationExtension& received, TVxSSLConnectionEnd end) const;

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSSessionTicketExtension final
    : TExtensionOf<TTLSSessionTicketExtension, TTLSExtensionType::etSessionTicket> {
  TBytes Ticket;

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

enum class TVxPskKeyExchangeMode { kemPskOnly, kemPskWithECDHE };

struct TTLSPskKeyExchangeModesExtension final
    : TExtensionOf<TTLSPskKeyExchangeModesExtension, TTLSExtensionType::etPskKeyExchangeModes> {
  TEnumSet<TVxPskKeyExchangeMode> Modes = {TVxPskKeyExchangeMode::kemPskOnly,
                                           TVxPskKeyExchangeMode::kemPskWithECDHE};

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

// A client writes zeros for its binders, which the handshake fills in afterwards. Writing a ticket
// that has outlived its lifetime raises seSesionTicketTimeExpired.
struct TTLSPreSharedKeyExtension final
    : TExtensionOf<TTLSPreSharedKeyExtension, TTLSExtensionType::etPreSharedKey> {
  TVxNewSessionTicketList Identities;
  TVxHashAlgorithm HashAlgorithm = TVxHashAlgorithm::haSHA2_256;
  size_t BindersSize = 0;       // As decoded: the bytes at the end that the binders do not cover.
  size_t SelectedIdentity = 0;  // The server's form.

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSEarlyDataExtension final
    : TExtensionOf<TTLSEarlyDataExtension, TTLSExtensionType::etEarlyData> {
  uint32_t MaxEarlyDataSize = 0;  // 0 is an empty body.

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

struct TTLSCookieExtension final : TExtensionOf<TTLSCookieExtension, TTLSExtensionType::etCookie> {
  TBytes Cookie;

  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end) const override;
  void Decode(TMessageReader& body, TVxSSLConnectionEnd end) override;
};

}  // namespace tazmir
