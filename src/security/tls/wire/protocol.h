// The vocabulary of TLS: versions, content types and handshake types, with their wire codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "security/base/compression.h"
#include "security/crypto/registry/tls_identifiers.h"

namespace tazmir {

enum class TVxSSLConnectionEnd { ceClient, ceServer };

[[nodiscard]] constexpr TVxSSLConnectionEnd PeerOf(TVxSSLConnectionEnd end) {
  return end == TVxSSLConnectionEnd::ceClient ? TVxSSLConnectionEnd::ceServer
                                              : TVxSSLConnectionEnd::ceClient;
}

enum class TVxExtendedMasterSecretMode { emsmDisable, emsmAllow, emsmRequire };

// What came of looking for the next record.
enum class TVxSSLStatus { ssOK, ssMessageIncomplete, ssShuttedDown };

// The values of these three are their wire codes.
enum class TVxKeyUpdateRequest : uint8_t { kurUpdateNotRequested, kurUpdateRequested };
enum class TVxECurveDomainType : uint8_t {
  ecdtExplicitPrime = 1,
  ecdtExplicitChar2,
  ecdtNamedCurve,
};
enum class TVxContentType : uint8_t {
  ctUnknown = 0,
  ctChangeCipherSpec = 20,
  ctAlert,
  ctHandshake,
  ctApplicationData,
  ctHeartBeat,
};

enum class TVxHandshakeType {
  htHelloRequest,
  htClientHello,
  htServerHello,
  htNewSessionTicket,
  htEndOfEarlyData,
  htEncryptedExtensions,
  htCertificate,
  htServerKeyExchange,
  htCertificateRequest,
  htServerHelloDone,
  htCertificateVerify,
  htClientKeyExchange,
  htFinished,
  htKeyUpdate,
  htMessageHash,

  // States of a connection, which no message has as its type.
  htShuttdownSent,
  htShuttdownRecv,
  htShuttedDown,
  htChangeCipherSpec,
  htNothing,
};
using TVxHandshakeTypes = TEnumSet<TVxHandshakeType>;

// By TVxHandshakeType, up to htMessageHash.
inline constexpr std::array<uint8_t, 15> HandshakeTypeCodes = {0,  1,  2,  4,  5,  8,  11, 12,
                                                               13, 14, 15, 16, 20, 24, 254};

using THelloRandom = std::array<uint8_t, 32>;

struct THelloRandoms {
  THelloRandom client{};
  THelloRandom server{};
};

// The random that makes a ServerHello a HelloRetryRequest (RFC 8446, section 4.1.3).
inline constexpr THelloRandom HelloRetryRequestRandom = {
    0xCF, 0x21, 0xAD, 0x74, 0xE5, 0x9A, 0x61, 0x11, 0xBE, 0x1D, 0x8C, 0x02, 0x1E, 0x65, 0xB8, 0x91,
    0xC2, 0xA2, 0x11, 0x16, 0x7A, 0xBB, 0x8C, 0x5E, 0x07, 0x9E, 0x09, 0xE2, 0xC8, 0xA8, 0x33, 0x9C};

// How a server that could have done better ends its random: below TLS 1.2, and in TLS 1.2.
inline constexpr std::array<std::array<uint8_t, 8>, 2> DowngradeSentinels = {
    {{'D', 'O', 'W', 'N', 'G', 'R', 'D', 0}, {'D', 'O', 'W', 'N', 'G', 'R', 'D', 1}}};

// A version is its two wire bytes as one big-endian number.
class TVxSSLVersionHelper {
 public:
  TVxSSLVersionHelper() = delete;

  // The highest of `protocols` that is not above `limit`. ChooseProtocol raises protocol_version
  // with seNotAgreeOnProtocol when there is none.
  static std::optional<TVxSSLProtocol> TryChooseProtocol(TVxSSLProtocols protocols,
                                                         TVxSSLProtocol limit);
  static TVxSSLProtocol ChooseProtocol(TVxSSLProtocols protocols, TVxSSLProtocol limit);

  // TLS 1.3 shows itself only in supported_versions: here it is 3.3, and 3.4 is TLS 1.2.
  static TVxSSLProtocol ProtocolFromVersion(uint16_t version);
  static uint16_t VersionFromProtocol(TVxSSLProtocol protocol);

  // Both give spSsl3 for the empty set.
  static TVxSSLProtocol LowestProtocol(TVxSSLProtocols protocols);
  static TVxSSLProtocol HighestProtocol(TVxSSLProtocols protocols);
};

class TVxCompressionHelper {
 public:
  TVxCompressionHelper() = delete;

  // DEFLATE is csRequired. Any other method but null raises seInvalidCompressionAlgorithm.
  static TVxCompression CompressionFromMethod(uint8_t method);

  // What a hello offers. The library has no compressor, so that is the null method alone, and
  // csRequired raises seInvalidCompressionAlgorithm.
  static TBytes CompressionMethods(TVxCompression compression);
};

// Bytes without a meaning give ctUnknown and htNothing.
class TVxLayersHelper {
 public:
  TVxLayersHelper() = delete;

  static TVxContentType ContentTypeFromByte(uint8_t code);
  static TVxHandshakeType HandshakeTypeFromByte(uint8_t code);
};

}  // namespace tazmir
