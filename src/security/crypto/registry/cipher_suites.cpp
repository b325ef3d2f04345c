/*
 * Answers lookups between the enumerations of TLS and the codes, names and identifiers that stand
 * for them. Suites and signature schemes each have a table whose rows follow their enumeration, so
 * a value serves as an index and the way back is a search of the rows. Curves come from
 * kNamedCurves, and NamedGroupCode adds the finite-field groups by arithmetic. The tables are
 * constant, so the methods may be called in any order. An unknown suite or scheme code gives an
 * answer to test for, while an unknown name, identifier or group code raises.
 */
#include "security/crypto/registry/cipher_suites.h"

#include <algorithm>

#include "runtime/utility.h"
#include "security/crypto/registry/cipher_classes.h"
#include "security/crypto/registry/enum_table.h"

namespace tazmir {
namespace {

using namespace cipher_classes;
using enum TCipherMode;
using enum TVxErrorCode;
using enum TVxHashAlgorithm;
using enum TVxSSLCipherAlgorithm;
using enum TVxSSLProtocol;
using enum TVxSSLSignatureScheme;

// These sets say how late a suite may still be negotiated. RC4 suites stop at TLS 1.0, single DES
// at TLS 1.1, and the AES and Triple DES suites with a SHA-1 MAC at TLS 1.2. Suites with SHA-2
// belong to exactly one version, TLS 1.2 or TLS 1.3.
constexpr TVxSSLProtocols kUpTo10 = {spSsl3, spTls1};
constexpr TVxSSLProtocols kUpTo11 = {spSsl3, spTls1, spTls11};
constexpr TVxSSLProtocols kUpTo12 = {spSsl3, spTls1, spTls11, spTls12};
constexpr TVxSSLProtocols kOnly12 = {spTls12};
constexpr TVxSSLProtocols kOnly13 = {spTls13};

constexpr auto kSuites = MakeEnumTable<TCipherSuiteInfo, seInvalidCipherAlgorithm>({
    {caNone, "NONE", 0x0000, nullptr, cmCBC, 0, 0, haSHA1, {}},
    {caAnon_RC4_128_MD5, "ANON_RC4_128_MD5", 0x0018, kRc4, cmECB, 16, 0, haMD5, kUpTo10},
    {caAnon_3DES_168_CBC_SHA, "ANON_3DES_168_CBC_SHA", 0x001B, kTripleDes, cmCBC, 24, 8, haSHA1,
     kUpTo12},
    {caAnon_AES_128_CBC_SHA, "ANON_AES_128_CBC_SHA", 0x0034, kAes, cmCBC, 16, 16, haSHA1, kUpTo12},
    {caAnon_AES_256_CBC_SHA, "ANON_AES_256_CBC_SHA", 0x003A, kAes, cmCBC, 32, 16, haSHA1, kUpTo12},
    {caAnon_AES_128_CBC_SHA256, "ANON_AES_128_CBC_SHA256", 0x006C, kAes, cmCBC, 16, 16, haSHA2_256,
     kOnly12},
    {caAnon_AES_256_CBC_SHA256, "ANON_AES_256_CBC_SHA256", 0x006D, kAes, cmCBC, 32, 16, haSHA2_256,
     kOnly12},
    {caRSA_RC4_128_MD5, "RSA_RC4_128_MD5", 0x0004, kRc4, cmECB, 16, 0, haMD5, kUpTo10},
    {caRSA_RC4_128_SHA, "RSA_RC4_128_SHA", 0x0005, kRc4, cmECB, 16, 0, haSHA1, kUpTo10},
    {caRSA_DES_56_CBC_SHA, "RSA_DES_56_CBC_SHA", 0x0009, kDes, cmCBC, 8, 8, haSHA1, kUpTo11},
    {caRSA_3DES_168_CBC_SHA, "RSA_3DES_168_CBC_SHA", 0x000A, kTripleDes, cmCBC, 24, 8, haSHA1,
     kUpTo12},
    {caRSA_AES_128_CBC_SHA, "RSA_AES_128_CBC_SHA", 0x002F, kAes, cmCBC, 16, 16, haSHA1, kUpTo12},
    {caRSA_AES_256_CBC_SHA, "RSA_AES_256_CBC_SHA", 0x0035, kAes, cmCBC, 32, 16, haSHA1, kUpTo12},
    {caRSA_AES_128_CBC_SHA256, "RSA_AES_128_CBC_SHA256", 0x003C, kAes, cmCBC, 16, 16, haSHA2_256,
     kOnly12},
    {caRSA_AES_256_CBC_SHA256, "RSA_AES_256_CBC_SHA256", 0x003D, kAes, cmCBC, 32, 16, haSHA2_256,
     kOnly12},
    {caRSA_AES_128_GCM_SHA256, "RSA_AES_128_GCM_SHA256", 0x009C, kAes, cmGCM, 16, 4, haSHA2_256,
     kOnly12},
    {caRSA_AES_256_GCM_SHA384, "RSA_AES_256_GCM_SHA384", 0x009D, kAes, cmGCM, 32, 4, haSHA2_384,
     kOnly12},
    {caDHE_RSA_DES_56_CBC_SHA, "DHE_RSA_DES_56_CBC_SHA", 0x0015, kDes, cmCBC, 8, 8, haSHA1,
     kUpTo11},
    {caDHE_RSA_3DES_168_CBC_SHA, "DHE_RSA_3DES_168_CBC_SHA", 0x0016, kTripleDes, cmCBC, 24, 8,
     haSHA1, kUpTo12},
    {caDHE_RSA_AES_128_CBC_SHA, "DHE_RSA_AES_128_CBC_SHA", 0x0033, kAes, cmCBC, 16, 16, haSHA1,
     kUpTo12},
    {caDHE_RSA_AES_256_CBC_SHA, "DHE_RSA_AES_256_CBC_SHA", 0x0039, kAes, cmCBC, 32, 16, haSHA1,
     kUpTo12},
    {caDHE_RSA_AES_128_CBC_SHA256, "DHE_RSA_AES_128_CBC_SHA256", 0x0067, kAes, cmCBC, 16, 16,
     haSHA2_256, kOnly12},
    {caDHE_RSA_AES_256_CBC_SHA256, "DHE_RSA_AES_256_CBC_SHA256", 0x006B, kAes, cmCBC, 32, 16,
     haSHA2_256, kOnly12},
    {caDHE_RSA_AES_128_GCM_SHA256, "DHE_RSA_AES_128_GCM_SHA256", 0x009E, kAes, cmGCM, 16, 4,
     haSHA2_256, kOnly12},
    {caDHE_RSA_AES_256_GCM_SHA384, "DHE_RSA_AES_256_GCM_SHA384", 0x009F, kAes, cmGCM, 32, 4,
     haSHA2_384, kOnly12},
    {caDHE_RSA_CHACHA20_POLY1305_SHA256, "DHE_RSA_CHACHA20_POLY1305_SHA256", 0xCCAA, kChaCha20,
     cmGCM, 32, 12, haSHA2_256, kOnly12},
    {caECDHE_RSA_RC4_128_SHA, "ECDHE_RSA_RC4_128_CBC_SHA", 0xC011, kRc4, cmECB, 16, 0, haSHA1,
     kUpTo10},
    {caECDHE_RSA_3DES_168_CBC_SHA, "ECDHE_RSA_3DES_168_CBC_SHA", 0xC012, kTripleDes, cmCBC, 24, 8,
     haSHA1, kUpTo12},
    {caECDHE_RSA_AES_128_CBC_SHA, "ECDHE_RSA_AES_128_CBC_SHA", 0xC013, kAes, cmCBC, 16, 16, haSHA1,
     kUpTo12},
    {caECDHE_RSA_AES_256_CBC_SHA, "ECDHE_RSA_AES_256_CBC_SHA", 0xC014, kAes, cmCBC, 32, 16, haSHA1,
     kUpTo12},
    {caECDHE_RSA_AES_128_CBC_SHA256, "ECDHE_RSA_AES_128_CBC_SHA256", 0xC027, kAes, cmCBC, 16, 16,
     haSHA2_256, kOnly12},
    {caECDHE_RSA_AES_256_CBC_SHA384, "ECDHE_RSA_AES_256_CBC_SHA384", 0xC028, kAes, cmCBC, 32, 16,
     haSHA2_384, kOnly12},
    {caECDHE_RSA_AES_128_GCM_SHA256, "ECDHE_RSA_AES_128_GCM_SHA256", 0xC02F, kAes, cmGCM, 16, 4,
     haSHA2_256, kOnly12},
    {caECDHE_RSA_AES_256_GCM_SHA384, "ECDHE_RSA_AES_256_GCM_SHA384", 0xC030, kAes, cmGCM, 32, 4,
     haSHA2_384, kOnly12},
    {caECDHE_RSA_CHACHA20_POLY1305_SHA256, "ECDHE_RSA_CHACHA20_POLY1305_SHA256", 0xCCA8, kChaCha20,
     cmGCM, 32, 12, haSHA2_256, kOnly12},
    {caECDHE_ECDSA_RC4_128_SHA, "ECDHE_ECDSA_RC4_128_SHA", 0xC007, kRc4, cmECB, 16, 0, haSHA1,
     kUpTo10},
    {caECDHE_ECDSA_3DES_168_CBC_SHA, "ECDHE_ECDSA_3DES_168_CBC_SHA", 0xC008, kTripleDes, cmCBC, 24,
     8, haSHA1, kUpTo12},
    {caECDHE_ECDSA_AES_128_CBC_SHA, "ECDHE_ECDSA_AES_128_CBC_SHA", 0xC009, kAes, cmCBC, 16, 16,
     haSHA1, kUpTo12},
    {caECDHE_ECDSA_AES_256_CBC_SHA, "ECDHE_ECDSA_AES_256_CBC_SHA", 0xC00A, kAes, cmCBC, 32, 16,
     haSHA1, kUpTo12},
    {caECDHE_ECDSA_AES_128_CBC_SHA256, "ECDHE_ECDSA_AES_128_CBC_SHA256", 0xC023, kAes, cmCBC, 16,
     16, haSHA2_256, kOnly12},
    {caECDHE_ECDSA_AES_256_CBC_SHA384, "ECDHE_ECDSA_AES_256_CBC_SHA384", 0xC024, kAes, cmCBC, 32,
     16, haSHA2_384, kOnly12},
    {caECDHE_ECDSA_AES_128_GCM_SHA256, "ECDHE_ECDSA_AES_128_GCM_SHA256", 0xC02B, kAes, cmGCM, 16, 4,
     haSHA2_256, kOnly12},
    {caECDHE_ECDSA_AES_256_GCM_SHA384, "ECDHE_ECDSA_AES_256_GCM_SHA384", 0xC02C, kAes, cmGCM, 32, 4,
     haSHA2_384, kOnly12},
    {caECDHE_ECDSA_CHACHA20_POLY1305_SHA256, "ECDHE_ECDSA_CHACHA20_POLY1305_SHA256", 0xCCA9,
     kChaCha20, cmGCM, 32, 12, haSHA2_256, kOnly12},
    {caAES_128_GCM_SHA256, "AES_128_GCM_SHA256", 0x1301, kAes, cmGCM, 16, 12, haSHA2_256, kOnly13},
    {caAES_256_GCM_SHA384, "AES_256_GCM_SHA384", 0x1302, kAes, cmGCM, 32, 12, haSHA2_384, kOnly13},
    {caCHACHA20_POLY1305_SHA256, "CHACHA20_POLY1305_SHA256", 0x1303, kChaCha20, cmGCM, 32, 12,
     haSHA2_256, kOnly13},
});
// The order check cannot see a row missing from the end: without the last suite, 46 rows would
// still be in order. Comparing with the declared count closes that gap.
static_assert(kSuites.size() == TCipherSuites::kSuiteCount);

// TEnumTable takes its index type from the member `value`, so that name has to stay.
struct SchemeRow {
  TVxSSLSignatureScheme value;
  uint16_t code;
};

// Rows follow the enumeration and not the codes, which is why 0x0807 comes after 0x080B. In the
// PKCS1 and ECDSA rows the high byte goes with the hash, 04 for SHA-256 and 02 for SHA-1, but the
// 08 rows do not divide that way.
constexpr auto kSchemes = MakeEnumTable<SchemeRow, seInvalidInputArgs>({
    {ssRSA_PKCS1_SHA256, 0x0401},
    {ssRSA_PKCS1_SHA384, 0x0501},
    {ssRSA_PKCS1_SHA512, 0x0601},
    {ssECDSA_SECP256r1_SHA256, 0x0403},
    {ssECDSA_SECP384r1_SHA384, 0x0503},
    {ssECDSA_SECP521r1_SHA512, 0x0603},
    {ssRSA_PSS_RSAE_SHA256, 0x0804},
    {ssRSA_PSS_RSAE_SHA384, 0x0805},
    {ssRSA_PSS_RSAE_SHA512, 0x0806},
    {ssRSA_PSS_PSS_SHA256, 0x0809},
    {ssRSA_PSS_PSS_SHA384, 0x080A},
    {ssRSA_PSS_PSS_SHA512, 0x080B},
    {ssEd25519, 0x0807},
    {ssRSA_PKCS1_SHA1, 0x0201},
    {ssECDSA_SHA1, 0x0203},
});

// RFC 7919 numbers its groups in order of size.
constexpr uint16_t kFirstFiniteFieldCode = 0x0100;

// Scans the curves for the first row that satisfies `matches` and returns the name stored in it.
// The caller supplies the error, since a bad group code and a bad identifier are reported
// differently.
template <class Matches>
TVxECName FindCurve(Matches matches, TVxErrorCode error) {
  const auto curve = std::ranges::find_if(kNamedCurves, matches);
  if (curve == kNamedCurves.end()) throw EVxError(error);
  return curve->name;
}

}  // namespace

// The reference is to a row of the constant table, so it stays valid for as long as the program
// runs. A value past the last row raises seInvalidCipherAlgorithm.
const TCipherSuiteInfo& TCipherSuites::Info(TVxSSLCipherAlgorithm suite) { return kSuites[suite]; }

// Does not raise for an unknown code, so a list with unfamiliar suites can be read to its end.
// Code 0x0000 has a row of its own and also gives caNone, so the two cases look alike to the
// caller.
TVxSSLCipherAlgorithm TCipherSuites::CipherSuiteByCode(uint16_t code) {
  return kSuites.TryFind(&TCipherSuiteInfo::code, code).value_or(caNone);
}

void TCipherSuites::WriteCipherSuiteCode(TVxSSLCipherAlgorithm suite, ByteSpan buffer,
                                         size_t position) {
  // The position is tested first because the subtraction is unsigned and would wrap to a huge
  // number if it lay past the end. With a buffer of 4 bytes, position 2 fits, position 3 leaves
  // only one byte and raises, and position 5 is caught by the first test.
  if (position > buffer.size() || buffer.size() - position < sizeof(uint16_t)) {
    throw EVxError(seInvalidInputArgs);
  }
  StoreBigEndian(&buffer[position], Info(suite).code);
}

// Reduces the text to the spelling of the table and then searches it.
// "tls-rsa-with-aes-128-cbc-sha" becomes "TLS_RSA_WITH_AES_128_CBC_SHA", then
// "TLS_RSA_AES_128_CBC_SHA", then "RSA_AES_128_CBC_SHA". A name without a row raises
// seInvalidCipherAlgorithm, but "NONE" is accepted and gives caNone.
TVxSSLCipherAlgorithm TCipherSuites::ParseCipherSuiteName(std::string_view text) {
  constexpr std::string_view kInfix = "WITH_";
  constexpr std::string_view kPrefix = "TLS_";
  // FindName ignores case, but the searches for the infix and the prefix do not, and both expect
  // underscores. This step therefore has to come first.
  std::string name = ReplaceAll(UpperCase(text), "-", "_");
  if (const size_t at = name.find(kInfix); at != std::string::npos) name.erase(at, kInfix.size());
  if (name.starts_with(kPrefix)) name.erase(0, kPrefix.size());
  return kSuites.FindName(&TCipherSuiteInfo::name, name);
}

uint16_t TCipherSuites::SignatureSchemeCode(TVxSSLSignatureScheme scheme) {
  return kSchemes[scheme].code;
}

// Here an unknown code is an empty optional, as the enumeration has no value that means none.
std::optional<TVxSSLSignatureScheme> TCipherSuites::SignatureSchemeByCode(uint16_t code) {
  return kSchemes.TryFind(&SchemeRow::code, code);
}

// Relies on TVxKExNamedGroupType listing the curves in the order of kNamedCurves, followed by the
// finite-field groups. kex_secp256r1 is 8, and row 8 holds 0x0017.
uint16_t TCipherSuites::NamedGroupCode(TVxKExNamedGroupType group) {
  const size_t index = ToUnderlying(group);
  if (index < kNamedCurveCount) return kNamedCurves[index].group_code;
  // What is left after the curves counts up from the first code: kex_ffDHE2048 is 26 and gives
  // 0x0100, kex_ffDHE8192 is 30 and gives 0x0104.
  return kFirstFiniteFieldCode + (index - kNamedCurveCount);
}

TVxECName TCipherSuites::NamedGroupByCode(uint16_t code) {
  return FindCurve([&](const TNamedCurve& curve) { return curve.group_code == code; },
                   seInvalidEllipticCurveName);
}

TVxECName TCipherSuites::ECNameByOid(std::string_view oid) {
  return FindCurve([&](const TNamedCurve& curve) { return curve.oid == oid; },
                   seUnknownEllipticCurveId);
}

// A curve without an SSH name of its own has its object identifier in that column, so "nistp256"
// gives secp256r1 and "1.3.132.0.10" gives secp256k1.
TVxECName TCipherSuites::ECNameBySSHName(std::string_view name) {
  return FindCurve([&](const TNamedCurve& curve) { return SameText(curve.ssh_name, name); },
                   seUnknownEllipticCurveId);
}

}  // namespace tazmir
