#pragma once

#include <memory>
#include <string_view>

#include "dataaccess/memory/row_callbacks.h"

namespace tazmir {

class TData;
class TFilter;
struct TExpressionNode;

// Decides whether a record shows, by a filter text and by the owner's callbacks.
class TRowFilter {
 public:
  TRowFilter();
  ~TRowFilter();

  // A text that raises leaves no expression. The expression points at the fields until Clear().
  void Parse(const TFieldDescs& fields, std::string_view text);
  void Clear();
  [[nodiscard]] const TExpressionNode* Root() const;

  // Whether anything could reject a record.
  [[nodiscard]] bool IsActive(const TRowCallbacks& callbacks) const;
  [[nodiscard]] bool Accepts(TData& data, const TRowCallbacks& callbacks, TRecordView record);

 private:
  std::unique_ptr<TFilter> expression_;
  TCalcRecord calc_record_;
};

}  // namespace tazmir
