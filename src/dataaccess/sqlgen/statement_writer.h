#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dataaccess/provider/param_desc.h"
#include "dataaccess/recordset/cr_field_desc.h"
#include "foundation/sql/sql_clauses.h"

namespace tazmir {

class TCRRecordSet;

// How references to parameters are written.
struct TParamStyle {
  bool UseUnnamedParams = true;  // "?" in place of the marker and the name.
  char Marker = ':';
};

// The text of one statement about a record set, and the parameter references in it.
class TStatementWriter {
 public:
  struct TParamRole {
    bool old = false;             // It stands for the field's value before the change.
    std::optional<size_t> index;  // Of the row, in a statement about several.
  };

  TStatementWriter(TCRRecordSet& data_set, TParamStyle style)
      : data_set_(data_set), style_(style) {}

  TStatementWriter& operator<<(std::string_view text);

  // Calls `write` for each item, with `separator` between them.
  template <class Items, class Write>
  void Join(const Items& items, std::string_view separator, Write write) {
    for (std::string_view before; const auto& item : items) {
      *this << std::exchange(before, separator);
      write(item);
    }
  }

  // `with_table` qualifies the name where the record set has several tables.
  void FieldName(const TCRFieldDesc& field, bool with_table = false);

  // The qualified name, with " AS " and the field's own name if that is another.
  void SelectedField(const TCRFieldDesc& field);

  // A reference to an input parameter, whose name no other field of this statement has.
  TDAParamInfo& Param(const TCRFieldDesc& field, TParamRole role);

  // Makes the text so far a condition of `sql`, added to the one it has.
  void BecomeConditionOf(std::string_view sql, const TClauseOptions& options);

  std::string Text;
  TDAParamsInfo Params;  // By their positions in Text.

 private:
  std::string ParamName(const TCRFieldDesc& field, TParamRole role) const;
  bool QuoteNames() const;

  TCRRecordSet& data_set_;
  TParamStyle style_;
};

}  // namespace tazmir
