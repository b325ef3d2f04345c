/*
 * Keeps named keys and certificates in the order they came and finds them by linear search. The
 * template's members are defined here and instantiated for the two item types. A storage backed by
 * a file fills its list under a mutex on the first access to its certificates, then closes it to
 * additions; setting the path makes the next access load again.
 */
#include "security/keys/storage.h"

#include <algorithm>

#include "runtime/file_stream.h"
#include "runtime/platform/system.h"
#include "runtime/utility.h"
#include "security/base/error.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;

TVxCertificateArray ReadBundle(const std::string& path) {
  try {
    return TVxCertificate::FromBundle(TFileStream(path, TFileMode::fmOpenRead).ReadToEnd());
  } catch (const EStreamError&) {
    // The empty list counts as loaded, so the file is not tried again until the path is set.
    return {};
  }
}

}  // namespace

template <class Item>
void TVxStorageList<Item>::Add(ItemPtr item) {
  if (read_only_) throw EVxError(seChangingReadOnlyStorage);
  if (!item) throw EVxError(seInvalidInputArgs);
  // Find gives null for an empty name, so unnamed items pass.
  if (Find(item->GetItemName()))
    throw EVxError::CreateFmtCode(seObjectAlreadyExists, item->GetItemName());
  items_.push_back(std::move(item));
}

template <class Item>
auto TVxStorageList<Item>::GetItem(size_t index) const -> const ItemPtr& {
  CheckListIndex(index, Count());
  return items_[index];
}

template <class Item>
auto TVxStorageList<Item>::Find(std::string_view name) const -> ItemPtr {
  const auto item = std::ranges::find(items_, name, &Item::GetItemName);
  return name.empty() || item == items_.end() ? nullptr : *item;
}

template <class Item>
auto TVxStorageList<Item>::Get(std::string_view name, std::string_view item_kind) const -> ItemPtr {
  if (ItemPtr item = Find(name)) return item;
  throw EVxError::CreateFmtCode("%s \"%s\" not found", {item_kind, name}, seObjectNotFound);
}

template class TVxStorageList<TVxKey>;
template class TVxStorageList<TVxCertificate>;

TVxCertificatePtr TVxCertificateList::FindCertificateBySubject(
    const TVxDistinguishedName& subject) const {
  const auto found = std::ranges::find(*this, subject, &TVxCertificate::GetSubjectName);
  return found == end() ? nullptr : *found;
}

TVxCertificateArray TVxCertificateList::FindCertificatesBySubject(
    const TVxDistinguishedName& subject) const {
  TVxCertificateArray found;
  for (const TVxCertificatePtr& certificate : *this)
    if (certificate->GetSubjectName() == subject) found.push_back(certificate);
  return found;
}

TVxCryptoAPIStorage::TVxCryptoAPIStorage(std::string keychain_path)
    : path_(std::move(keychain_path)) {
  // Nothing loads keys here, so that list is closed from the start.
  Keys().read_only_ = true;
}

void TVxCryptoAPIStorage::SetKeychainPath(std::string path) {
  path_ = std::move(path);
  loaded_ = false;
}

void TVxCryptoAPIStorage::Refresh(TVxCertificateList& certificates) const {
  const std::lock_guard lock(mutex_);
  if (loaded_) return;
  // Also clears read_only_, without which Add would raise when a second path is loaded.
  certificates = {};
  for (const TVxCertificatePtr& certificate : ReadBundle(path_)) {
    // Of several with one name, the first keeps it.
    if (std::string name = certificate->GetSubject(); !certificates.FindCertificate(name))
      certificate->SetItemName(std::move(name));
    certificates.Add(certificate);
  }
  certificates.read_only_ = true;
  // Set last, so that an exception on the way makes the next access start over.
  loaded_ = true;
}

const TVxStorage& SystemRootStorage() {
  // Built once, even if threads race to the first call. The bundle is read only when its
  // certificates are asked for.
  static Immortal<TVxCryptoAPIStorage> storage(GetSystemRootBundlePath());
  return *storage;
}

}  // namespace tazmir
