/*
 * Checks the status reported for certificate chains and the use of revocation lists, first with
 * chains made by Pki, then with the published PKITS samples. A chain runs from the leaf up to the
 * anchor, and the result is a set of faults in which empty means valid. Expected sets are compared
 * whole, so a fault reported in addition fails a test just as a missing one does. Most cases
 * therefore change a single property and keep names and keys matching, so that only the intended
 * fault can show.
 */
#include <gtest/gtest.h>

#include "loading.h"
#include "runtime/format.h"
#include "security/keys/certificate_chain.h"
#include "support/vectors.h"

namespace tazmir {
namespace {

using namespace test;
using enum TVxCertificateStatus;

// Turns the set into a plain number, which the test macros can compare and print.
uint64_t Bits(TVxCertificateStatusSet status) { return status.Bits(); }

uint64_t StatusOf(const std::vector<Identity>& chain) {
  // Passes nullptr in place of the callback that obtains revocation lists, and asks for use as a
  // server certificate.
  return Bits(TVxCertificateChain::GetChainStatus(nullptr, LoadChain(chain), kOidServerAuth));
}

TEST(Chain, ReportsEachFaultOfAnAuthority) {
  const Pki pki;
  const Identity root = pki.Root("Root", {.key = "RSA:1024"});
  const std::string key = pki.Key("P-256");
  // The leaf is signed once, by an authority with this name and key. Each case below makes another
  // authority with the same name and key, so the leaf's signature and issuer hold for each of
  // them.
  const Identity leaf = pki.Leaf(pki.Authority(root, "CA", {.key = key}), "localhost");
  // Options for the authority, with the faults expected. Validity is given in days from now, and
  // csExpired also covers a certificate that isn't valid yet. An unknown extension counts only if
  // critical, and so do policy constraints and mappings, while name constraints are reported even
  // without the critical mark. Naming the same policy twice is a fault.
  const std::pair<CertificateOptions, TVxCertificateStatusSet> cases[] = {
      {{}, {}},
      {{.not_before = -2, .not_after = -1}, {csExpired}},
      {{.not_before = 1}, {csExpired}},
      {{.digest = "sha1"}, {csInsecureSignature}},
      {{.digest = "sha1", .pss = true}, {csInsecureSignature}},
      {{.digest = "md5"}, {csForbiddenSignature}},
      {{.extensions = {"basicConstraints=CA:FALSE"}}, {csInvalidBasicConstraints}},
      {{.default_extensions = false}, {csInvalidBasicConstraints}},
      {{.extensions = {"keyUsage=cRLSign"}}, {csInvalidKeyUsage}},
      {{.extensions = {"extendedKeyUsage=clientAuth"}}, {csInvalidKeyUsage}},
      {{.extensions = {"extendedKeyUsage=critical,clientAuth,serverAuth"}}, {}},
      {{.extensions = {"extendedKeyUsage=anyExtendedKeyUsage"}}, {}},
      {{.extensions = {"certificatePolicies=critical,1.2.3"}}, {}},
      {{.extensions = {"certificatePolicies=1.2.3,1.2.3"}}, {csInvalidPolicies}},
      {{.extensions = {"certificatePolicies=DER:3003020101"}}, {csInvalidPolicies}},
      {{.extensions = {"1.2.3=DER:0500"}}, {}},
      {{.extensions = {"1.2.3=critical,DER:0500"}}, {csUnknownCriticalExtension}},
      {{.extensions = {"nameConstraints=permitted;DNS:a.test"}}, {csUnknownCriticalExtension}},
      {{.extensions = {"policyConstraints=critical,requireExplicitPolicy:0"}},
       {csUnknownCriticalExtension}},
      {{.extensions = {"policyConstraints=requireExplicitPolicy:0"}}, {}},
      {{.extensions = {"policyMappings=critical,1.2.3:1.2.4"}}, {csUnknownCriticalExtension}},
      {{.extensions = {"policyMappings=1.2.3:1.2.4"}}, {}},
  };
  for (const auto& entry : cases) {
    // Works on a copy because the table is const. The key has to be the one that signed the leaf,
    // or each case would add an invalid signature.
    CertificateOptions options = entry.first;
    options.key = key;
    EXPECT_EQ(StatusOf({leaf, pki.Authority(root, "CA", options), root}), Bits(entry.second))
        << &entry - cases;
  }
}

TEST(Chain, TrustsOnlyASelfSignedEnd) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  const Identity leaf = pki.Leaf(root, "localhost");
  // Same name as the root, but a key of its own.
  const Identity impostor = pki.Root("Root");
  // An empty chain has no anchor, so it is untrusted and not valid by default.
  EXPECT_EQ(StatusOf({}), Bits({csUntrustedRoot}));
  EXPECT_EQ(StatusOf({leaf}), Bits({csUntrustedRoot}));
  // The top certificate has the root's name and key, so the leaf verifies under it. But the
  // impostor signed it, so it is issued under its own name without being self-signed, and can't
  // end a chain.
  EXPECT_EQ(StatusOf({leaf, pki.Authority(impostor, "Root", {.key = root.key})}),
            Bits({csUntrustedRoot}));
  // Here the end is properly self-signed and the names match; only the leaf's signature fails. The
  // next case turns this around, with the right key under another name.
  EXPECT_EQ(StatusOf({leaf, impostor}), Bits({csInvalidSignature}));
  EXPECT_EQ(StatusOf({leaf, pki.Root("Other", {.key = root.key})}),
            Bits({csIssuerNotEqualSubject}));
  // Being the anchor doesn't excuse a certificate from its validity dates.
  EXPECT_EQ(StatusOf({leaf, pki.Root("Root", {.key = root.key, .not_before = 1})}),
            Bits({csExpired}));
}

TEST(Chain, ExcusesOldWaysInTheAnchorAlone) {
  const Pki pki;
  const Identity old = pki.Root("Old", {.default_extensions = false, .digest = "sha1"});
  const Identity leaf = pki.Leaf(old, "localhost");
  // As the anchor, the old root may lack basic constraints and may be signed with SHA-1.
  EXPECT_EQ(StatusOf({leaf, old}), Bits({}));
  // Listed twice, the first copy is an ordinary authority and is judged in full; only the last one
  // is excused.
  EXPECT_EQ(StatusOf({leaf, old, old}), Bits({csInvalidBasicConstraints, csInsecureSignature}));
  // The same name and key in a certificate made by SelfSigned instead of Root is not excused: its
  // basic constraints are still reported, even though it is the anchor.
  EXPECT_EQ(StatusOf({leaf, pki.SelfSigned("Old", {.key = old.key})}),
            Bits({csInvalidBasicConstraints}));
}

// A key that can be broken makes forgeries of all that it signed, so the anchor's counts too.
TEST(Chain, ForbidsAWeakKeyAnywhere) {
  const Pki pki;
  const Identity root = pki.Root("Root");
  // The pairs sit on either side of each limit: 1016 and 1024 bits for RSA, P-192 and P-224 for
  // prime curves, 163 and 233 bits for binary ones. true means that the key is forbidden.
  const std::pair<std::string, bool> keys[] = {
      {"RSA:512", true},       {"RSA:1016", true}, {"RSA:1024", false}, {"RSA-PSS:1016", true},
      {"RSA-PSS:1024", false}, {"P-192", true},    {"P-224", false},    {"sect163k1", true},
      {"sect233k1", false},    {"ED25519", false},
  };
  // Tries each key as the anchor's, as an intermediate authority's and as the leaf's. A weak key
  // must give the same single fault in each place, and an acceptable one none.
  for (const auto& [kind, is_weak] : keys) {
    const uint64_t expected = is_weak ? Bits({csForbiddenSignature}) : Bits({});
    const Identity weak_root = pki.Root("Weak Root", {.key = kind});
    EXPECT_EQ(StatusOf({pki.Leaf(weak_root, "localhost"), weak_root}), expected) << kind;
    const Identity weak_authority = pki.Authority(root, "CA", {.key = kind});
    EXPECT_EQ(StatusOf({pki.Leaf(weak_authority, "localhost"), weak_authority, root}), expected)
        << kind;
    EXPECT_EQ(StatusOf({pki.Leaf(root, "localhost", {.key = kind}), root}), expected) << kind;
  }
}

// NIST's Public Key Interoperability Test Suite, whose certificates are valid from 2010 to 2030.
class Pkits : public ::testing::Test {
 protected:
  // One chain without its trust anchor, which Check adds. With expected left out the set is empty,
  // so the chain has to be valid.
  struct Case {
    std::string_view leaf;
    std::vector<std::string_view> authorities;  // From the leaf's issuer up.
    TVxCertificateStatusSet expected;
  };

  // A fixed date keeps the results the same whenever the tests run, also after 2030. The number
  // counts days from 1899-12-30.
  static constexpr TDateTime kNow = {43'831};  // 2020-01-01

  static TVxCertificatePtr Certificate(std::string_view name, std::string_view suffix) {
    // The suffix is part of the file name: "EE" for a leaf, "Cert" for an authority, "Certificate"
    // for the trust anchor.
    return LoadCertificate(VectorPath(Format("x509/PKITS_data/certs/%s%s.crt", name, suffix)));
  }

  static TVxCRLPtr Crl(std::string_view authority) {
    return std::make_shared<TVxCRL>(
        BytesOf(VectorPath(Format("x509/PKITS_data/crls/%sCRL.crl", authority))));
  }

  static void Check(std::initializer_list<Case> cases, bool with_crl = false) {
    for (const Case& c : cases) {
      // Builds the chain from the leaf up: "ValidCertificatePathTest1" with "GoodCA" loads
      // ValidCertificatePathTest1EE, GoodCACert and then TrustAnchorRootCertificate.
      TVxCertificateArray chain = {Certificate(c.leaf, "EE")};
      for (const std::string_view name : c.authorities) chain.push_back(Certificate(name, "Cert"));
      chain.push_back(Certificate("TrustAnchorRoot", "Certificate"));
      TVxObtainCRLEvent obtain;
      // Answers each request with the list of the leaf's issuer, whichever certificate is asked
      // about, so a case needs at least one authority. Without with_crl the callback stays empty.
      if (with_crl) obtain = [&](auto&&...) { return Crl(c.authorities[0]); };
      // The purpose is left empty, so these cases aren't tied to server use.
      EXPECT_EQ(Bits(TVxCertificateChain::GetChainStatus(obtain, chain, {}, kNow)),
                Bits(c.expected))
          << c.leaf;
    }
  }
};

TEST_F(Pkits, SignaturesValidityAndNames) {
  // In the pre-2000 cases two-digit years from 50 to 99 mean 19xx; an end date taken as 20xx would
  // wrongly pass as valid. The name cases show that the order of the parts counts, while a change
  // from PrintableString to UTF8String between issuer and subject doesn't.
  Check({
      {"ValidCertificatePathTest1", {"GoodCA"}},
      {"InvalidCASignatureTest2", {"BadSignedCA"}, {csInvalidSignature}},
      {"InvalidEESignatureTest3", {"GoodCA"}, {csInvalidSignature}},
      {"InvalidCAnotBeforeDateTest1", {"BadnotBeforeDateCA"}, {csExpired}},
      {"InvalidEEnotBeforeDateTest2", {"GoodCA"}, {csExpired}},
      {"Validpre2000UTCnotBeforeDateTest3", {"GoodCA"}},
      {"ValidGeneralizedTimenotBeforeDateTest4", {"GoodCA"}},
      {"InvalidCAnotAfterDateTest5", {"BadnotAfterDateCA"}, {csExpired}},
      {"InvalidEEnotAfterDateTest6", {"GoodCA"}, {csExpired}},
      {"Invalidpre2000UTCEEnotAfterDateTest7", {"GoodCA"}, {csExpired}},
      {"ValidGeneralizedTimenotAfterDateTest8", {"GoodCA"}},
      {"InvalidNameChainingTest1", {"GoodCA"}, {csIssuerNotEqualSubject}},
      {"InvalidNameChainingOrderTest2", {"NameOrderingCA"}, {csIssuerNotEqualSubject}},
      {"ValidNameUIDsTest6", {"UIDCA"}},
      {"ValidRolloverfromPrintableStringtoUTF8StringTest10",
       {"RolloverfromPrintableStringtoUTF8StringCA"}},
  });
}

TEST_F(Pkits, BasicConstraintsAndKeyUsage) {
  constexpr TVxCertificateStatusSet kBad = {csInvalidBasicConstraints};
  // A path length limits how many authorities may follow below, not counting the leaf or
  // self-issued authorities. In Test5 a subordinate authority under a limit of 0 is one too many.
  // In Test15 the extra authority is self-issued, so the count stays 0 and the chain is valid. In
  // Test17 two of the four are self-issued and just one counts against the limit of 1.
  Check({
      {"InvalidMissingbasicConstraintsTest1", {"MissingbasicConstraintsCA"}, kBad},
      {"InvalidcAFalseTest2", {"basicConstraintsCriticalcAFalseCA"}, kBad},
      {"InvalidcAFalseTest3", {"basicConstraintsNotCriticalcAFalseCA"}, kBad},
      {"ValidbasicConstraintsNotCriticalTest4", {"basicConstraintsNotCriticalCA"}},
      {"InvalidpathLenConstraintTest5", {"pathLenConstraint0subCA", "pathLenConstraint0CA"}, kBad},
      {"InvalidpathLenConstraintTest6", {"pathLenConstraint0subCA", "pathLenConstraint0CA"}, kBad},
      {"ValidpathLenConstraintTest7", {"pathLenConstraint0CA"}},
      {"ValidpathLenConstraintTest8", {"pathLenConstraint0CA"}},
      {"InvalidpathLenConstraintTest9",
       {"pathLenConstraint6subsubCA00", "pathLenConstraint6subCA0", "pathLenConstraint6CA"},
       kBad},
      {"InvalidpathLenConstraintTest11",
       {"pathLenConstraint6subsubsubCA11X", "pathLenConstraint6subsubCA11",
        "pathLenConstraint6subCA1", "pathLenConstraint6CA"},
       kBad},
      {"ValidpathLenConstraintTest13",
       {"pathLenConstraint6subsubsubCA41X", "pathLenConstraint6subsubCA41",
        "pathLenConstraint6subCA4", "pathLenConstraint6CA"}},
      {"ValidSelfIssuedpathLenConstraintTest15",
       {"pathLenConstraint0SelfIssuedCA", "pathLenConstraint0CA"}},
      {"InvalidSelfIssuedpathLenConstraintTest16",
       {"pathLenConstraint0subCA2", "pathLenConstraint0SelfIssuedCA", "pathLenConstraint0CA"},
       kBad},
      {"ValidSelfIssuedpathLenConstraintTest17",
       {"pathLenConstraint1SelfIssuedsubCA", "pathLenConstraint1subCA",
        "pathLenConstraint1SelfIssuedCA", "pathLenConstraint1CA"}},
      {"InvalidkeyUsageCriticalkeyCertSignFalseTest1",
       {"keyUsageCriticalkeyCertSignFalseCA"},
       {csInvalidKeyUsage}},
      {"InvalidkeyUsageNotCriticalkeyCertSignFalseTest2",
       {"keyUsageNotCriticalkeyCertSignFalseCA"},
       {csInvalidKeyUsage}},
      {"ValidkeyUsageNotCriticalTest3", {"keyUsageNotCriticalCA"}},
  });
}

TEST_F(Pkits, DistributionPoints) {
  // The last argument turns the lists on. Test1 to Test3 share one authority and so one list,
  // which gives three results: the leaf isn't on it, the leaf is on it, or the list can't be used
  // for that leaf.
  Check({{"ValiddistributionPointTest1", {"distributionPoint1CA"}},
         {"InvaliddistributionPointTest2", {"distributionPoint1CA"}, {csCertificateIsRevoked}},
         {"InvaliddistributionPointTest3", {"distributionPoint1CA"}, {csCRLIsNotValid}},
         {"ValidNoissuingDistributionPointTest10", {"NoissuingDistributionPointCA"}}},
        true);
}

// These certificates name no distribution point, so the lists are asked directly.
TEST_F(Pkits, RevocationLists) {
  // csValid means that the list is usable and doesn't name the leaf, csCertificateIsRevoked that
  // it is usable and does, csCRLIsNotValid that it may not be used at all. The negative and long
  // serial numbers need a comparison that keeps the sign and the full length.
  // onlyContainsCACertsCA appears with both outcomes, because whether its list applies depends on
  // the kind of certificate asked about.
  const std::tuple<std::string_view, std::string_view, TVxCertificateStatus> cases[] = {
      {"ValidNegativeSerialNumberTest14", "NegativeSerialNumberCA", csValid},
      {"InvalidNegativeSerialNumberTest15", "NegativeSerialNumberCA", csCertificateIsRevoked},
      {"ValidLongSerialNumberTest16", "LongSerialNumberCA", csValid},
      {"ValidLongSerialNumberTest17", "LongSerialNumberCA", csValid},
      {"InvalidLongSerialNumberTest18", "LongSerialNumberCA", csCertificateIsRevoked},
      {"ValidGeneralizedTimeCRLnextUpdateTest13", "GeneralizedTimeCRLnextUpdateCA", csValid},
      {"InvalidRevokedEETest3", "GoodCA", csCertificateIsRevoked},
      {"InvalidBadCRLSignatureTest4", "BadCRLSignatureCA", csCRLIsNotValid},
      {"InvalidBadCRLIssuerNameTest5", "BadCRLIssuerNameCA", csCRLIsNotValid},
      {"InvalidWrongCRLTest6", "WrongCRLCA", csCRLIsNotValid},
      {"InvalidOldCRLnextUpdateTest11", "OldCRLnextUpdateCA", csCRLIsNotValid},
      {"Invalidpre2000CRLnextUpdateTest12", "pre2000CRLnextUpdateCA", csCRLIsNotValid},
      {"InvalidUnknownCRLEntryExtensionTest8", "UnknownCRLEntryExtensionCA", csCRLIsNotValid},
      {"InvalidUnknownCRLExtensionTest10", "UnknownCRLExtensionCA", csCRLIsNotValid},
      {"InvaliddeltaCRLIndicatorNoBaseTest1", "deltaCRLIndicatorNoBaseCA", csCRLIsNotValid},
      {"InvalidkeyUsageCriticalcRLSignFalseTest4", "keyUsageCriticalcRLSignFalseCA",
       csCRLIsNotValid},
      {"InvalidkeyUsageNotCriticalcRLSignFalseTest5", "keyUsageNotCriticalcRLSignFalseCA",
       csCRLIsNotValid},
      {"InvalidonlyContainsUserCertsTest11", "onlyContainsUserCertsCA", csCRLIsNotValid},
      {"InvalidonlyContainsCACertsTest12", "onlyContainsCACertsCA", csCRLIsNotValid},
      {"ValidonlyContainsCACertsTest13", "onlyContainsCACertsCA", csValid},
      {"InvalidonlyContainsAttributeCertsTest14", "onlyContainsAttributeCertsCA", csCRLIsNotValid},
  };
  for (const auto& [leaf, authority, expected] : cases) {
    const TVxCertificatePtr certificate = Certificate(leaf, "EE");
    const TVxCRLPtr crl = Crl(authority);
    // The issuer's certificate is needed to judge the list: a bad signature, a wrong issuer name
    // and a key usage without cRLSign are among the faults in the table.
    const bool is_valid = crl->IsValidFor(*certificate, *Certificate(authority, "Cert"), {}, kNow);
    EXPECT_EQ(is_valid, expected != csCRLIsNotValid) << leaf;
    // Lists is asked only when the list is valid, so for an unusable list this checks just that no
    // revocation is expected.
    EXPECT_EQ(is_valid && crl->Lists(*certificate), expected == csCertificateIsRevoked) << leaf;
  }

  // An authority that its own issuer revoked.
  const TVxCertificatePtr revoked = Certificate("RevokedsubCA", "Cert");
  const TVxCRLPtr crl = Crl("GoodCA");
  // Stops here on failure, since what a list says means nothing if the list can't be used.
  ASSERT_TRUE(crl->IsValidFor(*revoked, *Certificate("GoodCA", "Cert"), {}, kNow));
  EXPECT_TRUE(crl->Lists(*revoked));
  // The same list must not name a good leaf, which shows that Lists looks at the certificate and
  // not just at its issuer.
  EXPECT_FALSE(crl->Lists(*Certificate("ValidCertificatePathTest1", "EE")));
}

}  // namespace
}  // namespace tazmir
