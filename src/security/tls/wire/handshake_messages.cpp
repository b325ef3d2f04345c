/*
 * Turns the bodies of handshake messages into values and back. Each reader takes the fields in
 * wire order and ends with ExpectEnd, and the writers put them out in the same order, with the
 * protocol deciding which fields exist. Both hellos share the code for their first three fields
 * and leave the rest to their own Read and Write. Extension blocks go through TTLSHelloExtensions,
 * which is told the end that does the coding: a ClientHello is decoded as ceServer and encoded as
 * ceClient.
 */
#include "security/tls/wire/handshake_messages.h"

#include <algorithm>

#include "security/base/environment.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/wire/alert.h"

namespace tazmir {
namespace {

using enum TVxHandshakeType;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;

constexpr size_t kMaxSessionIdSize = 32;
constexpr size_t kMaxCompressionMethods = 3;
constexpr uint16_t kEmptyRenegotiationInfoCode = 0x00FF;
constexpr std::array<uint8_t, 2> kSigningKeyTypes = {1, 64};  // rsa_sign and ecdsa_sign.

// The three fields that both hellos start with.
template <class Hello>
Hello ReadHelloStart(TMessageReader& body) {
  Hello hello;
  hello.version = body.ReadInt16();
  // Checked before the other fields, so that a hello that is too old gets protocol_version
  // whatever follows. There is no upper bound here: a higher version passes and is left to the
  // handshake.
  if (hello.version < TVxSSLVersionHelper::VersionFromProtocol(spSsl3)) {
    RaiseAlert(TVxAlertDescription::adProtocolVersion, TVxErrorCode::seNotAgreeOnProtocol);
  }
  CopyBytes(body.ReadBytes(hello.random.size()), hello.random.data());
  hello.session_id = ToBytes(body.ReadBuf8());
  // The length byte could announce up to 255 bytes. An id of 32 passes, one of 33 does not, and an
  // empty one is fine.
  if (hello.session_id.size() > kMaxSessionIdSize) RaiseDecodeError();
  return hello;
}

THandshakeMessage WriteHelloStart(TVxHandshakeType type, const auto& hello) {
  THandshakeMessage message(type);
  message.WriteInt16(hello.version);
  message.WriteBuf(hello.random);
  message.WriteBuf8(hello.session_id);
  return message;
}

// Whatever is wrong with a piece of DER is a decode_error.
auto DecodeDer(const auto& decode) {
  try {
    return decode();
  } catch (const Exception&) {
    RaiseDecodeError();
  }
}

}  // namespace

bool TClientHello::Offers(TVxSSLCipherAlgorithm suite) const {
  // A linear search that Read runs for each code. The list holds known suites once each, so it
  // stays short however many codes a peer sends.
  return std::ranges::count(suites, suite) > 0;
}

TClientHello TClientHello::Read(TMessageReader body) {
  auto hello = ReadHelloStart<TClientHello>(body);

  TMessageReader codes(body.ReadBuf16());
  // Reads before it tests for the end, so an empty list reaches ReadInt16 instead of passing as a
  // hello without suites.
  do {
    const uint16_t code = codes.ReadInt16();
    const TVxSSLCipherAlgorithm suite = TCipherSuites::CipherSuiteByCode(code);
    // The client's order survives, and a repeated suite keeps its first place. If the library
    // knows none of the codes, suites ends up empty and nothing is raised here.
    if (suite != TVxSSLCipherAlgorithm::caNone && !hello.Offers(suite))
      hello.suites.push_back(suite);
    hello.signals_renegotiation |= code == kEmptyRenegotiationInfoCode;
  } while (!codes.AtEnd());

  hello.compression_methods = ToBytes(body.ReadBuf8());
  if (hello.compression_methods.empty() ||
      hello.compression_methods.size() > kMaxCompressionMethods) {
    RaiseDecodeError();
  }
  hello.extensions.Decode(body, ceServer);
  body.ExpectEnd();
  return hello;
}

THandshakeMessage TClientHello::Write() const {
  THandshakeMessage message = WriteHelloStart(htClientHello, *this);
  message.WriteVector16([&] {
    for (const auto suite : suites) message.WriteInt16(TCipherSuites::Info(suite).code);
  });
  message.WriteBuf8(compression_methods);
  // The protocol holds nothing back in a ClientHello: BelongsIn refuses only the padding there,
  // whatever the version.
  extensions.Encode(message, ceClient, TVxSSLVersionHelper::ProtocolFromVersion(version));
  return message;
}

TServerHello TServerHello::Read(TMessageReader body) {
  auto hello = ReadHelloStart<TServerHello>(body);
  // A code that the library does not know becomes caNone, which the caller has to look for.
  hello.suite = TCipherSuites::CipherSuiteByCode(body.ReadInt16());
  hello.compression_method = body.ReadInt8();
  hello.extensions.Decode(body, ceClient);
  body.ExpectEnd();

  // The key share is decoded without sight of the random that marks a HelloRetryRequest, so the
  // two are compared here. A retry may only name a group and a plain ServerHello must bring a key;
  // a hello with no share passes.
  const auto* share = hello.extensions.Find<TTLSKeyShareExtension>();
  if (share && share->GroupsOnly != hello.IsRetryRequest()) {
    RaiseIllegalParameter(TVxErrorCode::seWrongExtensionData);
  }
  return hello;
}

THandshakeMessage TServerHello::Write(TVxSSLProtocol protocol) const {
  THandshakeMessage message = WriteHelloStart(htServerHello, *this);
  message.WriteInt16(TCipherSuites::Info(suite).code);
  message.WriteInt8(compression_method);
  // For TLS 1.3 this writes only the extensions that may go in the clear. The others stay in the
  // list and can be encoded into EncryptedExtensions.
  extensions.Encode(message, ceServer, protocol);
  return message;
}

TCertificateMessage TCertificateMessage::Read(TMessageReader body, TVxSSLProtocol protocol) {
  TCertificateMessage message;
  if (protocol == spTls13) message.request_context = ToBytes(body.ReadBuf8());
  // An empty list is valid and leaves certificates empty.
  for (TMessageReader list(body.ReadBuf24()); !list.AtEnd();) {
    const ByteView der = list.ReadBuf24();
    if (protocol == spTls13) list.ReadBuf16();  // Its extensions, of which none was asked for.

    TVxCertificatePtr certificate = DecodeDer([&] { return TVxCertificate::FromDer(der); });
    // Named by position, so the size is taken before the push: the first certificate is "0", the
    // next "1".
    certificate->SetItemName(std::to_string(message.certificates.size()));
    message.certificates.push_back(std::move(certificate));
  }
  body.ExpectEnd();
  return message;
}

THandshakeMessage TCertificateMessage::Write(TVxSSLProtocol protocol) const {
  THandshakeMessage message(htCertificate);
  if (protocol == spTls13) message.WriteBuf8(request_context);
  message.WriteVector24([&] {
    for (const TVxCertificatePtr& certificate : certificates) {
      message.WriteBuf24(certificate->GetRawData());
      // An empty extension block, which TLS 1.3 wants after every certificate. Read skips the same
      // field.
      if (protocol == spTls13) message.WriteBuf16({});
    }
  });
  return message;
}

TCertificateRequest TCertificateRequest::Read(TMessageReader body, TVxSSLProtocol protocol) {
  TCertificateRequest request;
  if (protocol == spTls13) {
    request.context = ToBytes(body.ReadBuf8());
    TTLSHelloExtensions extensions;
    extensions.Decode(body, ceClient);
    // FindOrAdd yields an extension even if the peer sent none, so a missing signature_algorithms
    // raises nothing here.
    request.schemes = extensions.FindOrAdd<TTLSSignatureAlgorithmsExtension>().Schemes;
  } else {
    const ByteView types = body.ReadBuf8();
    // One match is enough: types {3, 64} give true, {3, 4} give false. TLS 1.3 has no such list,
    // so there the field keeps its default of true.
    request.takes_signing_keys = std::ranges::find_first_of(types, kSigningKeyTypes) != types.end();
    if (protocol == spTls12) request.schemes = ReadSignatureAlgorithms(body);
    // The body may stop before the names, which then reads as no authorities.
    for (TMessageReader names(body.AtEnd() ? ByteView() : body.ReadBuf16()); !names.AtEnd();) {
      const ByteView der = names.ReadBuf16();
      // An empty name ends the list early. The rest of it is passed over without an error, as body
      // has already moved beyond the whole list.
      if (der.empty()) break;
      request.authorities.push_back(DecodeDer([&] { return TVxDistinguishedName(der); }));
    }
  }
  body.ExpectEnd();
  return request;
}

THandshakeMessage TCertificateRequest::Write(TVxSSLProtocol protocol) const {
  THandshakeMessage message(htCertificateRequest);
  if (protocol == spTls13) {
    message.WriteBuf8(context);
    TTLSHelloExtensions extensions;
    extensions.FindOrAdd<TTLSSignatureAlgorithmsExtension>().Schemes = schemes;
    extensions.Encode(message, ceServer, protocol);
    return message;
  }
  // Both types are written whatever takes_signing_keys says; that field only reports what was
  // read.
  message.WriteBuf8(kSigningKeyTypes);
  if (protocol == spTls12) WriteSignatureAlgorithms(message, schemes);
  message.WriteVector16([&] {
    for (const TVxDistinguishedName& name : authorities) message.WriteBuf16(name.Encode());
  });
  return message;
}

TVxNewSessionTicket ReadNewSessionTicket(TMessageReader body, TVxSSLProtocol protocol) {
  TVxNewSessionTicket ticket;
  // The message carries no time of issue, so the lifetime is counted from its arrival by the local
  // clock. A longer lifetime than kMaxTicketLifetime is cut to it, not refused.
  ticket.CreationTime = GetLocalUnixTime();
  ticket.Lifetime = std::min<uint32_t>(body.ReadInt32(), kMaxTicketLifetime);
  if (protocol == spTls13) {
    ticket.AgeAdd = body.ReadInt32();
    ticket.Nonce = ToBytes(body.ReadBuf8());
  }
  ticket.Ticket = ToBytes(body.ReadBuf16());
  if (protocol == spTls13) ticket.Extensions.Decode(body, ceClient);
  body.ExpectEnd();
  return ticket;
}

THandshakeMessage WriteNewSessionTicket(const TVxNewSessionTicket& ticket,
                                        TVxSSLProtocol protocol) {
  THandshakeMessage message(htNewSessionTicket);
  message.WriteInt32(ticket.Lifetime);
  if (protocol == spTls13) {
    message.WriteInt32(ticket.AgeAdd);
    message.WriteBuf8(ticket.Nonce);
  }
  message.WriteBuf16(ticket.Ticket);
  // An empty extension block; what ticket.Extensions holds is not sent.
  if (protocol == spTls13) message.WriteBuf16({});
  return message;
}

THelloRandom NewHelloRandom() {
  THelloRandom random;
  // Fills the whole array first, then the time overwrites the front. The other way round the time
  // would be lost.
  DefaultRandom().GetBytes(random);
  StoreBigEndian(random.data(), GetLocalUnixTime());
  return random;
}

}  // namespace tazmir
