#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tazmir {

// A number of a length or range header: -1 when it is absent or no integer.
[[nodiscard]] int64_t ParseHeaderNumber(std::string_view text);

// "0-499", "500-" or "-100".
struct TVxRangeItem {
  int64_t FirstPos = -1;
  int64_t LastPos = -1;

  [[nodiscard]] static TVxRangeItem FromText(std::string_view text);
  [[nodiscard]] std::string Text() const;
};

// The ranges of a Range header. Not thread-safe.
class TVxRanges {
 public:
  // `on_change` gets the new Text() after each change of the items, or at the end of an update.
  explicit TVxRanges(std::function<void(std::string_view)> on_change = nullptr)
      : on_change_(std::move(on_change)) {}
  TVxRanges(const TVxRanges&) = delete;
  TVxRanges& operator=(const TVxRanges&) = delete;

  [[nodiscard]] const std::vector<TVxRangeItem>& Items() const { return items_; }
  void Add(TVxRangeItem item);
  void SetItem(size_t index, TVxRangeItem item);
  void Delete(size_t index);
  void SetItems(std::vector<TVxRangeItem> items);

  // Blank units mean "bytes". Setting them is no change of the items.
  [[nodiscard]] const std::string& Units() const { return units_; }
  void SetUnits(std::string_view units);

  // "bytes=0-499,1000-", or empty when no item has a position.
  [[nodiscard]] std::string Text() const;
  void SetText(std::string_view text);

  // Updates nest.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();

 private:
  void Changed() const;

  std::function<void(std::string_view)> on_change_;
  std::vector<TVxRangeItem> items_;
  std::string units_ = "bytes";
  int update_count_ = 0;
};

// The parts of a Content-Range header: "bytes 0-99/1000".
struct TVxContentRange {
  std::string Units;
  TVxRangeItem Range;
  int64_t InstanceLength = -1;

  [[nodiscard]] static TVxContentRange FromText(std::string_view text);

  // Empty while neither both positions nor the length are known.
  [[nodiscard]] std::string Text() const;

  // Takes those parts of `other` that it has.
  void Merge(const TVxContentRange& other);
};

}  // namespace tazmir
