/*
 * A constant table of what each signature scheme demands of the key, the hash, the padding and the
 * curve. Callers get it whole as a span, or one row through AttributesOf, which uses the scheme's
 * enumerator as the index.
 */
#include "security/tls/wire/signature_schemes.h"

#include <algorithm>

namespace tazmir {
namespace {

using enum TVxHashAlgorithm;
using enum TVxKeyKind;
using enum TVxPaddingMode;
using enum TVxSSLSignatureScheme;

// The rsae and pss rows share hashes and padding and differ only in the kind of key. ssECDSA_SHA1
// names no curve, so its optional stays empty.
constexpr TSignatureSchemeAttributes kSchemes[] = {
    {ssRSA_PKCS1_SHA256, kRsa, haSHA2_256, pmPKCS1},
    {ssRSA_PKCS1_SHA384, kRsa, haSHA2_384, pmPKCS1},
    {ssRSA_PKCS1_SHA512, kRsa, haSHA2_512, pmPKCS1},
    {ssECDSA_SECP256r1_SHA256, kEcdsa, haSHA2_256, pmNone, TVxECName::secp256r1},
    {ssECDSA_SECP384r1_SHA384, kEcdsa, haSHA2_384, pmNone, TVxECName::secp384r1},
    {ssECDSA_SECP521r1_SHA512, kEcdsa, haSHA2_512, pmNone, TVxECName::secp521r1},
    {ssRSA_PSS_RSAE_SHA256, kRsa, haSHA2_256, pmPSS},
    {ssRSA_PSS_RSAE_SHA384, kRsa, haSHA2_384, pmPSS},
    {ssRSA_PSS_RSAE_SHA512, kRsa, haSHA2_512, pmPSS},
    {ssRSA_PSS_PSS_SHA256, kRsaPss, haSHA2_256, pmPSS},
    {ssRSA_PSS_PSS_SHA384, kRsaPss, haSHA2_384, pmPSS},
    {ssRSA_PSS_PSS_SHA512, kRsaPss, haSHA2_512, pmPSS},
    {ssEd25519, kEd25519, haNone, pmNone},
    {ssRSA_PKCS1_SHA1, kRsa, haSHA1, pmPKCS1},
    {ssECDSA_SHA1, kEcdsa, haSHA1, pmNone},
};
// A row left out or put out of order would make AttributesOf return another scheme's attributes,
// so it stops the build here.
static_assert(std::size(kSchemes) == static_cast<size_t>(ssECDSA_SHA1) + 1 &&
              std::ranges::is_sorted(kSchemes, {}, &TSignatureSchemeAttributes::value));

}  // namespace

std::span<const TSignatureSchemeAttributes> SignatureSchemeAttributes() { return kSchemes; }

}  // namespace tazmir
