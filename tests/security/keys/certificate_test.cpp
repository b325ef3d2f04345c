/*
 * Checks how certificates are loaded, read and verified, with the openssl command line as maker of
 * test data and as second opinion. Pki creates keys and certificates, and an Identity carries the
 * files of one of them; Published loads ready-made samples of unusual or broken encodings instead.
 * The later tests take a good certificate apart with TSignedData, put it together again with one
 * piece changed, and expect it to be refused or not to verify. Errors are compared by code, mostly
 * seWrongDataFormat for data that can't be read.
 */
#include "security/keys/certificate.h"

#include <gtest/gtest.h>

#include <utility>

#include "loading.h"
#include "runtime/stream.h"
#include "security/keys/localhost_certificate.h"
#include "support/security_errors.h"
#include "support/vectors.h"

namespace tazmir {
namespace {

using namespace test;
using enum TVxErrorCode;
using enum TVxGeneralNameType;
using enum TVxHashAlgorithm;
using enum TVxPaddingMode;

TVxCertificatePtr Published(const std::string& name) {
  return LoadCertificate(VectorPath("x509/" + name));
}

TEST(Certificate, ShowsWhatOpenSslWrote) {
  const Pki pki;
  const Identity root = pki.Root("/O=Müller/OU=Roots");
  // Each extension is here to be read back below. An end 20,000 days ahead, almost 55 years, lies
  // beyond 2049, where X.509 dates change from two-digit to four-digit years, so both date forms
  // are read.
  const Identity leaf = pki.Leaf(
      root, "example.test",
      {.extensions = {"subjectAltName=DNS:a.test,IP:10.0.0.1",
                      "extendedKeyUsage=critical,clientAuth",
                      "keyUsage=digitalSignature,decipherOnly", "certificatePolicies=1.2.3",
                      "crlDistributionPoints=URI:http://a.test/1,URI:http://a.test/2"},
       .digest = "sha384",
       .not_after = 20'000});
  TMemoryStream stream(BytesOf(leaf.certificate));
  TVxCertificate certificate;
  certificate.LoadFromStream(stream);

  EXPECT_EQ(certificate.GetRawData(), OpenSsl({"x509", "-in", leaf.certificate}, "-outform DER"));
  EXPECT_EQ(certificate.GetVersion(), 3);
  EXPECT_EQ(ToHex(certificate.GetSerialNumber()), ToHex(FromHex(Format("%X", leaf.serial))));
  EXPECT_EQ(certificate.GetSubject(), "example.test");
  // The root's name has O and OU but no common name; the short issuer name is then taken from OU,
  // not O.
  EXPECT_EQ(certificate.GetIssuer(), "Roots");
  EXPECT_EQ(certificate.GetIssuerName().GetValueByType(kOidOrganization), "Müller");
  // The tolerance of 0.01 days is about 14 minutes, enough for the time between making the
  // certificate and this check.
  EXPECT_NEAR(certificate.GetNotBefore().days, NowUTC().days - 1, 0.01);
  EXPECT_NEAR(certificate.GetNotAfter().days, NowUTC().days + 20'000, 0.01);
  EXPECT_EQ(certificate.GetSignatureAlgorithm().HashAlgorithm, haSHA2_384);
  EXPECT_FALSE(certificate.GetSelfSigned());

  const TVxExtensions& extensions = certificate.GetExtensions();
  EXPECT_EQ(extensions.FindByClass<TVxCertSubjectAlternativeNameExtension>()->GeneralNames,
            (TVxGeneralNames{{DNSName, "a.test"}, {IPAddress, {10, 0, 0, 1}}}));
  // digitalSignature is bit 0 and decipherOnly is bit 8, which together give 0x101. Bit 8 lies in
  // the second byte of the encoded bit string, so reading one byte alone would lose it.
  EXPECT_EQ(extensions.FindByClass<TVxCertKeyUsageExtension>()->KeyUsages.Bits(), 0x101u);
  EXPECT_TRUE(extensions.FindByClass<TVxCertExtendedKeyUsageExtension>()->Critical);
  // With an extended key usage present, only the purposes it lists are allowed: clientAuth is
  // named here and serverAuth is not.
  EXPECT_TRUE(extensions.AllowsPurpose(kOidClientAuth));
  EXPECT_FALSE(extensions.AllowsPurpose(kOidServerAuth));
  EXPECT_EQ(extensions.FindByClass<TVxCertPoliciesExtension>()->Policies.at(0), "1.2.3");
  EXPECT_EQ(
      extensions.FindByClass<TVxCertCRLDistributionPointsExtension>()->DistributionPoints.at(1),
      (TVxGeneralNames{{UniformResourceIdentifier, "http://a.test/2"}}));
}

TEST(Certificate, VerifiesEachKindOfSignature) {
  const Pki pki;
  // The cases vary key type, hash and padding. "RSA-PSS" is a key of its own kind, unlike an RSA
  // key used with .pss. GetSelfSigned is true only if the signature verifies, so it serves as the
  // check for each case.
  const CertificateOptions cases[] = {{.key = "RSA:1024", .digest = "sha224"},
                                      {.key = "RSA:1024", .pss = true},
                                      {.key = "RSA:1024", .digest = "sha1", .pss = true},
                                      {.key = "RSA-PSS", .digest = "sha512"},
                                      {.key = "secp256k1", .digest = "sha1"},
                                      {.key = "ED25519"}};
  for (const CertificateOptions& options : cases)
    EXPECT_TRUE(LoadCertificate(pki.Root("Root", options).certificate)->GetSelfSigned())
        << &options - cases;
  EXPECT_TRUE(Published("verisign_md2_root.pem")->GetSelfSigned());
}

TEST(Certificate, LoadsTheOddOnesOfTheWorld) {
  // These only have to load; nothing is claimed about their contents or signatures.
  for (const char* name :
       {"cryptography.io.old_header.pem", "cryptography.io.with_garbage.pem", "bigoid.pem",
        "unique_identifier.pem", "scottishpower-bitstring-dn.pem", "e-trust.ru.der",
        "san_x400address.der", "custom/negative_serial.pem", "custom/all_supported_names.pem",
        "custom/cdp_fullname_reasons_crl_issuer.pem", "custom/invalid_utf8_common_name.pem"})
    EXPECT_NO_THROW(Published(name)) << name;

  // Loading works although these signatures don't verify here. IsSelfIssued goes by the matching
  // names, so it is true, while GetSelfSigned also needs a verified signature.
  for (const char* name :
       {"custom/dsa_selfsigned_ca.pem", "custom/ec_no_named_curve.pem", "ed448/root-ed448.pem"}) {
    EXPECT_TRUE(Published(name)->IsSelfIssued()) << name;
    EXPECT_FALSE(Published(name)->GetSelfSigned()) << name;
  }

  // The last names two different signature algorithms.
  for (const char* name : {"badasn1time.pem", "custom/invalid_version.pem",
                           "custom/two_basic_constraints.pem", "v1_cert.pem"})
    EXPECT_VX_ERROR(Published(name), seWrongDataFormat) << name;

  const Pki pki;
  const Identity root = pki.Root("Root");
  TVxCertificate trusted;
  // The trusted format puts extra trust data after the certificate. The raw data must end where
  // the certificate does, or its fingerprint would change.
  trusted.Load(OpenSsl({"x509", "-in", root.certificate}, "-trustout -addtrust serverAuth"));
  EXPECT_EQ(trusted.GetRawData(), DerOf(root.certificate));
}

TEST(Certificate, IsNotTakenFromPemInsideItsOwnFields) {
  const Pki pki;
  // The line break in front puts the PEM header at the start of a line inside the outer
  // certificate's extension, where a search for PEM text would find it.
  const std::string inner = "\n" + ReadFile(pki.Root("Inner").certificate);
  const Identity outer = pki.Root("Outer", {.extensions = {"1.2.3=DER:" + ToHex(AsBytes(inner))}});
  TVxCertificate certificate;
  // Load has to recognize that the data as a whole is DER, and so must read "Outer" and not the
  // certificate embedded in it.
  certificate.Load(DerOf(outer.certificate));
  EXPECT_EQ(certificate.GetSubject(), "Outer");
  // FromDer takes DER alone; PEM text is refused even though it holds a good certificate.
  EXPECT_VX_ERROR(TVxCertificate::FromDer(AsBytes(inner)), seWrongDataFormat);
}

TEST(Certificate, BothAlgorithmFieldsMustAgreeAndNameAHash) {
  const Pki pki;
  const Identity root = pki.Root("Root", {.key = "RSA"});
  // Builds an algorithm identifier: the object identifier followed by 0500, the DER form of NULL.
  const auto algorithm = [](std::string_view oid) {
    return DerSequence({DerObjectIdentifier(oid), FromHex("0500")});
  };
  const TBytes der = DerOf(root.certificate);
  const TSignedData parts = TSignedData::Read(der);
  const TVxKey key = LoadKey(BytesOf(root.key));
  // The outer field now says SHA-1 with RSA, and the signature really is made that way over the
  // content. It would verify by the outer label, so the refusal has to come from the disagreement
  // with the algorithm inside the signed content.
  EXPECT_VX_ERROR(TVxCertificate::FromDer(
                      DerSequence({parts.content, algorithm("1.2.840.113549.1.1.5"),
                                   DerBitString(key.Sign(parts.content, haSHA1, pmPKCS1))})),
                  seWrongDataFormat);

  const TBytes content = DerSequence({});
  // This identifier is plain RSA encryption and names no hash. The signature is made without a
  // hash too, so it matches its label, yet it must not count as signed.
  const TBytes unhashed = DerSequence({content, algorithm("1.2.840.113549.1.1.1"),
                                       DerBitString(key.Sign(content, haNone, pmPKCS1))});
  EXPECT_FALSE(TSignedData::Read(unhashed).IsSignedBy(key));

  // An ECDSA signature verifies under its own label alone.
  const TVxKey ec_key = LoadKey(BytesOf(pki.Key("P-256")));
  const TBytes ec_signature = DerBitString(ec_key.Sign(content, haSHA2_256, pmNone));
  // Puts a different label on the same content and signature. The first label below is ECDSA with
  // SHA-256; the second is RSA with the same SHA-256, so the hash fits but the key type doesn't;
  // the third is RSA-PSS.
  const auto is_signed_as = [&](std::string_view oid) {
    const TBytes labelled =
        DerSequence({content, DerSequence({DerObjectIdentifier(oid)}), ec_signature});
    return TSignedData::Read(labelled).IsSignedBy(ec_key);
  };
  EXPECT_TRUE(is_signed_as("1.2.840.10045.4.3.2"));
  EXPECT_FALSE(is_signed_as("1.2.840.113549.1.1.11"));
  EXPECT_FALSE(is_signed_as("1.2.840.113549.1.1.10"));
}

TEST(Certificate, TakesOnlyItsOwnPrivateKey) {
  const Pki pki;
  for (const char* kind : {"RSA:1024", "P-256", "ED25519"}) {
    const Identity identity = pki.SelfSigned("localhost", {.key = kind});
    const TVxCertificatePtr certificate = LoadCertificate(identity.certificate);
    // GetKey gives a reference into the certificate, so the calls below act on the certificate's
    // own key. It starts with the public half only.
    TVxKey& key = certificate->GetKey();
    // A foreign key of the same kind, a newly generated one and a plain assignment must each be
    // refused, since the key would no longer match the certificate. After the refusals the key is
    // still public only.
    EXPECT_VX_ERROR(key.Assign(LoadKey(BytesOf(pki.Key(kind)))), seCertKeyCannotBeChanged);
    EXPECT_VX_ERROR(key.GenerateEC(TVxECName::secp256r1), seCertKeyCannotBeChanged);
    EXPECT_VX_ERROR(key = TVxKey(), seCertKeyCannotBeChanged);
    EXPECT_FALSE(key.GetIsPrivate());

    // The private key that belongs to the certificate is accepted, and Sign works from then on.
    key.Assign(LoadKey(BytesOf(identity.key)));
    const TBytes signature = certificate->Sign(AsBytes("data"), haSHA2_256, pmPKCS1);
    // Verifies with a freshly loaded copy, which has never been given the private key.
    EXPECT_TRUE(LoadCertificate(identity.certificate)
                    ->VerifySign(AsBytes("data"), signature, haSHA2_256, pmPKCS1));
  }
}

TEST(Certificate, NoDamagedOneVerifies) {
  const Pki pki;
  const Identity root = pki.Root("Root", {.key = "RSA:1024"});
  const Identity leaf = pki.Leaf(
      root, "localhost",
      {.extensions = {"certificatePolicies=1.2.3", "crlDistributionPoints=URI:http://a.test/"},
       .pss = true});
  const TVxCertificatePtr issuer = LoadCertificate(root.certificate);
  const TVxCertificatePtr certificate = LoadCertificate(leaf.certificate);
  // Without this the test could pass for the wrong reason: a certificate that never verified would
  // satisfy the checks on damaged ones as well.
  ASSERT_TRUE(certificate->IsSignedBy(*issuer));
  ForEachDamage(DerOf(leaf.certificate), [&](const TBytes& damaged) {
    // Taken anew in each round, because a damaged copy that still loads replaces the contents. A
    // load that fails must leave the previous subject in place.
    const std::string subject = certificate->GetSubject();
    if (const auto error = ErrorCodeOf([&] { certificate->Load(damaged); })) {
      EXPECT_EQ(error, seWrongDataFormat);
      EXPECT_EQ(certificate->GetSubject(), subject);
    } else {
      // Damage that leaves the structure readable must be caught by the signature.
      EXPECT_FALSE(certificate->IsSignedBy(*issuer)) << ToHex(damaged);
    }
  });
}

// Any other encoding of a good signature would give the certificate a new fingerprint.
TEST(Certificate, TakesAnEcdsaSignatureOnlyInDerAsOpenSslDoes) {
  const Pki pki;
  const Identity root = pki.Root("Root", {.key = "P-256"});
  const Identity leaf = pki.Leaf(root, "localhost");
  const TVxCertificatePtr issuer = LoadCertificate(root.certificate);
  const TBytes der = DerOf(leaf.certificate);
  const TSignedData parts = TSignedData::Read(der);

  // Signed again until r has its top bit set, so that DER puts a zero in front of it.
  TBytes signature;
  ByteView r;
  ByteView s;
  // ECDSA signatures normally differ from run to run, and r has its top bit set in about half of
  // them, so a few rounds are enough. r is kept as bare content so that its zero can be stripped;
  // s is kept with its tag and length, to be reused unchanged. Both are views into signature,
  // which must not change after the loop.
  do {
    signature = OpenSsl({"dgst", "-sign", root.key}, "-sha256", parts.content);
    TDerReader numbers = TDerReader::OfSequence(signature);
    r = numbers.Read(DerTag::kInteger).content;
    s = numbers.Read(DerTag::kInteger).encoded;
  } while (r[0] != 0);

  const auto integer = [](ByteView content) { return DerEncode(DerTag::kInteger, content); };
  // r without the zero that DER needs. As DER integers are signed, these bytes alone would mean a
  // negative number.
  const ByteView magnitude = r.subspan(1);
  TBytes two_zeros_in_front = {0, 0};
  Append(two_zeros_in_front, magnitude);
  TBytes with_a_byte_after = signature;
  with_a_byte_after.push_back(0);
  const struct {
    const char* name;
    TBytes signature;
  } other_encodings[] = {
      {"two zeros in front of r", DerSequence({integer(two_zeros_in_front), s})},
      {"r without its zero, so negative", DerSequence({integer(magnitude), s})},
      {"an empty r", DerSequence({integer({}), s})},
      {"a byte after the sequence", with_a_byte_after},
  };

  const TempDir folder;
  // Wraps a signature into a complete certificate with the original content and algorithm, and
  // returns this library's verdict and that of openssl verify, in that order.
  const auto verdicts = [&](ByteView signature) {
    const TBytes certificate =
        DerSequence({parts.content, parts.encoded_algorithm, DerBitString(signature)});
    const std::string path = folder.Write("leaf.pem", PemEncode("CERTIFICATE", certificate));
    Process openssl({"openssl", "verify", "-CAfile", root.certificate, path},
                    Process::Stderr::kDiscard);
    // Output is drained before Wait, so that openssl can't block on a full pipe.
    openssl.ReadToEnd();
    const bool theirs = openssl.Wait() == 0;
    return std::pair(TVxCertificate::FromDer(certificate)->IsSignedBy(*issuer), theirs);
  };
  // The untouched signature has to pass on both sides; otherwise the refusals below would say
  // nothing about the encoding.
  EXPECT_EQ(verdicts(signature), std::pair(true, true));
  for (const auto& [name, encoding] : other_encodings)
    EXPECT_EQ(verdicts(encoding), std::pair(false, false)) << name;
}

TEST(LocalhostCertificate, SatisfiesOpenSslAndIsMadeOnce) {
  const TVxCertificatePtr certificate = LocalhostCertificate();
  const TempDir folder;
  const std::string file = folder.Write("pem", PemEncode("CERTIFICATE", certificate->GetRawData()));
  // The certificate serves as its own trust anchor. openssl normally skips the signature of a
  // self-signed root, so -check_ss_sig is needed to have it verified.
  EXPECT_NO_THROW(OpenSsl({"verify", "-CAfile", file},
                          "-check_ss_sig -purpose sslserver -auth_level 2 "
                          "-verify_hostname localhost -verify_ip 127.0.0.1 " +
                              file));
  EXPECT_TRUE(certificate->GetKey().GetIsPrivate());
  // A certificate made anew would differ in its raw data, so equal bytes show that the first one
  // is kept.
  EXPECT_EQ(LocalhostCertificate()->GetRawData(), certificate->GetRawData());
}

}  // namespace
}  // namespace tazmir
