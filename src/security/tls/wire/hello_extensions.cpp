/*
 * Keeps a hello's extensions as a list of owned objects and turns it into bytes and back. One
 * table ties each wire code to a kind and a class: Decode goes from code to a new object that
 * reads its own body, and writing goes from kind to code. Add and Put use AreAlike to decide
 * whether an extension is already there. Encode leaves the list as it is and works on pointers to
 * its items, which it orders, filters by message and protocol, and pads in a ClientHello.
 */
#include "security/tls/wire/hello_extensions.h"

#include <algorithm>

#include "runtime/class_name.h"
#include "runtime/utility.h"
#include "security/tls/wire/alert.h"
#include "security/tls/wire/extensions.h"

namespace tazmir {
namespace {

using enum TTLSExtensionType;
using enum TVxHandshakeType;

using TExtensionPtr = std::unique_ptr<TTLSHelloExtension>;

// Two bytes of code and two of length, before each extension's body.
constexpr size_t kExtensionHeaderSize = 4;
constexpr size_t kPaddedHelloSize = 512;

// A peer may send 16,000 unknown extensions, and each is compared with those before it.
constexpr size_t kMaxExtensionCount = 256;

// What a ServerHello of TLS 1.3 carries; everything else is encrypted.
constexpr TTLSExtensionTypes kInTheClear = {etSupportedVersions, etPreSharedKey, etCookie,
                                            etKeyShare};

struct TExtensionClass {
  TTLSExtensionType kind;
  uint16_t code;
  TExtensionPtr (*create)();
};

// The lambda captures nothing, so it converts to a plain function pointer and the table can be
// constexpr.
template <class Extension>
constexpr TExtensionClass Row(uint16_t code) {
  return {Extension::kKind, code, []() -> TExtensionPtr { return std::make_unique<Extension>(); }};
}

// Searched by code and by kind, and the first match wins, so neither may appear twice. A class
// that is not listed must override GetExtensionType, as the grease and unknown ones do.
constexpr std::array kExtensionClasses = {
    Row<TTLSServerNameExtension>(0),
    Row<TTLSMaxFragmentLengthExtension>(1),
    Row<TTLSCertificateStatusRequestExtension>(5),
    Row<TTLSSupportedGroupsExtension>(10),
    Row<TTLSEllipticCurvePointFormatsExtension>(11),
    Row<TTLSSignatureAlgorithmsExtension>(13),
    Row<TTLSApplicationLayerProtocolNegotiationExtension>(16),
    Row<TTLSSignedCertificateTimestampExtension>(18),
    Row<TTLSClientHelloPaddingExtension>(21),
    Row<TTLSExtendedMasterSecretExtension>(23),
    Row<TTLSRecordSizeLimitExtension>(28),
    Row<TTLSSessionTicketExtension>(35),
    Row<TTLSPreSharedKeyExtension>(41),
    Row<TTLSEarlyDataExtension>(42),
    Row<TTLSSupportedVersionsExtension>(43),
    Row<TTLSCookieExtension>(44),
    Row<TTLSPskKeyExchangeModesExtension>(45),
    Row<TTLSPostHandshakeAuthExtension>(49),
    Row<TTLSSignatureAlgorithmsCertExtension>(50),
    Row<TTLSKeyShareExtension>(51),
    Row<TTLSChannelIdExtension>(0x7550),
    Row<TTLSRenegotiationIndicationExtension>(0xFF01),
};

TExtensionPtr CreateExtension(uint16_t code) {
  const auto known = std::ranges::find(kExtensionClasses, code, &TExtensionClass::code);
  if (known != kExtensionClasses.end()) return known->create();

  // Both bytes are equal and end in A: 0x3A3A qualifies, 0x3A4A and 0x3B3B do not. The new object
  // draws a code of its own; the one received is not kept.
  const bool is_grease = code >> 8 == (code & 0xFF) && (code & 0x0F) == 0x0A;
  if (is_grease) return std::make_unique<TTLSGreaseExtension>();

  auto unknown = std::make_unique<TTLSUnknownExtension>();
  unknown->ExtensionType = code;
  return unknown;
}

// All unknown extensions share one kind, so their codes tell them apart. Otherwise the kind
// decides, which makes any two grease extensions alike whatever their codes.
bool AreAlike(const TTLSHelloExtension& a, const TTLSHelloExtension& b) {
  if (a.GetKind() == etUnknown || b.GetKind() == etUnknown) {
    return a.GetExtensionType() == b.GetExtensionType();
  }
  return a.GetKind() == b.GetKind();
}

void Write(THandshakeMessage& message, const TTLSHelloExtension& extension,
           TVxSSLConnectionEnd end) {
  message.WriteInt16(extension.GetExtensionType());
  message.WriteVector16([&] { extension.Encode(message, end); });
}

// Lets one list serve two messages. With a key share and ALPN under TLS 1.3, ServerHello takes the
// first and EncryptedExtensions the second. Padding in the list is never written, because Pad
// works out its own.
bool BelongsIn(TVxHandshakeType message, TTLSExtensionType kind, TVxSSLProtocol protocol) {
  if (kind == etClientHelloPadding) return false;
  if (protocol != TVxSSLProtocol::spTls13) return true;
  if (message == htServerHello) return kInTheClear.Contains(kind);
  return message != htEncryptedExtensions || !kInTheClear.Contains(kind);
}

// Some servers hang on hellos of 256 to 511 bytes (RFC 7685).
void Pad(THandshakeMessage& hello) {
  // Shorter hellos are padded too, not just those from 256 bytes. At a size of 300 the padding is
  // 512 - 300 - 4 = 208 bytes; from 508 on there is none.
  if (hello.Size() + kExtensionHeaderSize >= kPaddedHelloSize) return;
  TTLSClientHelloPaddingExtension padding;
  padding.PaddingLength = kPaddedHelloSize - hello.Size() - kExtensionHeaderSize;
  Write(hello, padding, TVxSSLConnectionEnd::ceClient);
}

}  // namespace

uint16_t TTLSHelloExtension::GetExtensionType() const {
  const auto known = std::ranges::find(kExtensionClasses, GetKind(), &TExtensionClass::kind);
  TAZMIR_CHECK(known != kExtensionClasses.end());
  return known->code;
}

std::string TTLSHelloExtension::ClassName() const { return ClassNameOf(typeid(*this)); }

// The items are unique pointers, so each is cloned and the copy shares nothing with its source.
TTLSHelloExtensions::TTLSHelloExtensions(const TTLSHelloExtensions& source) {
  items_.reserve(source.Count());
  for (const TExtensionPtr& item : source) items_.push_back(item->Clone());
}

TTLSHelloExtensions& TTLSHelloExtensions::operator=(const TTLSHelloExtensions& source) {
  // The temporary is moved in, so a Clone that throws leaves this list untouched. Without a move
  // assignment this line would call itself.
  return *this = TTLSHelloExtensions(source);
}

// Compares the client's encodings pairwise, so order counts and a field that the client's form
// leaves out does not. An Encode that raises, as for an expired ticket, makes the comparison
// raise.
bool TTLSHelloExtensions::operator==(const TTLSHelloExtensions& other) const {
  const auto encoded = [](const TExtensionPtr& item) {
    THandshakeMessage message(htClientHello);
    Write(message, *item, TVxSSLConnectionEnd::ceClient);
    return ToBytes(message.Body());
  };
  return std::ranges::equal(items_, other.items_, {}, encoded, encoded);
}

// The pointer belongs to the list and dies when its item is replaced or removed. For etUnknown it
// is the first of possibly several.
TTLSHelloExtension* TTLSHelloExtensions::FindKind(TTLSExtensionType kind) const {
  const auto found = std::ranges::find(items_, kind, &TTLSHelloExtension::GetKind);
  return found == items_.end() ? nullptr : found->get();
}

bool TTLSHelloExtensions::HasLike(const TTLSHelloExtension& extension) const {
  return std::ranges::any_of(items_, [&](const auto& item) { return AreAlike(*item, extension); });
}

// A second grease extension is dropped quietly, since a peer may send more than one. Any other
// duplicate raises and leaves the list as it was.
void TTLSHelloExtensions::Add(TExtensionPtr extension) {
  if (!HasLike(*extension)) {
    items_.push_back(std::move(extension));
  } else if (extension->GetKind() != etGrease) {
    throw EVxError::CreateFmtCode(TVxErrorCode::seExtensionClassDuplicated, extension->ClassName());
  }
}

void TTLSHelloExtensions::Put(const TTLSHelloExtension& extension) {
  for (TExtensionPtr& item : items_) {
    if (AreAlike(*item, extension)) {
      // Replaced in place, so the extension keeps its position in the hello.
      item = extension.Clone();
      return;
    }
  }
  items_.push_back(extension.Clone());
}

void TTLSHelloExtensions::Remove(TTLSExtensionTypes kinds) {
  std::erase_if(items_, [&](const auto& item) { return kinds.Contains(item->GetKind()); });
}

void TTLSHelloExtensions::Encode(THandshakeMessage& message, TVxSSLConnectionEnd end,
                                 TVxSSLProtocol protocol) const {
  // Not even a length is written for an empty list, and no padding. A list whose items are all
  // filtered out still gets its length of zero.
  if (items_.empty()) return;

  std::vector<const TTLSHelloExtension*> order;
  for (const TExtensionPtr& item : items_) order.push_back(item.get());
  // Swaps, so the item that held the place goes where the other was: A, PSK, B, grease becomes
  // grease, PSK, B, A and then grease, A, B, PSK. TLS 1.3 requires pre_shared_key to be last in a
  // ClientHello.
  const auto move_to = [&](TTLSExtensionType kind, const TTLSHelloExtension*& place) {
    const auto found = std::ranges::find(order, kind, &TTLSHelloExtension::GetKind);
    if (found != order.end()) std::swap(*found, place);
  };
  move_to(etGrease, order.front());
  move_to(etPreSharedKey, order.back());

  message.WriteVector16([&] {
    for (const TTLSHelloExtension* item : order) {
      if (BelongsIn(message.HandshakeType(), item->GetKind(), protocol)) Write(message, *item, end);
    }
    // Padding is appended, so it would push pre_shared_key from its last place. It is written
    // inside the vector to count in the block's length.
    if (message.HandshakeType() == htClientHello && !FindKind(etPreSharedKey)) Pad(message);
  });
}

void TTLSHelloExtensions::Decode(TMessageReader& reader, TVxSSLConnectionEnd end) try {
  // A hello may end without an extension block.
  if (reader.AtEnd()) return;
  for (TMessageReader block(reader.ReadBuf16()); !block.AtEnd();) {
    if (Count() >= kMaxExtensionCount) RaiseDecodeError();
    TExtensionPtr extension = CreateExtension(block.ReadInt16());
    // Each extension reads from its own slice and cannot run into the next.
    TMessageReader body(block.ReadBuf16());
    extension->Decode(body, end);
    Add(std::move(extension));
  }
} catch (const EVxAlertError&) {
  // Already names its alert, so it passes unchanged. This handler has to stay ahead of the broader
  // one.
  throw;
} catch (const EVxError& error) {
  // Errors without an alert, such as the duplicate that Add reports, become illegal_parameter.
  // Extensions added before the error remain in the list.
  throw EVxAlertError(TVxAlertDescription::adIllegalParameter, error);
}

}  // namespace tazmir
