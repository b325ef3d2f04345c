/*
 * Converts the bodies of TLS extensions between objects and wire bytes; the type and length around
 * a body are not written here. `end` is the end that runs the code: Encode writes what that end
 * sends, and Decode reads what the other one sent, which is why the two branch in opposite ways.
 * Unknown codes in a peer's lists are generally skipped, whereas the Add methods raise on a
 * duplicate. Several Decode methods append to their fields, so they expect a fresh object.
 */
#include "security/tls/wire/extensions.h"

#include <algorithm>

#include "runtime/utility.h"
#include "security/base/environment.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/wire/alert.h"
#include "security/tls/wire/named_groups.h"
#include "security/tls/wire/signature_schemes.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;

using End = TVxSSLConnectionEnd;

constexpr uint16_t kTls13Version = 0x0304;
constexpr uint16_t kTls13Draft28Version = 0x7F1C;
constexpr uint8_t kHostNameType = 0;

[[noreturn]] void RaiseWrongData() { throw EVxError(seWrongExtensionData); }

// An empty body counts as an empty list.
TMessageReader List8(TMessageReader& body) {
  return TMessageReader(body.AtEnd() ? ByteView() : body.ReadBuf8());
}
TMessageReader List16(TMessageReader& body) {
  return TMessageReader(body.AtEnd() ? ByteView() : body.ReadBuf16());
}

// The values up to `last` of a list of one-byte codes.
template <class Enum>
TEnumSet<Enum> ReadSet(TMessageReader& body, Enum last) {
  TEnumSet<Enum> set;
  for (const uint8_t code : List8(body).ReadRest()) {
    // Codes above `last` are dropped and not refused, so a peer may list values that are unknown
    // here.
    if (code <= ToUnderlying(last)) set.Include(Enum(code));
  }
  return set;
}

// Whether `value` was new to the list.
template <class Value>
bool AddOnce(std::vector<Value>& list, Value value) {
  // The search is linear, but the list keeps its order, which is the order of preference.
  if (std::ranges::count(list, value) > 0) return false;
  list.push_back(value);
  return true;
}

}  // namespace

uint16_t RandomGreaseCode() {
  uint8_t random = 0;
  DefaultRandom().GetBytes({&random, 1});
  // Gives one of the 16 reserved GREASE codes, in which both bytes are equal and end in A: a
  // random 0x3C becomes 0x3A and then 0x3A3A.
  return ((random & 0xF0) | 0x0A) * 0x0101;
}

void TTLSUnknownExtension::Encode(THandshakeMessage& message, End) const { message.WriteBuf(Data); }

void TTLSUnknownExtension::Decode(TMessageReader& body, End) { Data = ToBytes(body.ReadRest()); }

void TTLSEmptyExtension::Decode(TMessageReader& body, End) {
  if (!body.AtEnd()) RaiseWrongData();
}

// --- status_request

constexpr std::array<uint8_t, 5> kAnyOcspResponder = {1, 0, 0, 0, 0};

void TTLSCertificateStatusRequestExtension::Encode(THandshakeMessage& message, End end) const {
  // A server answers with an empty body, and Decode accepts that as well.
  if (end == ceClient) message.WriteBuf(kAnyOcspResponder);
}

void TTLSCertificateStatusRequestExtension::Decode(TMessageReader& body, End) {
  if (!body.AtEnd()) body.ReadBytes(kAnyOcspResponder.size());
}

// --- server_name

void TTLSServerNameExtension::Encode(THandshakeMessage& message, End end) const {
  // The server only acknowledges the name, with an empty body. List16 makes Decode read that as no
  // names.
  if (end == ceServer) return;
  const auto write_name = [&](std::string_view name) {
    message.WriteInt8(kHostNameType);
    message.WriteBuf16(AsBytes(name));
  };
  message.WriteVector16([&] {
    // Without a name one empty entry is written, so that the list itself is never empty.
    if (ServerNames.empty()) write_name("");
    std::ranges::for_each(ServerNames, write_name);
  });
}

void TTLSServerNameExtension::Decode(TMessageReader& body, End) {
  for (TMessageReader list = List16(body); !list.AtEnd();) {
    if (list.ReadInt8() != kHostNameType) RaiseWrongData();
    ServerNames.emplace_back(AsText(list.ReadBuf16()));
  }
}

// --- application_layer_protocol_negotiation

void TTLSApplicationLayerProtocolNegotiationExtension::Encode(THandshakeMessage& message,
                                                              End) const {
  // Each name has a length byte of its own within the 16-bit list: "h2" alone gives 00 03 02 68
  // 32.
  message.WriteVector16([&] {
    for (const std::string& protocol : Protocols) message.WriteBuf8(AsBytes(protocol));
  });
}

void TTLSApplicationLayerProtocolNegotiationExtension::Decode(TMessageReader& body, End) {
  for (TMessageReader list = List16(body); !list.AtEnd();) {
    Protocols.emplace_back(AsText(list.ReadBuf8()));
  }
}

// --- max_fragment_length, record_size_limit and padding

void TTLSMaxFragmentLengthExtension::Encode(THandshakeMessage& message, End) const {
  message.WriteInt8(ToUnderlying(MaxFragmentLength));
}

void TTLSMaxFragmentLengthExtension::Decode(TMessageReader& body, End) {
  using enum TVxMaxFragmentLengthType;
  MaxFragmentLength = TVxMaxFragmentLengthType(body.ReadInt8());
  // The code is converted first and judged afterwards, so a value outside the range raises before
  // anyone can use it as a length.
  if (MaxFragmentLength < mfl_2_9 || MaxFragmentLength > mfl_2_12) RaiseWrongData();
}

void TTLSRecordSizeLimitExtension::SetRecordSizeLimit(int limit) {
  if (limit < kMinLimit || limit > 16385) RaiseWrongData();
  limit_ = limit;
}

void TTLSRecordSizeLimitExtension::Encode(THandshakeMessage& message, End) const {
  message.WriteInt16(limit_);
}

void TTLSRecordSizeLimitExtension::Decode(TMessageReader& body, End) {
  limit_ = body.ReadInt16();
  // A received limit has only a lower bound. A peer may announce more than SetRecordSizeLimit
  // would accept from this end, such as 65535, and it is kept as it is.
  if (limit_ < kMinLimit) RaiseWrongData();
}

void TTLSClientHelloPaddingExtension::Encode(THandshakeMessage& message, End) const {
  message.Reserve(PaddingLength);
}

void TTLSClientHelloPaddingExtension::Decode(TMessageReader& body, End) {
  // Only the length is kept; the padding bytes are neither read nor checked.
  PaddingLength = body.RestCount();
}

// --- supported_versions

void TTLSSupportedVersionsExtension::Encode(THandshakeMessage& message, End end) const {
  // A server sends this extension only to select TLS 1.3, so its answer does not depend on
  // Versions.
  if (end == ceServer) return message.WriteInt16(kTls13Version);
  message.WriteVector8([&] {
    if (Versions.Contains(spTls13)) {
      message.WriteInt16(kTls13Version);
      message.WriteInt16(kTls13Draft28Version);
    }
    // The versions follow from the newest to the oldest. SSL 3.0 is not offered here even if
    // Versions contains it.
    for (const TVxSSLProtocol protocol : {spTls12, spTls11, spTls1}) {
      if (Versions.Contains(protocol))
        message.WriteInt16(TVxSSLVersionHelper::VersionFromProtocol(protocol));
    }
  });
}

void TTLSSupportedVersionsExtension::Decode(TMessageReader& body, End end) {
  if (end == ceClient) {
    const uint16_t version = body.ReadInt16();
    // The final code and that of the draft are the two that Encode offers for TLS 1.3, so either
    // is a valid answer, and both select spTls13.
    if (version != kTls13Version && version != kTls13Draft28Version) RaiseWrongData();
    SelectedVersion = spTls13;
    return;
  }
  for (TMessageReader list(body.ReadBuf8()); !list.AtEnd();) {
    const uint16_t version = list.ReadInt16();
    if (version == kTls13Version) Versions.Include(spTls13);
    // Lets through 0x0301 to 0x0303. Higher codes, such as the GREASE value 0x3A3A, pass neither
    // test and are skipped, so ProtocolFromVersion is not asked about them.
    if (version > TVxSSLVersionHelper::VersionFromProtocol(spSsl3) && version < kTls13Version) {
      Versions.Include(TVxSSLVersionHelper::ProtocolFromVersion(version));
    }
  }
}

// --- signature_algorithms and signature_algorithms_cert

void WriteSignatureAlgorithms(THandshakeMessage& message, const TVxSSLSignatureSchemes& schemes) {
  message.WriteVector16([&] {
    for (const auto scheme : schemes)
      message.WriteInt16(TCipherSuites::SignatureSchemeCode(scheme));
  });
}

TVxSSLSignatureSchemes ReadSignatureAlgorithms(TMessageReader& reader) {
  TVxSSLSignatureSchemes schemes;
  for (TMessageReader list(reader.ReadBuf16()); !list.AtEnd();) {
    if (const auto scheme = TCipherSuites::SignatureSchemeByCode(list.ReadInt16())) {
      // A scheme that the peer repeats counts once, at its first position. Add is stricter with
      // this end's own list and raises.
      AddOnce(schemes, *scheme);
    }
  }
  return schemes;
}

void TTLSSignatureSchemeList::Add(TVxSSLSignatureScheme scheme) {
  if (!AddOnce(Schemes, scheme)) throw EVxError(seDuplicateKExNamedGroup);
}

void TTLSSignatureSchemeList::AddByHashAndKey(TVxHashAlgorithm hash, TVxAsymmetricAlgorithm key) {
  for (const TSignatureSchemeAttributes& scheme : SignatureSchemeAttributes()) {
    // The first match in the table is final. If that scheme is already in the list, Add raises,
    // and no later match is tried.
    if (scheme.hash == hash && scheme.KeyAlgorithm() == key) return Add(scheme.value);
  }
  throw EVxError(seInvalidSignatureSchemeAlgorithm);
}

void TTLSSignatureSchemeList::Encode(THandshakeMessage& message, End) const {
  WriteSignatureAlgorithms(message, Schemes);
}

void TTLSSignatureSchemeList::Decode(TMessageReader& body, End) {
  // An empty body leaves Schemes as it was.
  if (!body.AtEnd()) Schemes = ReadSignatureAlgorithms(body);
}

TTLSSignatureAlgorithmsExtension TTLSSignatureAlgorithmsExtension::CreateDefault() {
  constexpr auto kLast = TVxSSLSignatureScheme::ssEd25519;
  TTLSSignatureAlgorithmsExtension extension;
  for (const TSignatureSchemeAttributes& scheme : SignatureSchemeAttributes()) {
    // Ed25519 is held back so that it ends up last, as the least preferred. Adding it in the loop
    // too would make the Add below raise.
    if (scheme.value != kLast) extension.Add(scheme.value);
  }
  extension.Add(kLast);
  return extension;
}

// --- supported_groups and ec_point_formats

void TTLSSupportedGroupsExtension::Add(TVxKExNamedGroupType group) {
  if (!AddOnce(Groups, group)) throw EVxError(seDuplicateKExNamedGroup);
}

void TTLSSupportedGroupsExtension::Add(TVxECName curve) { Add(NamedGroupOf(curve)); }

void TTLSSupportedGroupsExtension::Add(TVxFiniteFieldGroupType group) { Add(NamedGroupOf(group)); }

bool TTLSSupportedGroupsExtension::Contains(TVxKExNamedGroupType group) const {
  return std::ranges::count(Groups, group) > 0;
}

void TTLSSupportedGroupsExtension::Encode(THandshakeMessage& message, End) const {
  message.WriteVector16([&] {
    // The GREASE code goes first and is kept outside Groups, so Contains does not report it as a
    // group.
    if (GreaseCode != 0) message.WriteInt16(GreaseCode);
    for (const auto group : Groups) message.WriteInt16(TCipherSuites::NamedGroupCode(group));
  });
}

void TTLSSupportedGroupsExtension::Decode(TMessageReader& body, End) {
  for (TMessageReader list = List16(body); !list.AtEnd();) {
    if (const auto group = FindNamedGroup(list.ReadInt16())) AddOnce(Groups, *group);
  }
}

void TTLSEllipticCurvePointFormatsExtension::Encode(THandshakeMessage& message, End) const {
  // Only the uncompressed format is ever announced, whatever Formats holds; that field serves what
  // was received.
  message.WriteVector8(
      [&] { message.WriteInt8(ToUnderlying(TVxECPointFormat::ecpfUncompressed)); });
}

void TTLSEllipticCurvePointFormatsExtension::Decode(TMessageReader& body, End) {
  Formats = ReadSet(body, TVxECPointFormat::ecpfAnsiX962CompressedChar2);
}

// --- key_share

void TTLSKeyShareExtension::Add(TVxKExNamedGroupType group, TBytes key_exchange) {
  if (Find(group)) throw EVxError(seDuplicateKExNamedGroup);
  Entries.push_back({group, std::move(key_exchange)});
}

// A point is checked by the key exchange that uses it.
void TTLSKeyShareExtension::CheckEntry(const Entry& entry) {
  if (!IsFiniteField(entry.Group)) return;
  const TBigInteger& prime = PrimeOf(entry.Group);
  // The share must be exactly as long as the prime, leading zeros included: 256 bytes for a prime
  // of 2048 bits. The number itself is tested only after that.
  if (8 * entry.KeyExchange.size() != prime.BitCount() ||
      !IsUsableGroupElement(TBigInteger::CreateFromBytes(entry.KeyExchange), prime)) {
    RaiseIllegalParameter(seWrongExtensionData);
  }
}

// The result points into Entries, so it should not be kept across a later Add.
const TTLSKeyShareExtension::Entry* TTLSKeyShareExtension::Find(TVxKExNamedGroupType group) const {
  const auto found = std::ranges::find(Entries, group, &Entry::Group);
  return found == Entries.end() ? nullptr : &*found;
}

void TTLSKeyShareExtension::Encode(THandshakeMessage& message, End end) const {
  const auto write_entry = [&](const Entry& entry) {
    message.WriteInt16(TCipherSuites::NamedGroupCode(entry.Group));
    // With GroupsOnly the entry is the bare group code, the form in which a HelloRetryRequest
    // names the group it wants.
    if (!GroupsOnly) message.WriteBuf16(entry.KeyExchange);
  };
  // A server sends a single entry without a list around it. Its share must have been added before,
  // or at() throws.
  if (end == ceServer) return write_entry(Entries.at(0));

  message.WriteVector16([&] {
    // The GREASE entry comes first and carries a share of one zero byte, since an entry needs a
    // share that is not empty.
    if (GreaseCode != 0) {
      message.WriteInt16(GreaseCode);
      message.WriteVector16([&] { message.WriteInt8(0); });
    }
    std::ranges::for_each(Entries, write_entry);
  });
}

void TTLSKeyShareExtension::Decode(TMessageReader& body, End end) {
  // A body of just two bytes has no room for a share, so a client takes it for the bare group of a
  // HelloRetryRequest.
  GroupsOnly = end == ceClient && body.RestCount() == sizeof(uint16_t);
  // A server reads a list with a length in front, a client one entry without it. Treating the
  // client's whole body as the list lets one loop serve both.
  for (TMessageReader list = end == ceServer ? List16(body) : body; !list.AtEnd();) {
    const std::optional<TVxKExNamedGroupType> group = FindNamedGroup(list.ReadInt16());
    // A server may skip a group that it does not know, but a client has to use the one that was
    // chosen for it.
    if (!group && end == ceClient) throw EVxError(seInvalidEllipticCurveName);
    if (GroupsOnly) return Add(*group);

    if (list.RestCount() < sizeof(uint16_t)) RaiseWrongData();
    const size_t size = list.ReadInt16();
    // The length is compared with what is left before anything is read: a length of 32 with 31
    // bytes left raises.
    if (size > list.RestCount()) RaiseWrongData();
    const ByteView share = list.ReadBytes(size);
    // The entry is skipped only after its share has been read; otherwise the next round would take
    // the share for a group code.
    if (!group) continue;
    Add(*group, ToBytes(share));
  }
  if (end == ceServer) return;
  // A server's answer holds one share, so an empty body or a second entry raises. A bare group has
  // already returned from the loop.
  if (Entries.size() != 1) throw EVxError(seInvalidEllipticCurveName);
  CheckEntry(Entries.front());
}

// --- renegotiation_info

void TTLSRenegotiationIndicationExtension::Verify(
    const TTLSRenegotiationIndicationExtension& received, End end) const {
  // This object holds the expected values. In a first handshake they are empty and the received
  // ones must be too; in a renegotiation at least one received value must be there.
  const bool is_first = ClientVerifyData.empty();
  if (is_first != (received.ClientVerifyData.empty() && received.ServerVerifyData.empty())) {
    RaiseAlert(TVxAlertDescription::adHandshakeFailure, seInvalidMessage);
  }
  // The results are combined before either is acted on, so the time taken does not tell which part
  // differed. A server compares only the client's value, as a client sends no other.
  uint32_t difference = ConstantTimeCompare(ClientVerifyData, received.ClientVerifyData);
  if (end == ceClient)
    difference |= ConstantTimeCompare(ServerVerifyData, received.ServerVerifyData);
  if (difference != 0)
    RaiseAlert(TVxAlertDescription::adHandshakeFailure, seInvalidRenegotiationInfo);
}

void TTLSRenegotiationIndicationExtension::Encode(THandshakeMessage& message, End end) const {
  message.WriteVector8([&] {
    message.WriteBuf(ClientVerifyData);
    if (end == ceServer) message.WriteBuf(ServerVerifyData);
  });
}

void TTLSRenegotiationIndicationExtension::Decode(TMessageReader& body, End end) {
  TMessageReader both(body.ReadBuf8());
  // A server receives the client's value alone. A client receives both in one buffer and splits it
  // in the middle: 24 bytes give 12 and 12.
  ClientVerifyData =
      ToBytes(both.ReadBytes(end == ceServer ? both.RestCount() : both.RestCount() / 2));
  ServerVerifyData = ToBytes(both.ReadRest());
}

// --- session_ticket, psk_key_exchange_modes and pre_shared_key

void TTLSSessionTicketExtension::Encode(THandshakeMessage& message, End) const {
  // The ticket fills the whole body without a length of its own. An empty one tells the server
  // that the client supports tickets but has none to offer.
  message.WriteBuf(Ticket);
}

void TTLSSessionTicketExtension::Decode(TMessageReader& body, End) {
  Ticket = ToBytes(body.ReadRest());
}

void TTLSPskKeyExchangeModesExtension::Encode(THandshakeMessage& message, End) const {
  using enum TVxPskKeyExchangeMode;
  message.WriteVector8([&] {
    // An empty set is written as kemPskOnly, so the list always has an entry.
    if (Modes.Contains(kemPskOnly) || Modes.IsEmpty()) message.WriteInt8(ToUnderlying(kemPskOnly));
    if (Modes.Contains(kemPskWithECDHE)) message.WriteInt8(ToUnderlying(kemPskWithECDHE));
  });
}

void TTLSPskKeyExchangeModesExtension::Decode(TMessageReader& body, End) {
  Modes = ReadSet(body, TVxPskKeyExchangeMode::kemPskWithECDHE);
}

void TTLSPreSharedKeyExtension::Encode(THandshakeMessage& message, End end) const {
  if (end == ceServer) return message.WriteInt16(SelectedIdentity);

  message.WriteVector16([&] {
    for (const TVxNewSessionTicket& identity : Identities) {
      // The age is in unsigned seconds. A CreationTime ahead of the clock wraps to a huge age,
      // which exceeds any ordinary Lifetime and raises like an expired ticket.
      const uint32_t age = GetLocalUnixTime() - identity.CreationTime;
      if (age > identity.Lifetime) throw EVxError(seSesionTicketTimeExpired);
      message.WriteBuf16(identity.Ticket);
      // The age is sent in milliseconds and the sum wraps at 32 bits: 5 seconds with an AgeAdd of
      // 4294967000 give 4704.
      message.WriteInt32(uint32_t{age * 1000 + identity.AgeAdd});
    }
  });
  // A binder is computed over the hello that contains this extension, so only its space can be
  // written now. The blanks have the final size, which keeps the lengths before them right.
  // HashAlgorithm must therefore be set first, and it applies to all identities.
  const TBytes blank_binder(CipherFactory::HashSize(HashAlgorithm));
  message.WriteVector16([&] {
    for (size_t i = 0; i < Identities.size(); ++i) message.WriteBuf8(blank_binder);
  });
}

void TTLSPreSharedKeyExtension::Decode(TMessageReader& body, End end) {
  if (end == ceClient) {
    SelectedIdentity = body.ReadInt16();
    return;
  }
  TMessageReader identities(body.ReadBuf16());
  // Measured before the binders are read, so it includes the two bytes of their list's length. It
  // tells how much of the end of the hello the binders do not cover.
  BindersSize = body.RestCount();
  TMessageReader binders(body.ReadBuf16());
  body.ExpectEnd();

  while (!identities.AtEnd() && !binders.AtEnd()) {
    TVxNewSessionTicket& identity = Identities.emplace_back();
    identity.Ticket = ToBytes(identities.ReadBuf16());
    // On this side Lifetime receives the age field that Encode writes, in milliseconds and with
    // AgeAdd still in it.
    identity.Lifetime = identities.ReadInt32();
    identity.Binder = ToBytes(binders.ReadBuf8());
  }
  // The lists are read in step, one binder for each identity. If their counts differ, one of them
  // has something left here and the body is refused.
  if (!identities.AtEnd() || !binders.AtEnd()) RaiseWrongData();
}

// --- early_data and cookie

void TTLSEarlyDataExtension::Encode(THandshakeMessage& message, End) const {
  // A size of 0 gives the empty body that the hello messages use; the number belongs to a
  // NewSessionTicket.
  if (MaxEarlyDataSize != 0) message.WriteInt32(MaxEarlyDataSize);
}

void TTLSEarlyDataExtension::Decode(TMessageReader& body, End) {
  // Only 0 or 4 bytes are accepted. With any other length nothing is read, and the test below
  // raises.
  if (body.RestCount() == sizeof(uint32_t)) MaxEarlyDataSize = body.ReadInt32();
  if (!body.AtEnd()) RaiseWrongData();
}

void TTLSCookieExtension::Encode(THandshakeMessage& message, End) const {
  message.WriteBuf16(Cookie);
}

void TTLSCookieExtension::Decode(TMessageReader& body, End) { Cookie = ToBytes(body.ReadBuf16()); }

}  // namespace tazmir
