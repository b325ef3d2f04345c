/*
 * Keeps pairs in one vector and finds keys by bisection once it is sorted, otherwise from the
 * front. Find tells both whether a key is present and where it belongs, and Add and SetValue
 * insert there, which keeps a sorted list in order. Insert, Delete and Clear call Changed
 * themselves, while StoreValue and SortItems leave that to their callers. In the string list
 * Changed reaches OnChange only when no update is open, and AsOneUpdate brackets the bulk changes.
 */
#include "foundation/collections/value_list.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

bool KeyPrecedes(std::string_view a, std::string_view b) { return CompareText(a, b) < 0; }

}  // namespace

template <class T>
const std::string& TValueStringList<T>::GetKey(size_t index) const {
  CheckListIndex(index, items_.size());
  return items_[index].Key;
}

template <class T>
const T& TValueStringList<T>::GetValueFromIndex(size_t index) const {
  CheckListIndex(index, items_.size());
  return items_[index].Value;
}

template <class T>
auto TValueStringList<T>::Find(std::string_view key) const -> TPosition {
  const auto matches = [key](const TValueItem<T>& item) { return SameText(item.Key, key); };
  // lower_bound stops at the first key that is not below the wanted one, which may be a different
  // key, so the match is tested below. With sorted keys a and c, looking for b gives {false, 1}; a
  // miss in an unsorted list gives the count.
  const auto at = sorted_ ? std::ranges::lower_bound(items_, key, KeyPrecedes, &TValueItem<T>::Key)
                          : std::ranges::find_if(items_, matches);
  return {at != items_.end() && matches(*at), static_cast<size_t>(at - items_.begin())};
}

template <class T>
std::optional<size_t> TValueStringList<T>::IndexOf(std::string_view key) const {
  const TPosition position = Find(key);
  return position.found ? std::optional(position.index) : std::nullopt;
}

template <class T>
std::optional<T> TValueStringList<T>::TryGetValue(std::string_view key) const {
  const TPosition position = Find(key);
  return position.found ? std::optional(items_[position.index].Value) : std::nullopt;
}

template <class T>
size_t TValueStringList<T>::Add(std::string_view key, ValueView value) {
  // An unsorted list is not searched, so a repeated key is simply appended.
  const TPosition position = sorted_ ? Find(key) : TPosition{false, items_.size()};
  if (position.found) throw Exception(Format("String \"%s\" is already in the list", key));
  Insert(position.index, key, value);
  return position.index;
}

template <class T>
void TValueStringList<T>::Insert(size_t index, std::string_view key, ValueView value) {
  // An override may raise, so this comes before the list is touched.
  CheckItem(key, value);
  CheckListIndex(index, items_.size() + 1);
  items_.insert(items_.begin() + index, TValueItem<T>{std::string(key), T(value)});
  Changed();
}

template <class T>
void TValueStringList<T>::Delete(size_t index) {
  CheckListIndex(index, items_.size());
  items_.erase(items_.begin() + index);
  Changed();
}

template <class T>
void TValueStringList<T>::Clear() {
  items_.clear();
  Changed();
}

template <class T>
void TValueStringList<T>::SortItems() {
  // Pairs with equal keys survive the sort in their old order, so Find still gives the one that
  // came first.
  std::ranges::stable_sort(items_, KeyPrecedes, &TValueItem<T>::Key);
  sorted_ = true;
}

template <class T>
void TValueStringList<T>::StoreValue(size_t index, ValueView value) {
  CheckListIndex(index, items_.size());
  items_[index].Value = value;
}

template <class T>
void TValueStringList<T>::AddItems(const TValueStringList& source) {
  // Copied because adding to a list while walking it would invalidate the iterators. On a sorted
  // list a repeated key raises midway, and the pairs added before it stay.
  const auto items = source.items_;
  for (const auto& item : items) Add(item.Key, item.Value);
}

template <class T>
void TValueStringList<T>::ReplaceItems(const TValueStringList& source) {
  // Clearing would otherwise empty the source before it is read.
  if (&source == this) return;
  Clear();
  AddItems(source);
}

// The header declares these two extern, so their code is generated here; another value type needs
// a line in both places.
template class TValueStringList<int32_t>;
template class TValueStringList<std::string>;

void TIntValueStringList::Sort() {
  SortItems();
  Changed();
}

void TStrValueStringList::EndUpdate() {
  // Closing an inner update takes the count from 2 to 1 and stays silent. At 0 the change is
  // reported, even if nothing was changed in between.
  --update_count_;
  Changed();
}

std::string TStrValueStringList::GetValue(std::string_view name) const {
  return TryGetValue(name).value_or("");
}

void TStrValueStringList::SetValue(std::string_view name, std::string_view value) {
  const TPosition position = Find(name);
  if (position.found) {
    SetValueFromIndex(position.index, value);
  } else {
    // The index from Find is already the right place, so a sorted list stays in order without a
    // second search.
    Insert(position.index, name, value);
  }
}

void TStrValueStringList::SetValueFromIndex(size_t index, std::string_view value) {
  StoreValue(index, value);
  Changed();
}

void TStrValueStringList::Remove(std::string_view name) {
  if (const auto index = IndexOf(name)) Delete(*index);
}

void TStrValueStringList::AssignTo(TStrValueStringList& dest) const {
  dest.AsOneUpdate([&] { dest.ReplaceItems(*this); });
}

void TStrValueStringList::AddStrings(std::span<const std::string> lines) {
  AsOneUpdate([&] {
    for (const std::string_view line : lines) {
      // Only the first sign splits the line: a=b=c gives the name a and the value b=c.
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) {
        Add("", "");
      } else {
        Add(line.substr(0, equals), line.substr(equals + 1));
      }
    }
  });
}

void TStrValueStringList::AddStrings(const TStrValueStringList& source) {
  AsOneUpdate([&] { AddItems(source); });
}

void TStrValueStringList::Changed() {
  if (update_count_ == 0) DoChanged();
}

void TStrValueStringList::DoChanged() {
  if (OnChange) OnChange(*this);
}

// EndUpdate runs a handler that may raise, so it cannot be left to a destructor.
void TStrValueStringList::AsOneUpdate(const std::function<void()>& change) {
  BeginUpdate();
  try {
    change();
  } catch (...) {
    // Changes made before the failure stay, so they are reported. If the handler raises as well,
    // its exception replaces the first.
    EndUpdate();
    throw;
  }
  // Stands outside the try, because a handler that raises here would otherwise cause a second
  // EndUpdate and leave the count at -1.
  EndUpdate();
}

}  // namespace tazmir
