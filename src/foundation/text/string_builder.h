#pragma once

#include <string>
#include <string_view>

#include "foundation/errors.h"
#include "runtime/text.h"

namespace tazmir {

// A text that is put together piece by piece. Indexes count units from 0. Not thread-safe.
template <class Char>
class TStringBuilder {
 public:
  using String = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  explicit TStringBuilder(size_t capacity = 0) { text_.reserve(capacity); }
  TStringBuilder(View text, size_t capacity) : TStringBuilder(capacity) { Append(text); }

  [[nodiscard]] size_t Length() const { return text_.size(); }

  // Cuts the text, or extends it with NULs.
  void SetLength(size_t length) { text_.resize(length); }

  // NUL outside the text.
  [[nodiscard]] Char GetChar(size_t index) const {
    return index < text_.size() ? text_[index] : Char{};
  }

  void Append(View text) { text_ += text; }
  void Append(const TStringBuilder& other) { text_ += other.text_; }
  void Append(Char c, size_t repeat_count) { text_.append(repeat_count, c); }
  void AppendChar(Char c) { text_ += c; }

  // Raises EArgumentOutOfRangeException for an index past the end.
  void Insert(size_t index, View text) {
    CheckStringIndex(index, 0, text_.size());
    text_.insert(index, text);
  }

  // Replaces every occurrence; what was put in is not searched. An empty `from` occurs nowhere.
  void Replace(View from, View to) {
    if (!from.empty()) text_ = ReplaceAll(text_, from, to);
  }

  [[nodiscard]] String ToString() const { return text_; }

 private:
  String text_;
};

using AnsiStringBuilder = TStringBuilder<char>;
using WideStringBuilder = TStringBuilder<char16_t>;

}  // namespace tazmir
