#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/exception.h"
#include "security/base/text_utils.h"

namespace tazmir {

// A value that has a text form.
template <class Item>
concept TVxCollectionItem = std::semiregular<Item> && requires(Item item, std::string_view text) {
  std::string(std::as_const(item).GetAsText());
  item.SetAsText(text);
};

// A list of settings that can be read and written as one comma-separated text.
//
// The owner hears of each change before it is made, and refuses it by raising. Copying and
// assigning carry the items only. Not thread-safe.
template <TVxCollectionItem Item>
class TVxCollection {
 public:
  TVxCollection() = default;
  TVxCollection(const TVxCollection& source) : items_(source.items_) {}
  TVxCollection& operator=(const TVxCollection& source) {
    Changing() = source.items_;
    return *this;
  }

  void SetOnChange(std::function<void()> handler) { on_change_ = std::move(handler); }

  [[nodiscard]] size_t Count() const { return items_.size(); }
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  // An index out of range raises EListError.
  [[nodiscard]] const Item& GetItem(size_t index) const {
    CheckListIndex(index, Count());
    return items_[index];
  }
  void SetItem(size_t index, Item item) {
    CheckListIndex(index, Count());
    Changing()[index] = std::move(item);
  }
  void Delete(size_t index) {
    CheckListIndex(index, Count());
    Changing().erase(items_.begin() + index);
  }
  void Add(Item item) { Changing().push_back(std::move(item)); }
  void Clear() { Changing().clear(); }

  [[nodiscard]] std::string GetCommaText() const {
    std::string text;
    for (const Item& item : items_) {
      if (&item != &items_.front()) text += ',';
      text += item.GetAsText();
    }
    return text;
  }

  // Skips empty pieces and the white space around each. When an item rejects its piece, the
  // collection stays as it was. Setting the present text is no change.
  void SetCommaText(std::string_view text) {
    if (text == GetCommaText()) return;
    std::vector<Item>& items = Changing();
    std::vector<Item> parsed;
    for (const std::string& piece : SplitTrimmed(text, ',')) parsed.emplace_back().SetAsText(piece);
    items = std::move(parsed);
  }

 private:
  // The items, once the owner has let the change pass.
  std::vector<Item>& Changing() {
    if (on_change_) on_change_();
    return items_;
  }

  std::vector<Item> items_;
  std::function<void()> on_change_;
};

}  // namespace tazmir
