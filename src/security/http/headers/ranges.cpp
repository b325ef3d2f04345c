#include "security/http/headers/ranges.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "security/base/text_utils.h"

namespace tazmir {
namespace {

// Removes the text up to and including `delimiter`, and returns what was before it.
std::string_view TakeField(std::string_view& text, char delimiter) {
  const std::string_view field = text.substr(0, text.find(delimiter));
  text.remove_prefix(std::min(field.size() + 1, text.size()));
  return field;
}

std::string NumberOr(int64_t number, const char* absent) {
  return number < 0 ? absent : std::to_string(number);
}

}  // namespace

int64_t ParseHeaderNumber(std::string_view text) { return TryStrToInt<int64_t>(text).value_or(-1); }

TVxRangeItem TVxRangeItem::FromText(std::string_view text) {
  text = Trim(text);
  return {ParseHeaderNumber(TakeField(text, '-')), ParseHeaderNumber(TakeField(text, ' '))};
}

std::string TVxRangeItem::Text() const {
  return FirstPos < 0 && LastPos < 0 ? "" : NumberOr(FirstPos, "") + "-" + NumberOr(LastPos, "");
}

void TVxRanges::Add(TVxRangeItem item) {
  items_.push_back(item);
  Changed();
}

void TVxRanges::SetItem(size_t index, TVxRangeItem item) {
  CheckListIndex(index, items_.size());
  items_[index] = item;
  Changed();
}

void TVxRanges::Delete(size_t index) {
  CheckListIndex(index, items_.size());
  items_.erase(items_.begin() + index);
  Changed();
}

void TVxRanges::SetItems(std::vector<TVxRangeItem> items) {
  items_ = std::move(items);
  Changed();
}

void TVxRanges::SetUnits(std::string_view units) {
  units_ = Trim(units).empty() ? "bytes" : Trim(units);
}

std::string TVxRanges::Text() const {
  std::string text;
  for (const TVxRangeItem& item : items_) {
    if (const std::string range = item.Text(); !range.empty())
      text += (text.empty() ? units_ + "=" : ",") + range;
  }
  return text;
}

void TVxRanges::SetText(std::string_view text) {
  if (text.find('=') != std::string_view::npos) SetUnits(TakeField(text, '='));
  std::vector<TVxRangeItem> items;
  for (const std::string& piece : SplitTrimmed(text, ','))
    items.push_back(TVxRangeItem::FromText(piece));
  SetItems(std::move(items));
}

void TVxRanges::EndUpdate() {
  --update_count_;
  Changed();
}

void TVxRanges::Changed() const {
  if (update_count_ == 0 && on_change_) on_change_(Text());
}

TVxContentRange TVxContentRange::FromText(std::string_view text) {
  return {std::string(TakeField(text, ' ')), TVxRangeItem::FromText(TakeField(text, '/')),
          ParseHeaderNumber(TakeField(text, ' '))};
}

std::string TVxContentRange::Text() const {
  const bool has_range = Range.FirstPos >= 0 && Range.LastPos >= 0;
  if (!has_range && InstanceLength < 0) return {};
  return Format("%s %s/%s", Units.empty() ? "bytes" : Units, has_range ? Range.Text() : "*",
                NumberOr(InstanceLength, "*"));
}

void TVxContentRange::Merge(const TVxContentRange& other) {
  if (!other.Units.empty()) Units = other.Units;
  if (other.Range.FirstPos >= 0) Range.FirstPos = other.Range.FirstPos;
  if (other.Range.LastPos >= 0) Range.LastPos = other.Range.LastPos;
  if (other.InstanceLength >= 0) InstanceLength = other.InstanceLength;
}

}  // namespace tazmir
