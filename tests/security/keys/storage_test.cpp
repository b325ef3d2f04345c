/*
 * Checks certificate storages held in memory and read from PEM bundles. The memory cases fill a
 * list by hand and look items up by name, subject and index. The bundle cases give a storage a
 * path and then go through its lists, where the first access does the reading, so the order of
 * setting the path, writing the file and counting matters.
 */
#include "security/keys/storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "loading.h"
#include "runtime/platform/system.h"
#include "support/raises.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using namespace test;
using enum TVxErrorCode;

TEST(MemoryStorage, FindsItemsByTheirPresentNameAndBySubject) {
  const Pki pki;
  const TVxCertificateArray items = LoadChain({pki.Root("A"), pki.Root("B"), pki.Root("A")});
  TVxMemoryStorage storage;
  TVxCertificateList& list = storage.Certificates();
  for (const TVxCertificatePtr& item : items) list.Add(item);
  // Renamed after Add, so lookups and the duplicate check must go by the name the item bears now.
  items[1]->SetItemName("server");

  EXPECT_EQ(list.GetCertificateByName("server"), items[1]);
  EXPECT_EQ(list.FindCertificate(""), nullptr);
  EXPECT_RAISES(list.Add(items[1]), EVxError, "An object named server already exists");
  EXPECT_RAISES(list.GetCertificateByName("%s"), EVxError, "Certificate \"%s\" not found");
  EXPECT_VX_ERROR(storage.Keys().GetKeyByName("server"), seObjectNotFound);
  EXPECT_THROW((void)list.GetItem(3), EListError);

  const TVxDistinguishedName& subject = items[2]->GetSubjectName();
  EXPECT_EQ(list.FindCertificateBySubject(subject), items[0]);
  // Items 0 and 2 share a subject: the single search gives the earlier one, this one both in list
  // order.
  EXPECT_EQ(list.FindCertificatesBySubject(subject), (TVxCertificateArray{items[0], items[2]}));
  EXPECT_EQ(list.FindCertificateBySubject({}), nullptr);

  items[0]->SetReady(true);
  EXPECT_VX_ERROR(TVxCertificate().SetReady(true), seStorageNoSet);
}

TEST(BundleStorage, ReadsItsFileOnceAndPassesOverBadEntries) {
  const Pki pki;
  const TempDir folder;
  const std::string good = ReadFile(pki.Root("Root").certificate);
  TVxCryptoAPIStorage storage;
  EXPECT_EQ(storage.Certificates().Count(), 0u);

  storage.SetKeychainPath(folder / "bundle");
  // The path was set before this write, so loading waits for first use. The cut-off entry must not
  // swallow the whole one after it, and both copies of it count, giving 2.
  folder.Write("bundle", good.substr(0, 100) + good + PemEncode("CERTIFICATE", DerSequence({})) +
                             ReadFile(pki.Key("P-256")) + good);
  {
    const auto count = [&] { EXPECT_EQ(storage.Certificates().Count(), 2u); };
    // Both threads race for the first load and are joined at the brace, before the file is
    // emptied.
    const std::jthread one(count), another(count);
  }
  folder.Write("bundle", "");
  const TVxCertificatePtr root = storage.Certificates().GetCertificateByName("Root");
  EXPECT_VX_ERROR(storage.Certificates().Add(root), seChangingReadOnlyStorage);
  EXPECT_VX_ERROR(storage.Keys().Add(std::make_shared<TVxKey>()), seChangingReadOnlyStorage);

  for (const std::string& unreadable : {folder / "absent", folder.Path()}) {
    storage.SetKeychainPath(unreadable);
    EXPECT_EQ(storage.Certificates().Count(), 0u);
  }
}

TEST(BundleStorage, EveryRootOfCaCertificatesLoadsAndIsSelfSigned) {
  const TempDir folder;
  const std::string roots =
      RunProgram({"sh", "-c", "cat /usr/share/ca-certificates/mozilla/*.crt"});
  const auto count = std::ranges::count(Split(roots), "-----BEGIN CERTIFICATE-----");
  // Without this, a pattern matching no files could pass as 0 equal to 0.
  ASSERT_GT(count, 100);

  const TVxCryptoAPIStorage storage(folder.Write("roots", roots));
  EXPECT_EQ(storage.Certificates().Count(), static_cast<size_t>(count));
  for (const TVxCertificatePtr& root : storage.Certificates())
    EXPECT_TRUE(root->GetSelfSigned()) << root->GetSubject();
}

TEST(BundleStorage, TheSystemStoreHoldsTheSystemBundle) {
  const TVxCertificatePtr first = LoadCertificate(GetSystemRootBundlePath());
  EXPECT_NE(SystemRootStorage().Certificates().FindCertificateBySubject(first->GetSubjectName()),
            nullptr);
}

}  // namespace
}  // namespace tazmir
