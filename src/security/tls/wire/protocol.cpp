/*
 * Conversions between the wire codes of TLS and the library's enumerations, and the choice of a
 * protocol from a set. The version functions are arithmetic on enumerator values, so they depend
 * on the order and numbering of TVxSSLProtocol. HighestProtocol and ChooseProtocol both build on
 * TryChooseProtocol, and differ in what they do when it finds nothing.
 */
#include "security/tls/wire/protocol.h"

#include <algorithm>
#include <bit>

#include "runtime/utility.h"
#include "security/tls/wire/alert.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using enum TVxSSLProtocol;

constexpr uint16_t kSsl3Version = 0x0300;
constexpr uint16_t kTls12Version = 0x0303;

}  // namespace

std::optional<TVxSSLProtocol> TVxSSLVersionHelper::TryChooseProtocol(TVxSSLProtocols protocols,
                                                                     TVxSSLProtocol limit) {
  // From newest to oldest, so the first match is the highest. A protocol missing from this list
  // could never be chosen.
  for (const TVxSSLProtocol protocol : {spTls13, spTls12, spTls11, spTls1, spSsl3}) {
    if (protocol <= limit && protocols.Contains(protocol)) return protocol;
  }
  return std::nullopt;
}

TVxSSLProtocol TVxSSLVersionHelper::ChooseProtocol(TVxSSLProtocols protocols,
                                                   TVxSSLProtocol limit) {
  if (const auto protocol = TryChooseProtocol(protocols, limit)) return *protocol;
  RaiseAlert(TVxAlertDescription::adProtocolVersion, seNotAgreeOnProtocol);
}

TVxSSLProtocol TVxSSLVersionHelper::ProtocolFromVersion(uint16_t version) {
  // Versions outside the range go to its nearest end: 0x0304 becomes 0x0303, which gives 3, and
  // 0x0200 becomes 0x0300, which gives 0.
  return TVxSSLProtocol(std::clamp(version, kSsl3Version, kTls12Version) - kSsl3Version);
}

uint16_t TVxSSLVersionHelper::VersionFromProtocol(TVxSSLProtocol protocol) {
  return kSsl3Version + ToUnderlying(std::min(protocol, spTls12));
}

TVxSSLProtocol TVxSSLVersionHelper::LowestProtocol(TVxSSLProtocols protocols) {
  // The lowest set bit is the lowest protocol. An empty set has no such bit, and the count would
  // then be the width of the number, hence the separate case.
  return protocols.IsEmpty() ? spSsl3 : TVxSSLProtocol(std::countr_zero(protocols.Bits()));
}

TVxSSLProtocol TVxSSLVersionHelper::HighestProtocol(TVxSSLProtocols protocols) {
  return TryChooseProtocol(protocols, spTls13).value_or(spSsl3);
}

TVxCompression TVxCompressionHelper::CompressionFromMethod(uint8_t method) {
  if (method > 1) throw EVxError(seInvalidCompressionAlgorithm);
  return method == 0 ? TVxCompression::csNone : TVxCompression::csRequired;
}

TBytes TVxCompressionHelper::CompressionMethods(TVxCompression compression) {
  if (compression == TVxCompression::csRequired) throw EVxError(seInvalidCompressionAlgorithm);
  return {0};
}

TVxContentType TVxLayersHelper::ContentTypeFromByte(uint8_t code) {
  using enum TVxContentType;
  const auto type = TVxContentType(code);
  return type >= ctChangeCipherSpec && type <= ctHeartBeat ? type : ctUnknown;
}

TVxHandshakeType TVxLayersHelper::HandshakeTypeFromByte(uint8_t code) {
  // The index in the table is the enumerator: code 11 stands at index 6, which is htCertificate.
  // Code 3 is not in the table and gives htNothing.
  const auto found = std::ranges::find(HandshakeTypeCodes, code);
  if (found == HandshakeTypeCodes.end()) return TVxHandshakeType::htNothing;
  return TVxHandshakeType(found - HandshakeTypeCodes.begin());
}

}  // namespace tazmir
