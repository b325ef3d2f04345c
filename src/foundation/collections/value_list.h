// Lists of pairs whose keys are compared without regard to ASCII letter case.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tazmir {

using TIntArr = std::vector<int32_t>;

template <class T>
struct TValueItem {
  std::string Key;
  T Value;

  bool operator==(const TValueItem&) const = default;
};
using TIntValueItem = TValueItem<int32_t>;
using TStrValueItem = TValueItem<std::string>;

// What the two lists below have in common.
//
// A new list keeps its pairs in the order they came, accepts a key more than once and finds the
// first. After Sort() it stays in order, is searched by bisection and refuses a second use of a
// key. A bad index raises EListError. Any number of threads may read a list that none changes.
template <class T>
class TValueStringList {
 public:
  using ValueView = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

  struct TPosition {
    bool found;
    size_t index;  // Of the match; else where Add would put the key.
  };

  TValueStringList() = default;
  TValueStringList(const TValueStringList&) = default;
  TValueStringList(TValueStringList&&) noexcept = default;
  TValueStringList& operator=(const TValueStringList&) = default;
  TValueStringList& operator=(TValueStringList&&) noexcept = default;
  virtual ~TValueStringList() = default;

  [[nodiscard]] size_t GetCount() const { return items_.size(); }
  [[nodiscard]] bool Sorted() const { return sorted_; }
  [[nodiscard]] const std::string& GetKey(size_t index) const;
  [[nodiscard]] const T& GetValueFromIndex(size_t index) const;

  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  [[nodiscard]] TPosition Find(std::string_view key) const;
  [[nodiscard]] std::optional<size_t> IndexOf(std::string_view key) const;
  [[nodiscard]] std::optional<T> TryGetValue(std::string_view key) const;

  // Returns the index of the new pair.
  size_t Add(std::string_view key, ValueView value);

  // Looks at neither order nor duplicates.
  void Insert(size_t index, std::string_view key, ValueView value);

  void Delete(size_t index);
  void Clear();

 protected:
  // Called before a pair is inserted; raising keeps it out.
  virtual void CheckItem(std::string_view /*key*/, ValueView /*value*/) {}

  // Called after a change.
  virtual void Changed() {}

  void SortItems();
  void StoreValue(size_t index, ValueView value);

  // `source` may be this list.
  void AddItems(const TValueStringList& source);
  void ReplaceItems(const TValueStringList& source);

 private:
  std::vector<TValueItem<T>> items_;
  bool sorted_ = false;
};

extern template class TValueStringList<int32_t>;
extern template class TValueStringList<std::string>;

class TIntValueStringList : public TValueStringList<int32_t> {
 public:
  [[nodiscard]] int32_t GetValue(size_t index) const { return GetValueFromIndex(index); }

  // Does not count as a change.
  void SetValue(size_t index, int32_t value) { StoreValue(index, value); }

  void Sort();

  // Takes the pairs of `source` as if each were added; whether this list is sorted stays.
  void Assign(const TIntValueStringList& source) { ReplaceItems(source); }
};

class TStrValueStringList : public TValueStringList<std::string> {
 public:
  // Called after every change but Sort(), or once at the end of an update.
  std::function<void(TStrValueStringList&)> OnChange;

  // Updates nest.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();

  // Empty when there is no such name.
  [[nodiscard]] virtual std::string GetValue(std::string_view name) const;

  // Changes the first pair of that name, or adds one.
  virtual void SetValue(std::string_view name, std::string_view value);
  void SetValueFromIndex(size_t index, std::string_view value);

  // Deletes the first pair of that name, if there is one.
  void Remove(std::string_view name);

  void Sort() { SortItems(); }

  // Replace the pairs of one list with those of the other, as one update.
  void Assign(const TStrValueStringList& source) { source.AssignTo(*this); }
  virtual void AssignTo(TStrValueStringList& dest) const;

  // Add pairs as one update. A line is "name=value"; one without "=" gives an empty name and value.
  void AddStrings(std::span<const std::string> lines);
  void AddStrings(const TStrValueStringList& source);

 protected:
  void Changed() final;

  // Called for a change outside an update; calls OnChange.
  virtual void DoChanged();

 private:
  void AsOneUpdate(const std::function<void()>& change);

  int update_count_ = 0;
};

}  // namespace tazmir
