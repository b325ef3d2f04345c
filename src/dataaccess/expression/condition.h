#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dataaccess/expression/expression_node.h"
#include "dataaccess/record/record_fields.h"

namespace tazmir {

// An expression over the fields of a record set: its text and, once parsed, its tree. See
// expression_parser.h for the language and evaluator.h for its meaning.
//
// The tree points at descriptors, so it must be freed or parsed again when they change.
class TCondition {
 public:
  TCondition(const TCondition&) = delete;
  TCondition& operator=(const TCondition&) = delete;
  virtual ~TCondition() = default;

  // A blank text gives no tree, and so does one that raises.
  void Parse();
  virtual void FreeExpression();

  [[nodiscard]] const TExpressionNode* Root() const { return root_ ? &*root_ : nullptr; }
  [[nodiscard]] bool UsesCalcFields() const { return uses_calc_fields_; }

  // Without a tree the value is Null, yet every record is accepted.
  [[nodiscard]] Variant Evaluate(TRecordFields& data, TRecordView record) const;
  [[nodiscard]] bool Accepts(TRecordFields& data, TRecordView record) const;

  std::string Text;

 protected:
  // `fields` must outlive every Parse(), and `syntax_error` the condition.
  TCondition(const TFieldDescs& fields, std::string_view text, std::string_view syntax_error)
      : Text(text), fields_(fields), syntax_error_(syntax_error) {}

  [[nodiscard]] virtual const TFieldDesc* FindField(std::string_view name) {
    return fields_.FindField(name);
  }

 private:
  const TFieldDescs& fields_;
  std::string_view syntax_error_;
  std::optional<TExpressionNode> root_;
  bool uses_calc_fields_ = false;
};

class TFilter final : public TCondition {
 public:
  TFilter(const TFieldDescs& fields, std::string_view text)
      : TCondition(fields, text, "Illegal filter expression") {}
};

class TAggregateExpression final : public TCondition {
 public:
  TAggregateExpression(const TFieldDescs& fields, std::string_view text)
      : TCondition(fields, text, "Illegal aggregate expression") {}
};

class TInternalCalcExpression final : public TCondition {
 public:
  TInternalCalcExpression(const TFieldDescs& fields, std::string_view text)
      : TCondition(fields, text, "Illegal internal calc expression") {}
};

}  // namespace tazmir
