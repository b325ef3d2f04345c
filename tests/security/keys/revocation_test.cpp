#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "loading.h"
#include "security/base/environment.h"
#include "security/keys/certificate_chain.h"
#include "security/keys/crl_download.h"
#include "security/keys/crl_list.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using namespace test;
using enum TVxCertificateStatus;
using Texts = std::vector<std::string>;

// Puts all the URLs into one distribution point, as alternative names for the same list.
TVxGeneralNames Point(const Texts& urls) {
  TVxGeneralNames names;
  for (const std::string& url : urls)
    names.push_back({TVxGeneralNameType::UniformResourceIdentifier, url});
  return names;
}

// Holds a root and a leaf whose lists are at the points a and b. The members are built in order of
// declaration: root needs pki, and leaf needs root.
class Revocation : public ::testing::Test {
 protected:
  // `answers` maps questions, such as "b" and "b again", to files.
  uint64_t StatusWith(const std::map<std::string, std::string>& answers,
                      const std::vector<Identity>& chain) {
    // The record covers one call, so a test can compare it right after each status.
    asked.clear();
    const auto obtain = [&](void*, const TVxGeneralNames& point, bool update) -> TVxCRLPtr {
      // The question is recorded and then used as the key of the lookup, since emplace_back
      // returns the new element. One without an answer gives null, which stands for a list that
      // couldn't be obtained.
      const auto answer =
          answers.find(asked.emplace_back(point.at(0).Value + (update ? " again" : "")));
      return answer == answers.end() ? nullptr : std::make_shared<TVxCRL>(BytesOf(answer->second));
    };
    return TVxCertificateChain::GetChainStatus(obtain, LoadChain(chain)).Bits();
  }

  static uint64_t Bits(TVxCertificateStatusSet status) { return status.Bits(); }

  const Pki pki;
  // The root names a point too, yet "root" appears in none of the expected questions: the end of
  // the chain isn't asked about.
  const Identity root =
      pki.Root("Root", {.key = "RSA:1024", .extensions = {"crlDistributionPoints=URI:root"}});
  const Identity leaf =
      pki.Leaf(root, "localhost", {.extensions = {"crlDistributionPoints=URI:a,URI:b"}});
  Texts asked;
};

TEST_F(Revocation, BelievesOnlyACurrentAndCompleteListOfTheIssuer) {
  const auto scoped = [&](const std::string& scope) {
    return pki.Crl(root, {.extensions = {"issuingDistributionPoint=critical," + scope}});
  };
  const std::pair<std::string, TVxCertificateStatusSet> cases[] = {
      {pki.Crl(root), {}},
      {pki.Crl(root, {.revoked = {root}}), {}},
      {pki.Crl(root, {.revoked = {root, leaf}}), {csCertificateIsRevoked}},
      {pki.Crl(root, {.this_update = -2, .next_update = -1}), {csCRLIsNotValid}},
      {pki.Crl(root, {.this_update = 1}), {csCRLIsNotValid}},
      {pki.Crl(root, {.digest = "md5"}), {csCRLIsNotValid}},
      {pki.Crl(pki.Root("Root", {.key = "RSA:1024"}), {.revoked = {leaf}}), {csCRLIsNotValid}},
      {pki.Crl(root, {.extensions = {"2.5.29.27=DER:020101"}}), {csCRLIsNotValid}},
      {scoped("fullname:URI:a,onlyuser:TRUE"), {}},
      {scoped("fullname:URI:other"), {csCRLIsNotValid}},
      {scoped("indirectCRL:TRUE"), {csCRLIsNotValid}},
      {scoped("onlysomereasons:keyCompromise"), {csCRLIsNotValid}},
  };
  // The map answers nothing but "a", so a second try or the point b finds no list. The status must
  // still say that a list was invalid, and not that none was found.
  for (const auto& entry : cases)
    EXPECT_EQ(StatusWith({{"a", entry.first}}, {leaf, root}), Bits(entry.second)) << &entry - cases;
}

// A serial number whose first bit is set is written with a zero in front.
TEST_F(Revocation, FindsSerialNumbersOfAnyForm) {
  // 0x80 is written as 00 80 and 0xFF00 as 00 FF 00, while 0x01 and 0x7FFFFFFF need no zero.
  for (const int serial : {0x01, 0x80, 0xFF00, 0x7FFFFFFF}) {
    const Identity numbered = pki.Leaf(
        root, "localhost", {.extensions = {"crlDistributionPoints=URI:a"}, .serial = serial});
    // The leaf is listed first, so the search has to go past an entry that doesn't match.
    EXPECT_EQ(StatusWith({{"a", pki.Crl(root, {.revoked = {leaf, numbered}})}}, {numbered, root}),
              Bits({csCertificateIsRevoked}))
        << serial;
    EXPECT_EQ(StatusWith({{"a", pki.Crl(root, {.revoked = {leaf}})}}, {numbered, root}), Bits({}))
        << serial;
  }
}

// A list that names no next update could be replayed for ever. openssl always writes one, so it is
// taken out here and the list signed again with the issuer's key.
TEST_F(Revocation, AListWithoutANextUpdateIsNeverCurrent) {
  const TVxCertificateArray chain = LoadChain({leaf, root});
  const TBytes der = DerOf(pki.Crl(root, {.revoked = {leaf}}));
  const TSignedData parts = TSignedData::Read(der);
  const auto signed_again = [&](bool with_next_update) {
    TBytes content;
    int times = 0;
    for (TDerReader members = TDerReader::OfSequence(parts.content); !members.AtEnd();) {
      // The kind of the next member is looked at before ReadAny consumes it. The first time is
      // this update and the second is next update; dates of revoked entries lie inside another
      // member and aren't counted.
      const bool is_next_update = members.NextIsTime() && ++times == 2;
      const TDerElement member = members.ReadAny();
      if (with_next_update || !is_next_update) Append(content, member.encoded);
    }
    content = DerEncode(DerTag::kSequence, content);
    // The digest has to agree with the algorithm kept from the original list, or the signature
    // would be refused for that reason.
    const TBytes signature =
        OpenSsl({"pkeyutl", "-sign", "-inkey", root.key, "-rawin"}, "-digest sha256", content);
    return std::make_shared<TVxCRL>(
        DerSequence({content, parts.encoded_algorithm, DerBitString(signature)}));
  };
  // The list put together again with all its members is valid, so the failure below is due to the
  // missing time and not to the new signature.
  EXPECT_TRUE(signed_again(true)->IsValidFor(*chain[0], *chain[1], {}, NowUTC()));
  EXPECT_FALSE(signed_again(false)->IsValidFor(*chain[0], *chain[1], {}, NowUTC()));
}

TEST_F(Revocation, AsksAgainForABadListAndThenTriesTheNextPoint) {
  const std::string stale = pki.Crl(root, {.this_update = -2, .next_update = -1});
  const std::string revoking = pki.Crl(root, {.revoked = {leaf}});
  // A point that gives no list isn't asked again; the next one is tried at once.
  EXPECT_EQ(StatusWith({}, {leaf, root}), Bits({csCRLNotFound}));
  EXPECT_EQ(asked, (Texts{"a", "b"}));
  EXPECT_EQ(StatusWith({{"a", stale}, {"a again", revoking}}, {leaf, root}),
            Bits({csCertificateIsRevoked}));
  EXPECT_EQ(asked, (Texts{"a", "a again"}));
  // The good list from b settles the matter, and nothing of the two stale ones remains in the
  // status.
  EXPECT_EQ(StatusWith({{"a", stale}, {"a again", stale}, {"b", pki.Crl(root)}}, {leaf, root}),
            Bits({}));
  EXPECT_EQ(asked, (Texts{"a", "a again", "b"}));
}

TEST_F(Revocation, CoversAuthoritiesButAsksNothingForAForgedOrUntrustedChain) {
  const Identity authority =
      pki.Authority(root, "CA", {.extensions = {"crlDistributionPoints=URI:ca"}});
  // This leaf names no point, so the single question is the one about the authority.
  const Identity below = pki.Leaf(authority, "localhost");
  EXPECT_EQ(StatusWith({{"ca", pki.Crl(root, {.revoked = {authority}})}}, {below, authority, root}),
            Bits({csCertificateIsRevoked}));
  EXPECT_EQ(asked, Texts{"ca"});

  // This root has the right name but another key, so the signature on the leaf fails.
  EXPECT_EQ(StatusWith({}, {leaf, pki.Root("Root")}), Bits({csInvalidSignature}));
  EXPECT_EQ(asked, Texts{});
  // Here the key is the right one and the leaf verifies, but the chain ends in a certificate that
  // another authority issued.
  EXPECT_EQ(StatusWith({}, {leaf, pki.Authority(authority, "Root", {.key = root.key})}),
            Bits({csUntrustedRoot}));
  EXPECT_EQ(asked, Texts{});
}

TEST_F(Revocation, NoDamagedListIsValid) {
  const TVxCertificateArray chain = LoadChain({leaf, root});
  const TBytes der = DerOf(pki.Crl(
      root, {.revoked = {leaf}, .extensions = {"issuingDistributionPoint=fullname:URI:a"}}));
  // If the undamaged list were refused, the loop below would pass without proving anything.
  ASSERT_TRUE(TVxCRL(der).IsValidFor(*chain[0], *chain[1], Point({"a"}), NowUTC()));
  ForEachDamage(der, [&](const TBytes& damaged) {
    std::optional<TVxCRL> crl;
    // Damage that keeps the list from being read is dealt with here. What can be read must fail
    // the check, and a lookup in it must not throw.
    if (ErrorCodeOf([&] { crl.emplace(damaged); })) return;
    EXPECT_FALSE(crl->IsValidFor(*chain[0], *chain[1], Point({"a"}), NowUTC()));
    EXPECT_NO_THROW((void)crl->Lists(*chain[0]));
  });
}

// Gives each test an empty home folder, and so an empty cache, along with a downloader that serves
// from a map.
class CrlSources : public ::testing::Test {
 protected:
  static constexpr const char* kUrl = "http://a.test/ca.crl";

  CrlSources() {
    ::setenv("HOME", home.Path().c_str(), 1);
    // The download is recorded before the lookup, so failed ones are counted too. A URL that isn't
    // in the map makes at() throw, which plays the part of a failed download.
    SetCRLDownloader([this](const std::string& url, const TProxyOptions& proxy) {
      const std::lock_guard lock(mutex);
      downloads.push_back(url + " through " + proxy.Hostname);
      return served.at(url);
    });
  }

  ~CrlSources() override {
    // The downloader holds a pointer to this object and must be gone before the object is.
    SetCRLDownloader(nullptr);
    ::setenv("HOME", real_home.c_str(), 1);
  }

  // Empty for no list.
  TBytes Obtain(bool allow_http, bool update, const Texts& urls = {kUrl}) {
    const TVxCRLPtr crl = TVxCRLList::ObtainCRL(this, nullptr, allow_http, {.Hostname = "proxy"},
                                                Point(urls), on_obtain_crl, update);
    return crl ? crl->GetRawData() : TBytes();
  }

  std::string CacheName() const {
    // The expected name is the SHA-1 of the URL in hex, worked out by openssl and not by the code
    // under test.
    return "CRL/" + ToHex(OpenSsl({"sha1", "-binary"}, "", AsBytes(kUrl))) + ".crl";
  }

  // Read while the members are built, before the constructor changes HOME.
  const std::string real_home = GetHomeDir();
  const TempDir home;
  const Pki pki;
  const Identity root = pki.Root("Root");
  const TBytes first = DerOf(pki.Crl(root));
  // Downloads may come from several threads at once, and they share the map and the record.
  std::mutex mutex;
  std::map<std::string, TBytes> served = {{kUrl, first}};
  Texts downloads;
  TVxObtainCRLEvent on_obtain_crl;
};

TEST_F(CrlSources, ADownloadIsCachedUntilAnUpdate) {
  // With no cache and no permission to download there is no list, and not even the folder is
  // created.
  EXPECT_EQ(Obtain(false, false), TBytes());
  EXPECT_FALSE(std::filesystem::exists(home / "CRL"));
  EXPECT_EQ(Obtain(true, false), first);
  EXPECT_EQ(OpenSsl({"crl", "-in", home / CacheName()}, "-inform PEM -outform DER"), first);

  const std::string second = pki.Crl(root, {.revoked = {root}});
  // This one is served as PEM, whereas the first was DER; both forms must be accepted.
  served[kUrl] = BytesOf(second);
  // The cache answers, so the new list on the server goes unnoticed and the record still shows one
  // download.
  EXPECT_EQ(Obtain(true, false), first);
  EXPECT_EQ(downloads, Texts{"http://a.test/ca.crl through proxy"});
  EXPECT_EQ(Obtain(true, true), DerOf(second));
  // The update replaced the cached file, which is used even when downloads aren't allowed.
  EXPECT_EQ(Obtain(false, false), DerOf(second));
}

TEST_F(CrlSources, OnlyPlainHttpIsFetchedAndTheEventComesLast) {
  on_obtain_crl = [&](void* sender, const TVxGeneralNames& point, bool update) {
    // The event gets the whole point with its six names, including those that were skipped.
    EXPECT_TRUE(sender == this && update && point.size() == 6);
    return std::make_shared<TVxCRL>(first);
  };
  served["http://junk/"] = ToBytes("<html>");
  EXPECT_EQ(Obtain(true, true,
                   {"https://a.test/", "ldap://a.test/", "file:///etc/passwd",
                    "http://a.test/\r\nHost: b", "HTTP://down/", "http://junk/"}),
            first);
  EXPECT_EQ(downloads, (Texts{"HTTP://down/ through proxy", "http://junk/ through proxy"}));
  EXPECT_FALSE(std::filesystem::exists(home / "CRL"));
}

TEST_F(CrlSources, NoDownloadBeyondTheLimitIsTaken) {
  TBytes text = ToBytes(PemEncode(TVxCRL::kPemLabel, first));
  // Spaces after the PEM block bring the text to exactly the limit, which is still accepted; one
  // more is too many.
  text.resize(kMaxCRLSize, ' ');
  served[kUrl] = text;
  EXPECT_EQ(Obtain(true, true), first);
  text.push_back(' ');
  served[kUrl] = std::move(text);
  EXPECT_EQ(Obtain(true, true), TBytes());
}

TEST_F(CrlSources, ABrokenCacheOnlyCostsADownload) {
  // Three obstacles follow: a file where the folder should be, a folder where the file should be,
  // and a file with no list in it. Each costs one download, three in all.
  home.Write("CRL", "a file in the folder's place");
  EXPECT_EQ(Obtain(true, false), first);

  std::filesystem::remove(home / "CRL");
  std::filesystem::create_directories(home / CacheName());
  EXPECT_EQ(Obtain(true, false), first);

  std::filesystem::remove(home / CacheName());
  // The failed write must not leave a partial file behind.
  EXPECT_TRUE(std::filesystem::is_empty(home / "CRL"));
  home.Write(CacheName(), "junk");
  EXPECT_EQ(Obtain(true, false), first);
  EXPECT_EQ(downloads.size(), 3u);
}

TEST_F(CrlSources, AReaderNeverSeesHalfAFile) {
  // Fills the cache first, since the thread that only reads may not download.
  Obtain(true, true);
  std::vector<std::jthread> threads;
  // Two threads keep replacing the file while the third reads it. A half-written file would give
  // the reader no list, as it has nothing to fall back on.
  for (const bool writes : {true, true, false}) {
    threads.emplace_back([this, writes] {
      for (int i = 0; i < 100; ++i) EXPECT_EQ(Obtain(writes, writes), first);
    });
  }
}

}  // namespace
}  // namespace tazmir
