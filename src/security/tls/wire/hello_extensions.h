// The list of a message's extensions, and what all extensions have in common. They themselves are
// in extensions.h.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "security/tls/wire/message.h"

namespace tazmir {

enum class TTLSExtensionType {
  etUnknown,
  etServerName,
  etMaxFragmentLength,
  etRecordSizeLimit,
  etExtendedMasterSecret,
  etSessionTicket,
  etSignatureAlgorithms,
  etCertificateStatusRequest,
  etSignedCertificateTimestamp,
  etApplicationLayerProtocolNegotiation,
  etTLSChannelId,
  etSupportedGroups,
  etEllipticCurvePointFormats,
  etRenegotiationIndication,
  etClientHelloPadding,
  etSupportedVersions,
  etPskKeyExchangeModes,
  etPreSharedKey,
  etEarlyData,
  etCookie,
  etSignatureAlgorithmsCert,
  etKeyShare,
  etPostHandshakeAuth,
  etGrease,
};
using TTLSExtensionTypes = TEnumSet<TTLSExtensionType>;

// The content of one extension. `end` is always the local one: a client writes the client's form
// and reads the server's. Decoders fill a new object and raise EVxAlertError.
class TTLSHelloExtension {
 public:
  virtual ~TTLSHelloExtension() = default;

  [[nodiscard]] virtual TTLSExtensionType GetKind() const = 0;
  [[nodiscard]] virtual uint16_t GetExtensionType() const;  // The wire code.
  [[nodiscard]] virtual std::unique_ptr<TTLSHelloExtension> Clone() const = 0;
  [[nodiscard]] std::string ClassName() const;

  // The body alone. By default none is written, and what comes is passed over.
  virtual void Encode(THandshakeMessage& /*message*/, TVxSSLConnectionEnd /*end*/) const {}
  virtual void Decode(TMessageReader& /*body*/, TVxSSLConnectionEnd /*end*/) {}

 protected:
  TTLSHelloExtension() = default;
  TTLSHelloExtension(const TTLSHelloExtension&) = default;
  TTLSHelloExtension& operator=(const TTLSHelloExtension&) = default;
};

// What an extension class derives from to get its kind and Clone().
template <class Self, TTLSExtensionType Kind, class Base = TTLSHelloExtension>
struct TExtensionOf : Base {
  static constexpr TTLSExtensionType kKind = Kind;

  TTLSExtensionType GetKind() const override { return Kind; }
  std::unique_ptr<TTLSHelloExtension> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

// Extensions in their order on the wire, at most one of each kind. A value: copies are deep.
class TTLSHelloExtensions {
 public:
  TTLSHelloExtensions() = default;
  TTLSHelloExtensions(const TTLSHelloExtensions& source);
  TTLSHelloExtensions(TTLSHelloExtensions&&) = default;
  TTLSHelloExtensions& operator=(const TTLSHelloExtensions& source);
  TTLSHelloExtensions& operator=(TTLSHelloExtensions&&) = default;

  // Whether a client would send the same bytes for both.
  bool operator==(const TTLSHelloExtensions& other) const;

  [[nodiscard]] size_t Count() const { return items_.size(); }
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  // Whether the list holds one of the same kind, or for an unknown one of the same code.
  [[nodiscard]] bool HasLike(const TTLSHelloExtension& extension) const;

  // A second GREASE extension is dropped. Any other duplicate raises seExtensionClassDuplicated.
  void Add(std::unique_ptr<TTLSHelloExtension> extension);

  // Puts a copy in the place of the one like it, or else at the end.
  void Put(const TTLSHelloExtension& extension);

  // Null if there is none.
  template <std::derived_from<TTLSHelloExtension> Extension>
  [[nodiscard]] const Extension* Find() const {
    return static_cast<const Extension*>(FindKind(Extension::kKind));
  }

  template <std::derived_from<TTLSHelloExtension> Extension>
  Extension& FindOrAdd() {
    if (!FindKind(Extension::kKind)) Add(std::make_unique<Extension>());
    return static_cast<Extension&>(*FindKind(Extension::kKind));
  }

  template <std::derived_from<TTLSHelloExtension> Extension>
  void Remove() {
    Remove({Extension::kKind});
  }
  void Remove(TTLSExtensionTypes kinds);

  // Appends the block; an empty list has none. GREASE goes first and pre_shared_key last, and a
  // short ClientHello is padded to 512 bytes. In TLS 1.3, ServerHello and EncryptedExtensions each
  // take their share of one list.
  void Encode(THandshakeMessage& message, TVxSSLConnectionEnd end, TVxSSLProtocol protocol) const;

  // Adds the extensions of the block, unless `reader` is at its end. Raises EVxAlertError.
  void Decode(TMessageReader& reader, TVxSSLConnectionEnd end);

 private:
  [[nodiscard]] TTLSHelloExtension* FindKind(TTLSExtensionType kind) const;

  std::vector<std::unique_ptr<TTLSHelloExtension>> items_;
};

}  // namespace tazmir
