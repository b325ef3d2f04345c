#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/exception.h"

namespace tazmir {

// A list that owns its objects. Entries may be null; a bad index raises EListError.
//
// An object has left the list by the time its destructor runs, and the list is emptied from the
// last entry to the first, so an object may rely on those added before it. Not thread-safe.
template <class T>
class TCRObjectList {
 public:
  TCRObjectList() = default;
  TCRObjectList(TCRObjectList&&) noexcept = default;
  TCRObjectList& operator=(TCRObjectList&& other) noexcept {
    if (this != &other) {
      Clear();
      items_.swap(other.items_);
    }
    return *this;
  }
  ~TCRObjectList() { Clear(); }

  [[nodiscard]] size_t Count() const { return items_.size(); }
  [[nodiscard]] bool IsEmpty() const { return items_.empty(); }

  [[nodiscard]] T* operator[](size_t index) const {
    CheckListIndex(index, items_.size());
    return items_[index].get();
  }

  // Iteration yields const std::unique_ptr<T>&.
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  [[nodiscard]] std::optional<size_t> IndexOf(const T* object) const {
    const auto found = std::ranges::find(items_, object, &std::unique_ptr<T>::get);
    if (found == items_.end()) return std::nullopt;
    return found - items_.begin();
  }

  // Returns the index of the new entry.
  size_t Add(std::unique_ptr<T> object) {
    items_.push_back(std::move(object));
    return items_.size() - 1;
  }

  // Adds a new `Object` and returns it.
  template <class Object = T, class... Args>
  Object& Emplace(Args&&... args) {
    const size_t index = Add(std::make_unique<Object>(std::forward<Args>(args)...));
    return static_cast<Object&>(*items_[index]);
  }

  void Insert(size_t index, std::unique_ptr<T> object) {
    CheckListIndex(index, items_.size() + 1);
    items_.insert(items_.begin() + index, std::move(object));
  }

  // Destroys the object that was there.
  void Put(size_t index, std::unique_ptr<T> object) {
    CheckListIndex(index, items_.size());
    items_[index] = std::move(object);
  }

  void Exchange(size_t a, size_t b) {
    CheckListIndex(a, items_.size());
    CheckListIndex(b, items_.size());
    items_[a].swap(items_[b]);
  }

  // Hand an object back to the caller. Extract gives null for one that is not in the list.
  std::unique_ptr<T> ExtractAt(size_t index) {
    CheckListIndex(index, items_.size());
    std::unique_ptr<T> object = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return object;
  }
  std::unique_ptr<T> Extract(const T* object) {
    const auto index = IndexOf(object);
    return index ? ExtractAt(*index) : nullptr;
  }

  // These destroy what they take out.
  void Delete(size_t index) { ExtractAt(index); }
  void Remove(const T* object) { Extract(object); }
  void Clear() {
    while (!items_.empty()) Delete(items_.size() - 1);
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace tazmir
