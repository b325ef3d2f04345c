/*
 * Opens a query with a statement that brings key values, then fetches the other columns of a row
 * when something reads them. Open borrows the record set's one command and swaps its SQL for
 * generated statements; Close gives the original SQL and parameters back. A read enters at
 * EnsureRecordFetched, which picks a window of neighbouring rows not yet fetched, runs a statement
 * for their keys and merges the result into the rows. A mark at the end of each record ties it to
 * its row and tells whether its data is there. Rows that the server no longer returns are deleted
 * from memory.
 */
#include "dataaccess/recordset/smart_fetch.h"

#include <algorithm>
#include <utility>

#include "dataaccess/memory/field_comparison.h"
#include "dataaccess/recordset/record_set.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TSmartFetchState;
using enum TFetchedStatus;

[[noreturn]] void RaiseNoKeyFields() { throw ESmartFetchError("Key fields not found"); }
[[noreturn]] void RaiseRecordNotFound() { throw ESmartFetchError("Record is not found"); }
[[noreturn]] void RaiseFieldsDiffer() {
  throw ESmartFetchError(
      "Fields of received result set do not correspond to fields of source dataset");
}

std::string RequireSQL(std::string sql) {
  if (sql.empty()) throw ESmartFetchError("Only SELECT statement is allowed");
  return sql;
}

// A command with a pending result does not run again, so this must come before the next statement
// is executed.
void CloseCommandCursor(TCRCommand& command) {
  command.CloseCursor();
  command.SetCursorState(TCursorState::csInactive);
  command.CommandType = TCommandType::ctUnknown;
}

// Exchanges the stored bytes, pointer included, so ownership moves with them and nothing is copied
// or freed. With Offset 16 and DataOffset 18, 8-byte pointers make it bytes 16 to 25; the null
// byte lies elsewhere and is swapped on its own.
void SwapValues(const TFieldDesc& field, TRecordView a, TRecordView b) {
  const size_t end = field.DataOffset + sizeof(void*);
  std::swap_ranges(a.data() + field.Offset, a.data() + end, b.data() + field.Offset);
  std::swap(a.data()[field.NullOffset], b.data()[field.NullOffset]);
}

}  // namespace

// Keeps its own clone, so the caller's generator need not outlive the call. Null turns smart fetch
// off.
void TSmartFetch::SetGenerator(const TSQLGenerator* generator) {
  TAZMIR_CHECK(!record_set_.Active() && !record_set_.Prepared());
  generator_ = generator ? generator->Clone() : nullptr;
  state_ = generator ? sfMetaInfo : sfNone;
}

// Tells which values may be read without a fetch. EnsureRecordFetched skips the server for these
// fields, and MergeFetchedData leaves their complex values in place.
bool TSmartFetch::IsSmartFetchKeyField(const TCRFieldDesc& field) const {
  return !IsDataField(field) || field.SmartFetchKeyExplicit ||
         (field.SmartFetchKey && TrustKeyOnlyValues);
}

// Marks

uint8_t* TSmartFetch::MarkPlace(TRecordView record) const {
  // The mark takes the last sizeof(TMark) bytes of the record, at whatever alignment that gives,
  // hence the unaligned load and store.
  return record.data() + record_set_.RecordSize() - sizeof(TMark);
}

TSmartFetch::TMark TSmartFetch::GetMark(TRecordView record) const {
  return Active() ? LoadUnaligned<TMark>(MarkPlace(record)) : TMark();
}

void TSmartFetch::SetMark(TRecordView record, const TMark& mark) const {
  if (Active()) StoreUnaligned(MarkPlace(record), mark);
}

// A holder is a copy with its own references to the complex values. The record that belongs to the
// row itself is refused the flag, whatever the caller passes.
void TSmartFetch::SetIsHolder(TRecordView record, bool value) const {
  TMark mark = GetMark(record);
  TItemHeader* item = record_set_.BlockManager().FindItem(mark.Item);
  mark.IsHolder = value && !(item && item->Record() == record);
  SetMark(record, mark);
}

TFetchedStatus TSmartFetch::GetFetchedStatus(TRecordView record) const {
  return GetMark(record).Status;
}

// Null counts as not missing, which ends the walks along the list at either end.
bool TSmartFetch::IsMissing(TItemHeader* item) const {
  return item && GetFetchedStatus(item->Record()) == fsNotFetched;
}

// Opening and closing

void TSmartFetch::Open() {
  TAZMIR_CHECK(!record_set_.Prepared());
  TCRCommand& command = record_set_.GetCommand();
  saved_sql_ = command.SQL();
  // Remembers the user's parameters by address; RestoreParams treats any other parameter as added
  // for a key condition.
  for (const auto& param : command.Params()) user_params_.push_back(param.get());
  try {
    // The fields are described from this statement, before the key-only one, which may bring fewer
    // columns.
    command.SetSQLKeepingParams(RequireSQL(generator_->GenerateEmptyCondition(*saved_sql_)));
    record_set_.InitFields();
    if (OnFillExtFieldsInfo) {
      OnFillExtFieldsInfo();
    } else {
      record_set_.update_info_.AnalyseTablesInfo(/*may_ask_provider=*/false);
    }

    // EnsureRecordFetched acts in sfDataByKey alone, so reading records while the keys are loading
    // starts no fetch.
    state_ = sfKeyOnly;
    SetKeyOnlySQL();
    record_set_.ExecFetch(/*disable_init_fields=*/false);
    state_ = sfDataByKey;
  } catch (...) {
    Close();
    throw;
  }
}

void TSmartFetch::Close() {
  // The saved SQL doubles as the sign that Open has begun, so closing twice, or after a failed
  // Open, does no harm.
  if (!saved_sql_) return;
  state_ = sfMetaInfo;
  // Must come before user_params_ is cleared: with an empty list every parameter would look added
  // and be deleted.
  RestoreParams();
  user_params_.clear();
  info_.reset();
  data_fields_checked_ = false;
  live_window_.clear();
  record_set_.GetCommand().SetSQLKeepingParams(*std::exchange(saved_sql_, std::nullopt));
}

// Statements

void TSmartFetch::SetKeyOnlySQL() {
  // The handler's statement wins; an empty answer falls back to the generator.
  std::string sql = OnGetKeyOnlySQL ? OnGetKeyOnlySQL() : "";
  if (sql.empty()) {
    sql = generator_->GenerateKeyOnlySQL(*saved_sql_, record_set_.UpdateInfo().GetFieldDescsByNames(
                                                          KeyFields, /*raise_not_found=*/true));
  }
  record_set_.GetCommand().SetSQLKeepingParams(RequireSQL(std::move(sql)));
}

void TSmartFetch::SetDataByKeySQL(const TRows& rows) {
  TCRCommand& command = record_set_.GetCommand();
  RestoreParams();
  // Worked out at the first fetch after Open and kept until Close. The user's own SQL is put back
  // for a moment, because the parameter occurrences and the text to check must come from it.
  if (!info_) {
    TSmartFetchInfo info{.KeyFieldDescs = record_set_.UpdateInfo().GetKeyFieldDescs()};
    if (info.KeyFieldDescs.empty()) RaiseNoKeyFields();
    command.SetSQLKeepingParams(*saved_sql_);
    info.ParamsInfo = command.ParamsInfo();
    generator_->CheckSelectSQL(command.FinalSQL(), info);
    info_ = std::move(info);
  }

  std::vector<TRecordView> records;
  for (TItemHeader* row : rows) records.push_back(row->Record());
  command.SetFinalSQL(
      RequireSQL(generator_->GenerateRowsKeyCondition(*info_, command.ParamsInfo(), records)));
}

// Takes the key values of the last statement away again.
void TSmartFetch::RestoreParams() {
  TCRCommand& command = record_set_.GetCommand();
  const auto is_added = [&](const TParamDesc* param) {
    return std::ranges::find(user_params_, param) == user_params_.end();
  };
  // The occurrences go first, since they point to the parameters deleted below.
  std::erase_if(command.ParamsInfo(),
                [&](const TDAParamInfo& occurrence) { return is_added(occurrence.ParamRef); });
  // Runs backwards so that a deletion does not shift those still to be looked at. From A, K1, K2,
  // where A is the user's, it deletes index 2, then 1.
  for (size_t i = command.Params().Count(); i > 0; --i) {
    if (is_added(command.Params()[i - 1])) command.Params().Delete(i - 1);
  }
}

// Comparing results

// The provider describes into the record set's own lists, so those step aside meanwhile.
template <class Check>
void TSmartFetch::DescribeResult(const Check& check) {
  TFieldDescs received;
  auto received_tables = std::make_shared<TCRTablesInfo>();
  const auto swap_lists = [&] {
    std::swap(received, record_set_.FieldDescs());
    std::swap(received_tables, record_set_.update_info_.tables_);
  };
  {
    swap_lists();
    // Swaps back even when describing raises. The check runs after that, so an error in it also
    // leaves the record set with its own lists.
    const ScopeExit swap_back(swap_lists);
    record_set_.CreateFieldDescs();
    record_set_.update_info_.AnalyseTablesInfo(/*may_ask_provider=*/false);
  }
  check(received, record_set_.FieldDescs());
}

void TSmartFetch::CheckSameField(const TCRFieldDesc& own, const TCRFieldDesc& received) const {
  // Received values are stored in the layout of the existing fields, so type, length and scale
  // must agree exactly.
  const bool same_name = record_set_.FieldNamesCaseSensitive()
                             ? own.ActualName == received.ActualName
                             : SameText(own.ActualName, received.ActualName);
  if (!same_name || own.DataType() != received.DataType() || own.DBType != received.DBType ||
      own.DBLength != received.DBLength || own.DBScale != received.DBScale) {
    RaiseFieldsDiffer();
  }
}

// Matches the columns of the key-only result to the fields by name and makes the matched ones the
// keys.
void TSmartFetch::CheckKeyFields() {
  DescribeResult([this](const TFieldDescs& received, const TFieldDescs& fields) {
    if (received.IsEmpty()) RaiseNoKeyFields();
    for (TFieldDesc* field : fields) {
      AsCRField(*field).SmartFetchKey = AsCRField(*field).SmartFetchKeyExplicit = false;
      // FetchBlock leaves a field with a negative number alone. With fields Id, Name and Note and
      // a result of Id, only Id gets a number back below.
      if (!field->IsCalculated()) field->ActualFieldNo = -1;
    }
    for (const TFieldDesc* column : received) {
      const TCRFieldDesc& key = AsCRField(*column);
      auto* own = static_cast<TCRFieldDesc*>(fields.FindField(key.Name));
      // A column marked for the table check is passed over, not refused, when no field of that
      // name comes from the same table.
      if (key.KeyTableCheck && key.TableInfo &&
          !(own && own->TableInfo &&
            SameText(own->TableInfo->TableName, key.TableInfo->TableName))) {
        continue;
      }
      if (!own) RaiseNoKeyFields();
      CheckSameField(*own, key);
      own->SmartFetchKey = true;
      own->SmartFetchKeyExplicit = !KeyFields.empty();
      own->ActualFieldNo = key.ActualFieldNo;
    }
  });
}

// Unlike the keys, columns are matched by position, and their numbers replace the -1 left by
// CheckKeyFields. With five fields and four columns, the fifth must not be a data field.
void TSmartFetch::CheckDataFields() {
  DescribeResult([this](const TFieldDescs& received, const TFieldDescs& fields) {
    if (received.Count() > fields.Count()) RaiseFieldsDiffer();
    for (size_t i = 0; i < fields.Count(); ++i) {
      TCRFieldDesc& own = AsCRField(fields.Items(i));
      if (i < received.Count()) {
        CheckSameField(own, AsCRField(received.Items(i)));
        own.ActualFieldNo = received.Items(i).ActualFieldNo;
      } else if (IsDataField(own)) {
        RaiseFieldsDiffer();
      }
    }
  });
  data_fields_checked_ = true;
}

// Fetching

void TSmartFetch::EnsureRecordFetched(TRecordView record, const TFieldDesc* field) {
  // The fetch itself reads records, for instance to compare keys; in_fetch_ keeps that from
  // starting another.
  if (state_ != sfDataByKey || in_fetch_) return;
  const TMark mark = GetMark(record);
  if (mark.Status == fsFetched || (field && IsSmartFetchKeyField(AsCRField(*field)))) return;

  TItemHeader* item = record_set_.BlockManager().FindItem(mark.Item);
  // The caller may pass a buffer copied from the row, which the fetch does not update.
  const bool is_copy = !item || item->Record() != record;
  TItemHeader* const current = record_set_.GetCurrentItem();
  item = FetchRecordData(item, LiveBlock);

  // A row that is hidden, as a deleted row of the cache is, takes no other's place: an edit of the
  // copy would go to it. The rows are fetched before the filter looks at them.
  for (bool forward = true;
       item && TBlockManager::RefOf(item) != mark.Item && record_set_.IsItemOmitted(item);) {
    // Goes forward until the list ends, then back for good. If B is gone from A, B, C, D, and C
    // and D are hidden, it tries C, D, C again, and settles on A.
    forward = forward && item->Next;
    item = FetchRecordData(forward ? item->Next : item->Prior, LiveBlock);
  }
  // Losing the current row made its neighbour current, whether hidden or not.
  if (item && record_set_.GetCurrentItem() != current) record_set_.MoveTo(item);

  // A copy whose row is gone becomes one of the row that took its place.
  const bool is_same_row = TBlockManager::RefOf(item) == mark.Item;
  if (item && is_copy) {
    // A holder gives up its old references before being overwritten and takes new ones after;
    // another copy has none to count.
    if (mark.IsHolder) record_set_.FreeComplexFields(record, /*with_blobs=*/true);
    record_set_.BlockManager().GetRecord(*item, record);
    if (mark.IsHolder) record_set_.AddRefRecord(record);
  }
  if (std::exchange(rows_removed_, false)) Notify(record_set_.FetchEvents.OnDataChanged);
  // With KeyFields empty, a copy whose row is gone carries on with the neighbour's values. A read
  // of the row's own record raises, as does any read when no row is left.
  if (!item || (!is_same_row && (!is_copy || !KeyFields.empty()))) RaiseRecordNotFound();
}

void TSmartFetch::FetchAllData() {
  if (state_ != sfDataByKey) return;
  // The item can come back null when the last rows were removed. Windows are not released here, so
  // data fetched earlier in the walk stays.
  for (TItemHeader* item = record_set_.GetFirstItem(); item; item = item ? item->Next : nullptr) {
    item = FetchRecordData(item, /*release_window=*/false);
  }
  if (std::exchange(rows_removed_, false)) Notify(record_set_.FetchEvents.OnDataChanged);
}

// Returns the row, or the one that takes its place when the server no longer has it.
TItemHeader* TSmartFetch::FetchRecordData(TItemHeader* item, bool release_window) {
  // The row that takes a lost one's place may be missing too, so this repeats until the item has
  // data or the list is empty.
  while (IsMissing(item)) {
    if (release_window) ReleaseWindow();
    const TRows rows = ChooseWindow(*item);
    FetchDataByKey(rows);

    live_window_.clear();
    for (TItemHeader* row : rows) {
      if (!IsMissing(row)) {
        live_window_.push_back(TBlockManager::RefOf(row));
        continue;
      }
      // The links must be read before the row is deleted. The window is in list order, so if the
      // next row is lost as well, its own turn moves the item on again.
      if (row == item) item = row->Next ? row->Next : row->Prior;
      record_set_.DeleteItem(*row);
      rows_removed_ = true;
    }
  }
  return item;
}

// Rows after the item are taken first, and those before it fill what is left. With FetchRows 5,
// item 10 and row 13 already fetched, it takes 10 to 12, then 9 and 8, and returns 8 to 12 in
// order.
TSmartFetch::TRows TSmartFetch::ChooseWindow(TItemHeader& item) const {
  TRows rows{&item};
  const auto extend = [&](TItemHeader* TItemHeader::*link) {
    while (rows.size() < record_set_.FetchRows() && IsMissing(rows.back()->*link)) {
      rows.push_back(rows.back()->*link);
    }
    std::ranges::reverse(rows);
  };
  extend(&TItemHeader::Next);
  extend(&TItemHeader::Prior);
  return rows;
}

void TSmartFetch::ReleaseWindow() {
  for (const TItemRef ref : std::exchange(live_window_, {})) {
    TItemHeader* row = record_set_.BlockManager().FindItem(ref);
    // A row with changes keeps its data, as fetching it again would overwrite them.
    if (!row || row->Status != TItemStatus::isUnmodified) continue;
    for (const TFieldDesc* field : record_set_.Layout().ComplexFields()) {
      // Key values stay, because the next fetch of the row needs them to find it.
      if (!AsCRField(*field).SmartFetchKey) record_set_.FreeComplexField(row->Record(), *field);
    }
    SetMark(row->Record(), {ref, fsNotFetched});
  }
}

void TSmartFetch::FetchDataByKey(const TRows& rows) {
  Notify(OnBeforeSmartFetchData);
  try {
    in_fetch_ = true;
    const TBlockManager::OwnedBlock block =
        record_set_.BlockManager().AllocStandAloneBlock(rows.size());
    // Declared after the block, so it runs first and the complex values are released while their
    // records still exist.
    const ScopeExit finish([&] {
      record_set_.FreeBlockComplexFields(*block);
      in_fetch_ = false;
    });
    TCRCommand& command = record_set_.GetCommand();
    CloseCommandCursor(command);
    SetDataByKeySQL(rows);
    record_set_.ExecuteCommand();
    if (!data_fields_checked_) CheckDataFields();
    MergeFetchedData(rows, *block, record_set_.FillBlock(*block, /*fetch_back=*/false));
    command.SetCursorState(TCursorState::csFetched);
    record_set_.UnprepareIfFetched();
  } catch (...) {
    Notify(OnAfterSmartFetchData);
    throw;
  }
  Notify(OnAfterSmartFetchData);
}

// A row and its match trade records, so that the block is left with all that is to be released.
void TSmartFetch::MergeFetchedData(const TRows& rows, TBlockHeader& block, size_t count) {
  std::vector<TRecordView> received;
  for (size_t i = 0; i < count; ++i) received.push_back(block.Item(i).Record());

  for (TItemHeader* row : rows) {
    const TRecordView record = row->Record();
    const auto match = std::ranges::find_if(received, [&](TRecordView candidate) {
      return std::ranges::all_of(info_->KeyFieldDescs, [&](const TFieldDesc* key) {
        return CompareRecordField(record_set_, record, candidate, *key) == 0;
      });
    });
    // The row stays marked as not fetched, which FetchRecordData takes to mean that the server no
    // longer has it.
    if (match == received.end()) continue;

    std::swap_ranges(record.data(), record.data() + record_set_.RecordSize(), match->data());
    // Copies of the row may go on reading these without a fetch, so they stay where they are.
    for (const TFieldDesc* field : record_set_.Layout().ComplexFields()) {
      if (IsSmartFetchKeyField(AsCRField(*field))) SwapValues(*field, record, *match);
    }
    // The swap also brought in the mark of the block's record, so the row's own is written again.
    SetMark(record, {TBlockManager::RefOf(row), fsFetched});
    // A received record serves one row, so two rows with equal keys get different ones.
    received.erase(match);
  }
}

}  // namespace tazmir
