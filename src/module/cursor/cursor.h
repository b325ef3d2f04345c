#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/connection/connection.h"
#include "module/cursor/parameters.h"
#include "module/cursor/result.h"
#include "module/cursor/row_count.h"

namespace tazmir {

// In the order in which a cursor passes through them.
enum class TPythonCursorState { psNew, psPrepared, psExecuted, psFetching, psFetched, psClosed };

// What stands behind a `cursor`: it runs statements on a record set, and holds the last result.
//
// It is closed until it is attached, and may be attached again. Python code can do anything to it
// but destroy it; only FetchRow lets such code run.
class TPythonCursor : public TPythonDbObject, public ICursor {
 public:
  // Closes, and drops any error.
  ~TPythonCursor() override;

  // Closes the cursor and starts afresh. One that is named runs only one statement.
  void Attach(TPythonConnection& connection, bool is_named);
  void InternalClose() final;

  [[nodiscard]] TPythonCursorState State() const { return state_; }

  // These raise the DB-API's error for a cursor that is in no state to be used so.
  void CheckOpen() const;
  void CheckCanExecute() const;
  void CheckCanFetch() const;

  TPythonCursorRowType RowType = TPythonCursorRowType::rtTuple;
  TInputSizes InputSizes;

  // Runs the statement once for each set, and keeps the rows of the last run. The second form is
  // for a call without values, to which InputSizes do not apply. A failure leaves no result, and
  // undoes the transaction if the statement began it.
  void Execute(std::string_view sql, std::span<const TPythonSequence> sets);
  void Execute(std::string_view sql);

  // Forgets the last statement's rows and its count.
  void DiscardResult();

  // Null unless the last statement gave rows.
  [[nodiscard]] const TPythonResult* Result() const { return result_ ? &*result_ : nullptr; }

  // Of the result, or those that the statement changed; -1 when that is not known.
  [[nodiscard]] int64_t GetRowCount();
  [[nodiscard]] virtual PyRef GetLastRowId() const;

  // Nothing at the end of the rows.
  [[nodiscard]] PyRef FetchRow();

  // Makes the row of that index the next one. False when there is no such row.
  [[nodiscard]] bool Scroll(int64_t target);

  void AddTypeCast(TMapRule rule, TDataType field_type) override;
  void ClearTypeCast() override;

 protected:
  // The record set's class is that of the connection's provider.
  explicit TPythonCursor(TSQLGeneratorClass generator_class) : generator_class_(generator_class) {}

 private:
  void ExecuteCursorStatement(std::string_view sql, std::span<const TPythonSequence> sets,
                              const TInputSizes& input_sizes);
  void PrepareStatement(std::string_view sql);
  [[nodiscard]] int64_t RunStatement(TPythonParamInfoRec& params);
  [[nodiscard]] TRowShape RowShape() const;

  const TSQLGeneratorClass generator_class_;
  TPythonCursorState state_ = TPythonCursorState::psClosed;
  bool is_named_ = false;

  // Both are null while the cursor is closed.
  TPythonConnection* connection_ = nullptr;
  std::unique_ptr<TCRRecordSet> record_set_;

  bool is_reusable_ = false;  // The command holds a statement without rows that has run well.
  std::optional<TPythonResult> result_;
  std::optional<int64_t> row_count_ = -1;  // That of a result is found out when it is asked for.
};

[[noreturn]] void RaiseCursorClosed();

}  // namespace tazmir
