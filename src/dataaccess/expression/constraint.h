#pragma once

#include <span>

#include "dataaccess/expression/condition.h"

namespace tazmir {

// A condition that records must meet. Like any other, it tests nothing until it is parsed.
class TConstraint : public TCondition {
 public:
  TConstraint(const TFieldDescs& fields, std::string_view text, std::string_view error_message)
      : TCondition(fields, text, "Illegal constraint expression"), ErrorMessage(error_message) {}

  std::string ErrorMessage;
};

// Raises Exception with the message of the first constraint that the record does not meet.
void CheckRecordConstraints(TRecordFields& data, TRecordView record,
                            std::span<const TConstraint* const> constraints);

// A condition on one field, tested before each write once it is that field's Constraint.
//
// The first name in the text that is no field stands for this one, as in "x > 0 AND x < 10". A
// constraint that names other fields can only be tested on a whole record, so a write skips it.
class TFieldConstraint final : public TConstraint, public TValueConstraint {
 public:
  TFieldConstraint(const TFieldDescs& fields, std::string_view text, std::string_view error_message,
                   const TFieldDesc& field)
      : TConstraint(fields, text, error_message), field_(field) {}

  [[nodiscard]] const std::string& AliasName() const { return alias_name_; }
  [[nodiscard]] bool UsesOtherFields() const { return uses_other_fields_; }

  void FreeExpression() override;
  void Check(TRecordFields& data, const TFieldDesc& field, TRecordView record,
             std::optional<ByteView> value) const override;

 private:
  [[nodiscard]] const TFieldDesc* FindField(std::string_view name) override;

  const TFieldDesc& field_;
  std::string alias_name_;
  bool uses_other_fields_ = false;
};

}  // namespace tazmir
