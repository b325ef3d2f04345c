#pragma once

#include <string>
#include <utility>

namespace tazmir {

// What keys and certificates have in common: a name by which a storage finds them.
class TVxStorageItem {
 public:
  virtual ~TVxStorageItem() = default;

  [[nodiscard]] const std::string& GetItemName() const { return name_; }
  void SetItemName(std::string name) { name_ = std::move(name); }

  // Whether the item has been loaded or generated.
  [[nodiscard]] virtual bool GetReady() const = 0;

  // Storages load their items whole, so there is nothing to fetch later: asking an empty item to be
  // ready raises seStorageNoSet, and anything else has no effect.
  void SetReady(bool ready) const;

 protected:
  TVxStorageItem() = default;
  TVxStorageItem(const TVxStorageItem&) = default;
  TVxStorageItem& operator=(const TVxStorageItem&) = default;

 private:
  std::string name_;
};

}  // namespace tazmir
