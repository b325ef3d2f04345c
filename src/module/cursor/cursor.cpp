/*
 * Runs statements for a Python cursor and hands out their rows. Attach links the cursor to a
 * connection and gives it a record set; each execution then discards the old result, prepares,
 * binds and runs, and opens a result if the statement returns rows. The state tells how far this
 * has come, and comparisons rely on its values being ordered from closed through prepared and
 * executed to fetched. InternalClose undoes the link and can be called again without effect.
 */
#include "module/cursor/cursor.h"

#include <algorithm>
#include <utility>

#include "module/py/convert.h"
#include "module/py/errors.h"

namespace tazmir {

using enum TPythonCursorState;

void RaiseCursorClosed() { RaiseError(kInterfaceError, "the cursor already closed"); }

// Life cycle

TPythonCursor::~TPythonCursor() {
  try {
    InternalClose();
  } catch (...) {
    // It is closed all the same, and nobody is left to be told.
  }
}

void TPythonCursor::Attach(TPythonConnection& connection, bool is_named) {
  InternalClose();
  // The record set is fully set up before the cursor changes, so if a step here raises, the cursor
  // stays closed and on no connection's list.
  std::unique_ptr<TCRRecordSet> record_set = connection.Connection().Provider().RecordSetClass();
  record_set->SetConnection(&connection.Connection());
  record_set->SetTrimFixedChar(true);
  record_set->SetProp(prInlineStrings, false);
  record_set->SetProp(prLongStrings, true);
  record_set->SetProp(prFetchAll, true);

  connection.AddCursor(*this);
  connection_ = &connection;
  record_set_ = std::move(record_set);
  is_named_ = is_named;
  RowType = TPythonCursorRowType::rtTuple;
  state_ = psNew;
}

void TPythonCursor::InternalClose() {
  if (state_ == psClosed) return;
  // The state and the list come first, because closing the record set below may raise. By then the
  // cursor is off the connection's list, which the connection's own closing loop depends on.
  state_ = psClosed;
  std::exchange(connection_, nullptr)->RemoveCursor(*this);
  result_.reset();
  row_count_ = -1;
  is_reusable_ = false;
  InputSizes.reset();

  // A local owner frees the record set even if Close raises.
  const std::unique_ptr<TCRRecordSet> record_set = std::move(record_set_);
  record_set->Close();
  record_set->UnPrepare();
}

void TPythonCursor::CheckOpen() const {
  if (state_ == psClosed) RaiseCursorClosed();
}

void TPythonCursor::CheckCanExecute() const {
  CheckOpen();
  // A named cursor may be tried again if its statement failed, since the state then has not
  // reached psExecuted.
  if (is_named_ && state_ >= psExecuted) {
    RaiseError(kProgrammingError, "named cursor can not be executed more than once");
  }
}

void TPythonCursor::CheckCanFetch() const {
  // An open result is all that fetching needs; the rest finds the fitting error.
  if (result_) return;
  CheckOpen();
  RaiseError(kProgrammingError, state_ < psExecuted
                                    ? "cannot fetch from a cursor which is not executed yet"
                                    : "the cursor does not return rows");
}

// Statements

void TPythonCursor::Execute(std::string_view sql, std::span<const TPythonSequence> sets) {
  ExecuteCursorStatement(sql, sets, InputSizes);
}

void TPythonCursor::Execute(std::string_view sql) {
  // One empty set makes the statement run once without parameters; an empty span would not run it.
  const TPythonSequence no_values;
  ExecuteCursorStatement(sql, {&no_values, 1}, std::nullopt);
}

void TPythonCursor::DiscardResult() {
  if (state_ == psClosed) return;
  result_.reset();
  row_count_ = -1;
  // Steps back but not forward: psFetched becomes psPrepared, while psNew stays psNew. The
  // prepared statement itself is kept for PrepareStatement to reuse.
  state_ = std::min(state_, psPrepared);
  record_set_->Close();
}

void TPythonCursor::ExecuteCursorStatement(std::string_view sql,
                                           std::span<const TPythonSequence> sets,
                                           const TInputSizes& input_sizes) {
  CheckCanExecute();
  DiscardResult();
  PrepareStatement(sql);
  TPythonParamInfoRec params(record_set_->GetCommand().Params(), input_sizes, sets);

  // Has to follow the preparation, which is what tells whether the statement returns rows.
  const bool may_change_data = !sets.empty() && !record_set_->ReturnsCursor();
  const bool began = may_change_data && connection_->BeginImplicitTransaction();
  // Runs if the statement or the opening of its rows raises. A transaction that was open before is
  // left alone, since `began` is then false.
  ScopeExit undo([&] {
    if (began) connection_->RollbackImplicitTransaction();
  });
  const int64_t rows_affected = RunStatement(params);
  if (!sets.empty() && record_set_->ReturnsCursor()) {
    record_set_->Open();
    result_.emplace(*record_set_);
    // Empty means not counted yet; GetRowCount does it when somebody asks.
    row_count_.reset();
  } else {
    row_count_ = rows_affected;
  }
  undo.Dismiss();
  // Reached on success alone. After a failure the flag keeps the false that PrepareStatement gave
  // it, so the next execution prepares anew.
  is_reusable_ = !record_set_->ReturnsCursor();
  state_ = psExecuted;
}

// A query is always described anew, since the tables and the type casts may have changed.
void TPythonCursor::PrepareStatement(std::string_view sql) {
  const bool is_prepared =
      std::exchange(is_reusable_, false) && sql == record_set_->GetCommand().SQL();
  if (!is_prepared) {
    record_set_->UnPrepare();
    record_set_->SetSQL(sql);
    record_set_->Prepare();
  }
  state_ = psPrepared;
}

int64_t TPythonCursor::RunStatement(TPythonParamInfoRec& params) {
  TCRCommand& command = record_set_->GetCommand();
  const TConverterManager& converters = record_set_->MapRules().GetConverterManager();
  // With 5 sets, a statement fit for batches runs once with all 5; any other runs 5 times with one
  // set each.
  const size_t sets_per_run = params.Count() > 1 && command.IsValidBatchSQL() ? params.Count() : 1;
  int64_t total = 0;
  for (size_t set = 0; set < params.Count(); set += sets_per_run) {
    // A command does not run again while it holds rows.
    if (set > 0 && record_set_->ReturnsCursor()) command.CloseCursor();
    params.ApplyParamInfos(set, sets_per_run, converters);
    record_set_->ExecuteCommand(static_cast<int>(sets_per_run));
    const auto affected = command.GetProp(prRowsAffected).To<int64_t>();
    // A negative count means unknown and sticks: runs of 3, -1 and 2 rows give 3, then -1, then
    // -1.
    total = total < 0 || affected < 0 ? -1 : total + affected;
  }
  return total;
}

int64_t TPythonCursor::GetRowCount() {
  // Counted once and kept until the next execution, for counting may cost a query.
  if (!row_count_) row_count_ = CountRows(*record_set_, generator_class_);
  return *row_count_;
}

PyRef TPythonCursor::GetLastRowId() const { return PyNone(); }

// Rows

TRowShape TPythonCursor::RowShape() const {
  CheckCanFetch();
  return {RowType, result_->ColumnCount()};
}

PyRef TPythonCursor::FetchRow() {
  // Making the row can run finalizers, which may close the cursor or give it another result. So
  // that comes first, and is done again if the row no longer fits.
  PyRef row;
  TRowShape shape;
  do {
    shape = RowShape();
    row = shape.MakeEmptyRow();
  } while (shape != RowShape());

  // An empty reference tells the caller that the rows have ended; the row made above is then
  // dropped.
  state_ = result_->Next() ? psFetching : psFetched;
  if (state_ == psFetched) return {};
  result_->FillRow(row.get(), RowType);
  return row;
}

bool TPythonCursor::Scroll(int64_t target) {
  CheckCanFetch();
  // With 3 rows, target 2 is tried and 3 is refused. Target 0 is tried without counting, and when
  // the count is unknown (-1) MoveTo decides alone.
  const bool is_past_the_end = target > 0 && GetRowCount() >= 0 && target >= GetRowCount();
  return target >= 0 && !is_past_the_end && result_->MoveTo(target);
}

// Type casts

void TPythonCursor::AddTypeCast(TMapRule rule, TDataType field_type) {
  // The cursor must be open, as a closed one has no record set. The rule goes to the record set's
  // own list and counts from the next time a query is prepared.
  record_set_->MapRules().AddRule(std::move(rule), field_type);
}

void TPythonCursor::ClearTypeCast() { record_set_->MapRules().Clear(); }

}  // namespace tazmir
