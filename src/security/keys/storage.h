// Named keys and certificates.
//
// Fill a storage before sharing it. From then on any number of threads may read it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "security/keys/certificate.h"

namespace tazmir {

// Shares its items, and keeps them in the order they were added.
template <class Item>
class TVxStorageList {
 public:
  using ItemPtr = std::shared_ptr<Item>;

  // Raises seObjectAlreadyExists if its name is taken, and seChangingReadOnlyStorage. Any number of
  // items may have no name.
  void Add(ItemPtr item);

  [[nodiscard]] size_t Count() const { return items_.size(); }
  [[nodiscard]] const ItemPtr& GetItem(size_t index) const;  // Raises EListError.
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

 protected:
  // By the names that the items have now. The empty name finds nothing.
  [[nodiscard]] ItemPtr Find(std::string_view name) const;
  [[nodiscard]] ItemPtr Get(std::string_view name, std::string_view item_kind) const;

 private:
  friend class TVxCryptoAPIStorage;

  std::vector<ItemPtr> items_;
  bool read_only_ = false;
};

extern template class TVxStorageList<TVxKey>;
extern template class TVxStorageList<TVxCertificate>;

// In both lists, Find gives null where Get raises seObjectNotFound.
class TVxKeyList : public TVxStorageList<TVxKey> {
 public:
  [[nodiscard]] ItemPtr FindKey(std::string_view name) const { return Find(name); }
  [[nodiscard]] ItemPtr GetKeyByName(std::string_view name) const { return Get(name, "Key"); }
};

class TVxCertificateList : public TVxStorageList<TVxCertificate> {
 public:
  [[nodiscard]] ItemPtr FindCertificate(std::string_view name) const { return Find(name); }
  [[nodiscard]] ItemPtr GetCertificateByName(std::string_view name) const {
    return Get(name, "Certificate");
  }

  // The first, and all of them: an authority keeps its name when it changes its key.
  [[nodiscard]] ItemPtr FindCertificateBySubject(const TVxDistinguishedName& subject) const;
  [[nodiscard]] TVxCertificateArray FindCertificatesBySubject(
      const TVxDistinguishedName& subject) const;
};

class TVxStorage {
 public:
  TVxStorage(const TVxStorage&) = delete;
  TVxStorage& operator=(const TVxStorage&) = delete;
  virtual ~TVxStorage() = default;

  [[nodiscard]] TVxKeyList& Keys() { return keys_; }
  [[nodiscard]] const TVxKeyList& Keys() const { return keys_; }
  [[nodiscard]] TVxCertificateList& Certificates() { return Loaded(); }
  [[nodiscard]] const TVxCertificateList& Certificates() const { return Loaded(); }

 protected:
  TVxStorage() = default;

  // Called before each access, for a storage that reads its certificates late.
  virtual void Refresh(TVxCertificateList&) const {}

 private:
  TVxCertificateList& Loaded() const {
    Refresh(certificates_);
    return certificates_;
  }

  TVxKeyList keys_;
  mutable TVxCertificateList certificates_;
};

class TVxMemoryStorage final : public TVxStorage {};

// The certificates of a PEM file, read on first use and named after their subjects. Bad entries are
// passed over, and a file that cannot be read is an empty one. Nothing can be added.
class TVxCryptoAPIStorage final : public TVxStorage {
 public:
  explicit TVxCryptoAPIStorage(std::string keychain_path = {});

  [[nodiscard]] const std::string& GetKeychainPath() const { return path_; }
  void SetKeychainPath(std::string path);

 private:
  void Refresh(TVxCertificateList& certificates) const override;

  std::string path_;
  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
};

// The roots that the system trusts: those of GetSystemRootBundlePath() at the first call.
[[nodiscard]] const TVxStorage& SystemRootStorage();

}  // namespace tazmir
