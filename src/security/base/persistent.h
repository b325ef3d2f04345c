#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "runtime/exception.h"

namespace tazmir {

// An object that can be copied through a pointer to this base.
class TVxPersistent {
 public:
  virtual ~TVxPersistent() = default;

  [[nodiscard]] virtual std::unique_ptr<TVxPersistent> Clone() const = 0;
  virtual void Assign(const TVxPersistent& source) = 0;

  // What Assign does with a source of another kind: raises seAssignError.
  [[noreturn]] void AssignError(const TVxPersistent* source) const;
};

// Raises seInvalidInputArgs for a null item, and seInvalidObjectClass for any other.
[[noreturn]] void RaiseWrongItemClass(const std::type_info& expected, const TVxPersistent* item);

// A list that owns objects of the class `Item` and its descendants.
//
// It takes any TVxPersistent, such as a Clone(), and checks the class. A failed check, or an index
// out of range (EListError), leaves the list as it was. Not thread-safe.
template <std::derived_from<TVxPersistent> Item = TVxPersistent>
class TVxPersistentObjectList {
 public:
  [[nodiscard]] size_t GetCount() const { return items_.size(); }

  [[nodiscard]] Item& GetItem(size_t index) const {
    CheckListIndex(index, GetCount());
    return *items_[index];
  }

  [[nodiscard]] std::optional<size_t> IndexOf(const TVxPersistent* item) const {
    const auto found = std::ranges::find(items_, item, &std::unique_ptr<Item>::get);
    if (found == items_.end()) return std::nullopt;
    return found - items_.begin();
  }

  void Add(std::unique_ptr<TVxPersistent> item) { Insert(GetCount(), std::move(item)); }

  void Insert(size_t index, std::unique_ptr<TVxPersistent> item) {
    CheckListIndex(index, GetCount() + 1);
    items_.insert(items_.begin() + index, CheckItemClass(std::move(item)));
  }

  void SetItem(size_t index, std::unique_ptr<TVxPersistent> item) {
    CheckListIndex(index, GetCount());
    items_[index] = CheckItemClass(std::move(item));
  }

  void Delete(size_t index) {
    CheckListIndex(index, GetCount());
    items_.erase(items_.begin() + index);
  }

  // Destroys the item if it is in the list, and returns where it was.
  std::optional<size_t> Remove(const TVxPersistent* item) {
    const std::optional<size_t> index = IndexOf(item);
    if (index) Delete(*index);
    return index;
  }

  void Clear() { items_.clear(); }

  // Replaces the items with clones of the source's.
  void Assign(const TVxPersistentObjectList& source) {
    if (&source == this) return;
    TVxPersistentObjectList clones;
    for (const auto& item : source.items_) clones.Add(item->Clone());
    items_ = std::move(clones.items_);
  }

 private:
  static std::unique_ptr<Item> CheckItemClass(std::unique_ptr<TVxPersistent> item) {
    if (!dynamic_cast<Item*>(item.get())) RaiseWrongItemClass(typeid(Item), item.get());
    return std::unique_ptr<Item>(static_cast<Item*>(item.release()));
  }

  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace tazmir
