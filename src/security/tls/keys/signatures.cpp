/*
 * Makes and checks the handshake signatures and decides which keys may make them. Sign and Verify
 * split at TLS 1.2: below it, ready-made digests are signed and no scheme is on the wire, while
 * from it on a scheme code goes ahead of the signature and sets hash and padding. SelectScheme
 * picks that code for signing and AcceptScheme judges it for verifying, both through
 * KeyFitsScheme, so that the two directions cannot drift apart. KeyExchangeContent and
 * CertificateVerifyContent build what TSignedContent carries as data.
 */
#include "security/tls/keys/signatures.h"

#include <algorithm>

#include "security/crypto/hash/md5_sha1.h"
#include "security/crypto/registry/cipher_suites.h"
#include "security/tls/wire/alert.h"
#include "security/tls/wire/signature_schemes.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir {
namespace {

using enum TVxAlertDescription;
using enum TVxErrorCode;
using enum TVxHashAlgorithm;
using enum TVxKeyKind;
using enum TVxSSLConnectionEnd;
using enum TVxSSLProtocol;
using enum TVxSSLSignatureScheme;

constexpr TVxErrorCode kUnfitScheme = seCertificateNotCorrespondToRequiredSignatureAlgorithms;

// For a client that names none.
constexpr std::array kDefaultSchemes = {ssRSA_PKCS1_SHA256, ssECDSA_SECP256r1_SHA256, ssEd25519};

// Before there were schemes, RSA signed both digests and ECDSA the second (RFC 4492).
bool SignsDigests(const TVxKey& key) { return key.GetKind() == kRsa || key.GetKind() == kEcdsa; }

// The input is 16 bytes of MD5 and then 20 of SHA-1, so an ECDSA key gets the last 20 and RSA all
// 36.
ByteView DigestsFor(const TVxKey& key, ByteView md5_and_sha1) {
  return key.GetKind() == kEcdsa ? md5_and_sha1.last(THash_SHA1::kHashSize) : md5_and_sha1;
}

[[noreturn]] void RaiseKeyDoesNotFitRequest() {
  RaiseAlert(adUnsupportedCertificate, seCertificateNotCorrespondToCertificateRequest);
}

// The order of the candidates decides, except that SHA-1 is a last resort: if a fitting SHA-1
// scheme comes first and a fitting SHA-256 one second, SHA-256 is returned.
const TSignatureSchemeAttributes& SelectScheme(const TVxKey& key, const TSignedContent& content) {
  std::span<const TVxSSLSignatureScheme> candidates = kDefaultSchemes;
  if (content.acceptable) candidates = *content.acceptable;

  const TSignatureSchemeAttributes* with_sha1 = nullptr;
  for (const TVxSSLSignatureScheme scheme : candidates) {
    if (!KeyFitsScheme(key, scheme, content.protocol)) continue;
    if (AttributesOf(scheme).hash != haSHA1) return AttributesOf(scheme);
    with_sha1 = &AttributesOf(scheme);
  }
  // Past the loop there was no better hash than SHA-1. Only a client in TLS 1.2 may still fall
  // back on it.
  if (content.protocol == spTls13 || content.signer == ceServer)
    RaiseAlert(adHandshakeFailure, kUnfitScheme);
  if (!with_sha1) RaiseKeyDoesNotFitRequest();
  return *with_sha1;
}

// The order of the checks matters, since it settles which alert and error code the failure gives.
const TSignatureSchemeAttributes& AcceptScheme(uint16_t code, const TVxKey& key,
                                               const TSignedContent& content) {
  const std::optional<TVxSSLSignatureScheme> scheme = TCipherSuites::SignatureSchemeByCode(code);
  if (!scheme) RaiseAlert(adDecryptError, seInvalidSignatureSchemeAlgorithm);
  const TSignatureSchemeAttributes& attributes = AttributesOf(*scheme);

  // In TLS 1.2 a server signs its ServerKeyExchange and nothing else, so version and signer are
  // enough to tell it from a CertificateVerify. It is the one place where SHA-1 passes.
  const bool is_key_exchange = content.protocol == spTls12 && content.signer == ceServer;
  if (attributes.KeyAlgorithm() != key.GetAlgorithm()) {
    RaiseAlert(adDecryptError, is_key_exchange ? seHashVerificationNotCorrespond : kUnfitScheme);
  }
  if (attributes.hash == haSHA1 && !is_key_exchange) {
    RaiseAlert(adInsufficientSecurity,
               content.protocol == spTls13 ? seInvalidHashAlgorithm : kUnfitScheme);
  }
  // Without a list there is nothing to hold the peer to, so any scheme counts as offered.
  // KeyFitsScheme still has its say.
  const bool was_offered =
      !content.acceptable || std::ranges::count(*content.acceptable, *scheme) > 0;
  if (!was_offered || !KeyFitsScheme(key, *scheme, content.protocol))
    RaiseAlert(adDecryptError, kUnfitScheme);
  return attributes;
}

}  // namespace

bool KeyFitsSuite(const TVxKey& key, TVxSSLCipherAlgorithm suite, TVxSSLProtocol protocol) {
  const TVxKeyKind kind = key.GetKind();
  // PSS-only and Ed25519 keys can be announced only by a scheme. An Ed25519 key thus serves an
  // ECDHE_ECDSA suite in TLS 1.2 but not in TLS 1.1.
  const bool has_schemes = protocol >= spTls12;
  switch (FamilyOf(suite)) {
    case TSuiteFamily::kAnonymous:
      return false;
    case TSuiteFamily::kRsa:
      // With RSA key exchange the key decrypts and does not sign, which a PSS-only key may not do.
      return kind == kRsa;
    case TSuiteFamily::kDheRsa:
    case TSuiteFamily::kEcdheRsa:
      return kind == kRsa || (kind == kRsaPss && has_schemes);
    case TSuiteFamily::kEcdheEcdsa:
      return kind == kEcdsa || (kind == kEd25519 && has_schemes);
    case TSuiteFamily::kTls13:
      return SignsDigests(key) || kind == kRsaPss || kind == kEd25519;
  }
  return false;
}

bool KeyFitsScheme(const TVxKey& key, TVxSSLSignatureScheme scheme, TVxSSLProtocol protocol) {
  const TSignatureSchemeAttributes& attributes = AttributesOf(scheme);
  if (key.GetKind() != attributes.key_kind) return false;
  // TLS 1.3 ties each ECDSA scheme to a curve and drops PKCS #1 signatures. In TLS 1.2 the curve
  // is left open, so a P-384 key may use the scheme named for P-256.
  if (protocol == spTls13) {
    if (attributes.padding == TVxPaddingMode::pmPKCS1) return false;
    if (key.GetKind() == kEcdsa && attributes.curve != key.GetECData().Curve) return false;
  }
  return key.SupportsSignature(attributes.hash, attributes.padding);
}

void TSignedContent::Sign(const TVxKey& key, THandshakeMessage& message) const {
  if (protocol < spTls12) {
    if (!SignsDigests(key)) RaiseKeyDoesNotFitRequest();
    return message.WriteBuf16(key.SignHash(DigestsFor(key, data), haNone, TVxPaddingMode::pmPKCS1));
  }
  const TSignatureSchemeAttributes& scheme = SelectScheme(key, *this);
  message.WriteInt16(TCipherSuites::SignatureSchemeCode(scheme.value));
  message.WriteBuf16(key.Sign(data, scheme.hash, scheme.padding));
}

void TSignedContent::Verify(const TVxKey& key, TMessageReader& body) const {
  const TSignatureSchemeAttributes* scheme =
      protocol < spTls12 ? nullptr : &AcceptScheme(body.ReadInt16(), key, *this);
  const ByteView signature = body.ReadBuf16();
  // The form of the message is settled before any key work, so trailing bytes or an empty
  // signature never reach the key.
  body.ExpectEnd();
  if (signature.empty()) RaiseDecodeError();

  // Below TLS 1.2 a key of another kind is not asked at all and ends in the same alert as a wrong
  // signature.
  const bool is_good =
      scheme ? key.VerifySign(data, signature, scheme->hash, scheme->padding)
             : SignsDigests(key) && key.VerifyHashSign(DigestsFor(key, data), signature, haNone,
                                                       TVxPaddingMode::pmPKCS1);
  if (!is_good) RaiseAlert(adDecryptError, seHashVerificationNotCorrespond);
}

TBytes KeyExchangeContent(TVxSSLProtocol protocol, const THelloRandoms& randoms,
                          ByteView parameters) {
  // The randoms tie the parameters to this handshake, so that a signature cannot be reused in
  // another.
  TBytes content = ToBytes(randoms.client);
  Append(content, randoms.server);
  Append(content, parameters);
  if (protocol >= spTls12) return content;
  return ToBytes(TMD5SHA1CryptoServiceProvider().ComputeHash(content));
}

// The signer is the end that made the signature, so a verifier passes its peer's end and not its
// own. The text keeps a client's signature from passing for a server's.
TBytes CertificateVerifyContent(TVxSSLConnectionEnd signer, ByteView transcript_hash) {
  TBytes content(64, ' ');
  Append(content, AsBytes(signer == ceClient ? "TLS 1.3, client CertificateVerify"
                                             : "TLS 1.3, server CertificateVerify"));
  content.push_back(0);
  Append(content, transcript_hash);
  return content;
}

}  // namespace tazmir
