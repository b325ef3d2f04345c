/*
 * Runs a command, fetches its rows in blocks and links them into the in-memory list that TMemData
 * keeps. Opening leads to ExecFetch, which executes, describes the fields and fetches the first
 * block; later blocks come when Step runs out of loaded rows or when FetchAll is called. Fetch
 * decides whether a block may come, InternalFetch links it and FillBlock finishes its records. The
 * command's cursor state, together with no_more_rows_, tells whether rows are left. A clone passes
 * fetching on to its Origin. Fields with a Converter are read and written through their mapped
 * form.
 */
#include "dataaccess/recordset/record_set.h"

#include <algorithm>
#include <utility>

#include "dataaccess/provider/connection.h"
#include "runtime/format.h"
#include "runtime/utility.h"
#include "values/blob.h"

namespace tazmir {

using enum TCursorState;
using enum TSmartFetchState;

TCRRecordSet::TCRRecordSet(std::unique_ptr<TCRCommand> command, const TTypeClasses& type_classes)
    : TMemData(type_classes),
      command_(std::move(command)),
      map_rules_(command_->Provider().MapRulesClass()) {}

TCRRecordSet::~TCRRecordSet() { CloseQuietly(); }

// The statement

void TCRRecordSet::Prepare() {
  if (Prepared()) return;
  TMemData::Prepare();
  if (!ReturnsCursor()) return;
  try {
    InitFields();
  } catch (...) {
    // Undoes the whole preparation, so a failure does not leave the record set prepared but
    // without usable fields.
    ExplicitUnPrepare();
    throw;
  }
}

void TCRRecordSet::ExplicitUnPrepare() {
  SetPrepared(false);
  InternalUnPrepare();
}

void TCRRecordSet::ExecuteCommand(int iterations, int offset) {
  const TParamDescs& params = command_->Params();
  // The plain path needs one iteration from offset 0 and no array of values; the size of the first
  // parameter's array stands for the others.
  if (iterations == 1 && offset == 0 && (params.IsEmpty() || params.Items(0).GetArraySize() <= 1)) {
    command_->BatchIters = 1;
    command_->BatchOffset = 0;
    command_->Execute();
  } else {
    command_->ExecuteBatch(iterations, offset);
  }
  // A break asked for before this point is dropped; ConfirmFetch acts on one that comes later.
  break_requested_ = false;
}

void TCRRecordSet::InternalOpen(bool disable_init_fields) {
  break_requested_ = no_more_rows_ = eof_ = false;
  try {
    smart_fetch_.Active() ? smart_fetch_.Open() : ExecFetch(disable_init_fields);
  } catch (...) {
    if (!Prepared()) InternalUnPrepare();
    // Going back to a state before execution makes CanFetchMore false, so nothing tries to fetch
    // from the failed statement.
    if (command_->GetCursorState() >= csExecuted) {
      command_->SetCursorState(Prepared() ? csPrepared : csInactive);
    }
    throw;
  }
}

void TCRRecordSet::ExecFetch(bool disable_init_fields) {
  ExecuteCommand(command_->BatchIters, command_->BatchOffset);
  if (smart_fetch_.Active()) {
    // With smart fetch the fields are not described again here, but its key fields are checked
    // instead.
    smart_fetch_.CheckKeyFields();
  } else if ((!disable_init_fields || AlwaysCheckFieldDescs()) &&
             (!Prepared() || NeedCheckFieldDescs())) {
    InitFields();
  }

  try {
    // The first block comes in any case, and the others follow at once only if all rows are wanted
    // or smart fetch is active.
    if (Fetch() && (fetch_all_ || smart_fetch_.Active())) FetchAll();
  } catch (...) {
    Notify(FetchEvents.OnAfterExecFetch, false);
    throw;
  }
  Notify(FetchEvents.OnAfterExecFetch, true);
}

void TCRRecordSet::InternalClose() {
  no_more_rows_ = false;
  // An empty buffer makes FillBlock allocate a new one for the next fetch.
  fetch_buffer_ = TBytes();
  smart_fetch_.Close();
}

void TCRRecordSet::Reopen() {
  if (IsClone()) return;
  if (IsFullReopen() || !Active()) return TMemData::Reopen();
  // The short way keeps the field descriptions: the command returns to its prepared state, the
  // rows go, and the statement runs again with its parameters read anew.
  if (command_->GetCursorState() > csPrepared) command_->SetCursorState(csPrepared);
  FreeData();
  Notify(FetchEvents.OnReadParams);
  InternalOpen(/*disable_init_fields=*/true);
  AfterOpen();
}

// Fetching

bool TCRRecordSet::IsFetchComplete() const {
  const TCursorState state = command_->GetCursorState();
  return state == csInactive || state == csFetched;
}

bool TCRRecordSet::CanFetchMore() const {
  // A prepared command has not been executed yet, so it has no rows to give although its fetch is
  // not complete.
  return !IsFetchComplete() && command_->GetCursorState() != csPrepared &&
         smart_fetch_.State() != sfDataByKey;
}

void TCRRecordSet::FetchAll() {
  // A suspended or cancelled fetch also returns false, so the loop may end before the last row.
  while (Fetch()) {
  }
}

bool TCRRecordSet::Fetch(bool fetch_back) {
  if (fetch_suspended_) return false;
  const auto lock = LockClones();
  // Origin is the clone itself when its source is not a TCRRecordSet, and the comparison then
  // prevents endless recursion.
  if (IsClone()) return &Origin() != this && Origin().Fetch(fetch_back);

  bool fetched = false;
  // The end of the rows blocks only fetching forwards, and not even that when the fetch block is
  // reused, as the cursor may have moved back since.
  const bool at_end = no_more_rows_ && !fetch_back && !ReuseFetchBlock();
  // ConfirmFetch comes last because it raises an event and may throw, which should happen only
  // when a block would really be fetched.
  if (CanFetchMore() && !at_end && ConfirmFetch()) {
    try {
      fetched = InternalFetch(fetch_back);
    } catch (...) {
      (fetch_back ? bof_ : eof_) = true;
      Notify(FetchEvents.OnAfterFetch);
      throw;
    }
    Notify(FetchEvents.OnAfterFetch);
    SyncClones();
  }
  // This runs even when no block came, since the cursor may have reached csFetched by cancelling
  // or by finding the end.
  UnprepareIfFetched();
  return fetched;
}

bool TCRRecordSet::ConfirmFetch() {
  if (break_requested_) throw Exception("Query opening was canceled during data fetching");
  bool cancel = false;
  Notify(FetchEvents.OnBeforeFetch, cancel);
  // Cancelling once fetching has begun ends it for good, because IsFetchComplete is true for
  // csFetched. Before that the state is kept, so a later Fetch asks again.
  if (cancel && command_->GetCursorState() >= csFetching) command_->SetCursorState(csFetched);
  return !cancel;
}

void TCRRecordSet::UnprepareIfFetched() {
  if (command_->GetCursorState() != csFetched) return;
  fetch_buffer_ = TBytes();
  if (!UnprepareAfterFetch()) return;
  // The type is carried over the unpreparing, so the command still tells what kind of statement
  // ran.
  const TCommandType type = command_->CommandType;
  ExplicitUnPrepare();
  command_->CommandType = type;
}

// The rows that a block replaces go only once it has come, so a failure has nothing to put back.
bool TCRRecordSet::InternalFetch(bool fetch_back) {
  if (command_->GetCursorState() < csFetching) command_->SetCursorState(csFetching);
  if (!CanFetch(fetch_back)) return false;

  TBlockHeader& block = BlockManager().AllocBlock(fetch_rows_);
  // Until it is dismissed, each way out frees the block, and first the strings and objects that
  // its records hold.
  ScopeExit discard([&] {
    FreeBlockComplexFields(block);
    BlockManager().FreeBlock(block);
  });
  size_t count = 0;
  try {
    count = FillBlock(block, fetch_back);
  } catch (const Exception& error) {
    // True means that the error was dealt with, and the fetch then counts as one without rows.
    if (ProcessFetchException(error)) return false;
    no_more_rows_ = true;  // The rows that follow would hide the gap.
    throw;
  }
  // With 25 rows to a block, 10 rows mean the end. A full block proves nothing, so a result of
  // exactly 25 rows takes one more fetch that finds none.
  if (!fetch_back && count < block.ItemCount) no_more_rows_ = true;
  if (count == 0) {
    // Both ends are reported only when no row is loaded at all; otherwise the rows already there
    // stay usable.
    if (!GetFirstItem()) bof_ = eof_ = true;
    ProcessNoResult(fetch_back);
    return false;
  }

  if (KeepsOneBlock()) DropAllRows(fetch_back);
  // From here the block belongs to the list. Were the guard still active, a later failure would
  // free rows that are linked.
  discard.Dismiss();
  BlockManager().UseItems(block, count);
  LinkFetchedItems(block, count, fetch_back);
  // Only the rows of the new block are calculated, from its first item to the last one filled.
  RecalcInternalFields(&block.Item(0), &block.Item(count - 1));
  NumberNewItems(block, count, fetch_back);
  ProcessFetchedBlock(block, fetch_back);
  return true;
}

size_t TCRRecordSet::FillBlock(TBlockHeader& block, bool fetch_back) {
  if (fetch_buffer_.empty()) AllocFetchBuffer();
  const size_t count = FetchBlock(block, fetch_back);
  TAZMIR_CHECK(count <= block.ItemCount);
  // The pass over the records is skipped when there is neither a blob to commit nor a value to
  // decrypt.
  if (HasBlobFields() || decryptor_.Encryptor) {
    for (size_t i = 0; i < count; ++i) FinishRecord(block.Item(i).Record());
  }
  // The provider may have begun one more record before it found the end.
  if (count < block.ItemCount) FreeComplexFields(block.Item(count).Record(), /*with_blobs=*/true);
  return count;
}

void TCRRecordSet::FinishRecord(TRecordView record) {
  for (const TFieldDesc* desc : FieldDescs()) {
    const TCRFieldDesc& field = AsCRField(*desc);
    if (field.IsBlob() && field.IsStored()) {
      // Filling it was no edit that could be cancelled.
      TBlob* blob = record.Value(field).Object<TBlob>();
      if (blob && blob->RollbackEnabled()) blob->Commit();
    }
    // While only keys have been fetched, the other fields hold no value yet, so only key fields
    // are decrypted.
    if (field.DecryptMethod &&
        (smart_fetch_.State() != sfKeyOnly || smart_fetch_.IsSmartFetchKeyField(field))) {
      TFieldDecryptor::DecryptField(Layout(), field, record);
    }
  }
}

void TCRRecordSet::FreeBlockComplexFields(TBlockHeader& block) {
  if (!HasComplexFields()) return;
  // It visits every item and not just the filled ones, because after a failure nobody knows how
  // many records were begun.
  for (size_t i = 0; i < block.ItemCount; ++i) {
    FreeComplexFields(block.Item(i).Record(), /*with_blobs=*/true);
  }
}

void TCRRecordSet::DropAllRows(bool fetch_back) {
  // The first item is remembered because DropItems takes the rows out of the list, and the loop
  // then follows their own links.
  TItemHeader* next = GetFirstItem();
  DropItems(fetch_back);
  while (next) {
    // The link is read before the item is given back, since a free item may no longer keep it.
    TItemHeader& item = *std::exchange(next, next->Next);
    FreeComplexFields(item.Record(), /*with_blobs=*/true);
    BlockManager().PutFreeItem(item);
  }
}

// Rows

void TCRRecordSet::GetNextRecord(TRecordView record) {
  if (!GetEof()) Step(record, /*backwards=*/false);
}

void TCRRecordSet::GetPriorRecord(TRecordView record) {
  // Earlier rows cannot be reached in this mode, so moving back just leaves no current row and
  // reports the beginning.
  if (uni_directional_) {
    MoveTo(nullptr);
    bof_ = true;
  } else if (!ReuseFetchBlock()) {
    // The base class moves among loaded rows, which is enough unless the block is reused and
    // earlier rows must be fetched again.
    TMemData::GetPriorRecord(record);
  } else if (!GetBof()) {
    Step(record, /*backwards=*/true);
  }
}

// Moves to the nearest visible row, and fetches blocks until there is one.
void TCRRecordSet::Step(TRecordView record, bool backwards) {
  const auto link = backwards ? &TItemHeader::Prior : &TItemHeader::Next;
  const auto start = [&] { return backwards ? GetLastItem() : GetFirstItem(); };
  // With no current row the walk starts at the end it would enter from: the first row going
  // forwards, the last going backwards.
  TItemHeader* item = GetCurrentItem() ? GetCurrentItem()->*link : start();
  // A null item counts as omitted, which is how running off the list leads to the fetch below.
  while (IsItemOmitted(item)) {
    if (item) {
      item = item->*link;
      continue;
    }
    TItemHeader* edge = backwards ? GetFirstItem() : GetLastItem();
    MoveTo(nullptr);
    (backwards ? bof_ : eof_) = true;
    if (!Fetch(backwards)) return;
    // The new rows hang on the old edge: if rows 1 to 25 were loaded, the walk goes on from 25 to
    // 26. When one block is kept, the edge has been freed by the fetch, so the walk starts again
    // at the new block.
    item = edge && !Origin().KeepsOneBlock() ? edge->*link : start();
  }
  MoveTo(item);
  if (record) BlockManager().GetRecord(*item, record);
}

void TCRRecordSet::DeleteRecord() {
  if (!Origin().KeepsOneBlock()) return TMemData::DeleteRecord();

  // The next block would take the row away, so it comes afterwards.
  const bool was_last = GetCurrentItem() == GetLastItem();
  {
    fetch_suspended_ = true;
    // Fetching resumes even if the deletion raises; until then Fetch returns false at once.
    const ScopeExit resume([this] { fetch_suspended_ = false; });
    TMemData::DeleteRecord();
  }
  // The deleted row had no successor in this block, so the first row of the next one becomes
  // current.
  if (was_last && Fetch()) MoveTo(GetFirstItem());
}

void TCRRecordSet::InitRecord(TRecordView record) {
  TMemData::InitRecord(record);
  Origin().smart_fetch_.SetMark(record, {});
}

void TCRRecordSet::InitItem(TItemHeader& item) {
  // In this state a new item is marked as not fetched and refers to itself, so that its other
  // fields can be brought in later.
  if (smart_fetch_.State() != sfKeyOnly) return;
  smart_fetch_.SetMark(item.Record(), {TBlockManager::RefOf(&item), TFetchedStatus::fsNotFetched});
}

void TCRRecordSet::PutRecord(TRecordView record) {
  const TSmartFetch& smart_fetch = Origin().smart_fetch_;
  // The mark is renewed before the record is stored, so that the row refers to its own item but
  // keeps its fetched status.
  smart_fetch.SetMark(
      record, {TBlockManager::RefOf(GetCurrentItem()), smart_fetch.GetFetchedStatus(record)});
  TMemData::PutRecord(record);
}

void TCRRecordSet::AddRefRecord(TRecordView record) {
  AddRefComplexFields(record, /*create_missing=*/smart_fetch_.State() != sfDataByKey);
  smart_fetch_.SetIsHolder(record, true);
}

void TCRRecordSet::ReleaseRecord(TRecordView record, bool /*is_item_record*/, bool with_blobs) {
  FreeComplexFields(record, with_blobs);
  // Clears what AddRefRecord set, once the record's references have been released.
  smart_fetch_.SetIsHolder(record, false);
}

void TCRRecordSet::EnsureRecordFetched(TRecordView record, const TFieldDesc* field) {
  Origin().smart_fetch_.EnsureRecordFetched(record, field);
}

void TCRRecordSet::FilterUpdated() {
  TMemData::FilterUpdated();
  // Rows that are still to come may pass the new filter, so the end reached under the old one no
  // longer holds.
  if (Origin().CanFetchMore()) eof_ = false;
}

void TCRRecordSet::SortItems() {
  if (!NeedsSorting()) return;
  // Sorting needs every row, and with smart fetch also the values beyond the keys, before the base
  // class compares them.
  FetchAll();
  Origin().smart_fetch_.FetchAllData();
  TMemData::SortItems();
}

void TCRRecordSet::CheckIndexFieldNames() {
  if (uni_directional_)
    throw Exception("IndexFieldNames must be empty when UniDirectional is True");
}

void TCRRecordSet::InitSortColumn(TSortColumn& column) {
  if (GetConnection()) column.SortType = GetConnection()->DefaultSortType;
}

// Clones

TCRRecordSet& TCRRecordSet::Origin() {
  auto* source = IsClone() ? dynamic_cast<TCRRecordSet*>(Source()) : nullptr;
  // A clone of a clone is followed to the record set that does the fetching.
  return source ? source->Origin() : *this;
}

void TCRRecordSet::ShareInternalData(TData& source) {
  update_info_.ShareTables(CheckedCast<TCRRecordSet>(source).update_info_);
  TMemData::ShareInternalData(source);
}

void TCRRecordSet::CreateInternalData() {
  TMemData::CreateInternalData();
  update_info_.Reset();
}

void TCRRecordSet::DoSyncWithSource() {
  // A handler replaces the base class's synchronisation; it does not run in addition to it.
  FetchEvents.OnDataChanged ? FetchEvents.OnDataChanged() : TMemData::DoSyncWithSource();
}

// Fields

std::unique_ptr<TFieldDesc> TCRRecordSet::CreateFieldDesc() const {
  return std::make_unique<TCRFieldDesc>(TypeClasses());
}

void TCRRecordSet::ClearFields() {
  if (IsClone()) return;
  update_info_.Reset();
  // These cells are found by field number, so they must not outlive the fields they were made for.
  mapped_values_.clear();
  TMemData::ClearFields();
}

void TCRRecordSet::InternalInitFieldDescs() {
  TMemData::InternalInitFieldDescs();
  const TFieldMapper mapper = FieldMapper();
  for (TFieldDesc* field : FieldDescs()) mapper.MapField(AsCRField(*field));
  decryptor_.MarkFields(FieldDescs(), GetSQLInfo());
}

TRecordExtras TCRRecordSet::GetRecordExtras() const {
  // A mark takes room in each record only while smart fetch is active, on top of the bytes for the
  // decrypted flags.
  const size_t mark_size = smart_fetch_.Active() ? sizeof(TSmartFetch::TMark) : 0;
  return {extended_changes_, TFieldDecryptor::FlagsSize(FieldDescs()) + mark_size};
}

TFieldMapper TCRRecordSet::FieldMapper() const {
  return {*map_rules_, GetConnection() ? &GetConnection()->MapRules() : nullptr};
}

const TFetchConverter* TCRRecordSet::GetMappedFetchConverter(std::string_view name,
                                                             uint16_t db_type, int32_t db_length,
                                                             int32_t db_scale) const {
  // An encrypted column must arrive as it is stored, because FinishRecord decrypts it after the
  // fetch. Its mapping is left to the on-demand converter, which works on the record's value.
  if (decryptor_.IsEncryptedField(name, GetSQLInfo())) return nullptr;
  return FieldMapper().GetFetchConverter({name, db_type, db_length, db_scale});
}

// Values

void TCRRecordSet::SetTrimFixedChar(bool value) {
  TMemData::SetTrimFixedChar(value);
  command_->TrimFixedChar = value;
}

bool TCRRecordSet::NeedConvertEOL() const { return GetConnection() && GetConnection()->ConvertEOL; }

bool TCRRecordSet::GetNull(const TFieldDesc& field, TRecordView record) {
  // A row with only its keys loaded would report its other fields wrongly, so the field is fetched
  // before its null state is read.
  if (smart_fetch_.Active() || IsClone()) EnsureRecordFetched(record, &field);
  return TMemData::GetNull(field, record);
}

void TCRRecordSet::SetNull(const TFieldDesc& field, TRecordView record, bool value) {
  TMemData::SetNull(field, record, value);
  // A value that is set counts as decrypted, and a null clears the flag.
  TFieldDecryptor::SetDecryptedFlag(Layout(), AsCRField(field), record, !value);
}

size_t TCRRecordSet::GetFieldDataBuf(const TFieldDesc& field, const TStoredValue& value,
                                     ByteSpan dest, bool need_convert) {
  if (!need_convert || !AsCRField(field).Converter) {
    return TMemData::GetFieldDataBuf(field, value, dest, need_convert);
  }
  // A null blob is still handed out, but it is no text or number. A record that has only been
  // initialised has no blob at all yet.
  if (const TBlob* blob = field.IsBlob() ? value.Object<TBlob>() : nullptr;
      field.IsBlob() && (!blob || blob->IsNull())) {
    if (!IsBlobDataType(field.GetDataType())) return 0;
    // Without a blob object TMappedValue would have nothing to read, so the base class answers.
    if (!blob) return TMemData::GetFieldDataBuf(field, value, dest, need_convert);
  }
  // The cells are made on first use, one per field. FieldNo starts at 1, hence the subtraction.
  mapped_values_.resize(FieldDescs().Count());
  TMappedValue& mapped = mapped_values_.at(field.FieldNo - 1);
  return ReadClientForm(mapped.Read(AsCRField(field), value, StringHeap()), dest);
}

void TCRRecordSet::PutFieldDataBuf(const TFieldDesc& field, const TFieldSlot& slot, ByteView value,
                                   bool need_convert, bool is_database_value) {
  if (!need_convert || !AsCRField(field).Converter) {
    return TMemData::PutFieldDataBuf(field, slot, value, need_convert, is_database_value);
  }
  WriteMappedValue(AsCRField(field), slot, value, StringHeap());
}

TFieldValue TCRRecordSet::GetMappedDataBuf(const TFieldDesc& field, TFieldValue value) {
  const auto* mapped_field = dynamic_cast<const TCRFieldDesc*>(&field);
  if (!mapped_field || !mapped_field->Converter) return value;
  // The caller may keep this value, so it gets a cell of its own that lives as long as the value's
  // owner, unlike the shared ones in mapped_values_.
  const auto owner = std::make_shared<TMappedValue>();
  return {owner->Read(*mapped_field, value, StringHeap()), false, owner};
}

// Properties

void TCRRecordSet::SetFetchRows(int64_t count) {
  if (count < 1 || std::cmp_greater(count, TBlockManager::kMaxItemCount)) {
    throw Exception(
        Format("Internal error in TCRRecordSet.SetProp.\r\nInvalid FetchRows: %d", count));
  }
  // The fetch buffer was made for the old number of rows, so a change drops it and FillBlock
  // allocates another.
  if (std::cmp_not_equal(count, fetch_rows_)) fetch_buffer_ = TBytes();
  fetch_rows_ = count;
}

TPropertyTable<TCRRecordSet> TCRRecordSet::Properties() {
  using Self = TCRRecordSet;
  using P = TProperty<Self>;
  using Value = const Variant&;
  static constexpr P kTable[] = {
      {prUniDirectional,
       [](Self& self, Value on) {
         self.uni_directional_ = on.To<bool>();
         // Fetching everything and moving one way exclude each other. This setter switches
         // fetch_all_ off and the next one refuses to switch it on, so the order of the two
         // settings does not matter.
         if (self.uni_directional_) self.fetch_all_ = false;
       }},
      {prFetchAll,
       [](Self& self, Value on) {
         if (!self.fetch_all_locked_) self.fetch_all_ = on.To<bool>() && !self.uni_directional_;
       }},
      {prFetchRows, [](Self& self, Value count) { self.SetFetchRows(count.To<int64_t>()); }},
      {prIndexFieldNames,
       [](Self& self, Value names) { self.SetIndexFieldNames(names.To<std::string>()); }},
      {prKeyFields,
       [](Self& self, Value names) { self.update_info_.SetKeyFields(names.To<std::string>()); },
       [](const Self& self) { return Variant(self.update_info_.KeyFields()); }},
      {prUpdatingTable,
       [](Self& self, Value name) { self.update_info_.SetUpdatingTable(name.To<std::string>()); }},
      {prEncryptedFields,
       [](Self& self, Value names) { self.decryptor_.EncryptedFields = names.To<std::string>(); }},
      {prSmartFetchKeyFields,
       [](Self& self, Value names) { self.smart_fetch_.KeyFields = names.To<std::string>(); }},
      {prLiveBlock, [](Self& self, Value on) { self.smart_fetch_.LiveBlock = on.To<bool>(); }},
      P::GetOnly<&Self::fetch_all_>(prFetchAll),
      P::SetOnly<&Self::fetch_all_locked_>(prFetchAllLocked),
      P::SetOnly<&Self::long_strings_>(prLongStrings),
      P::SetOnly<&Self::inline_strings_>(prInlineStrings),
      P::Stored<&Self::extended_changes_>(prExtendedChanges),
      P::Stored<&Self::refresh_by_query_>(prRefreshByQuery),
      P::Stored<&Self::full_refresh_>(prFullRefresh),
      P::Ignored(prReserved41),
  };
  return kTable;
}

namespace {

using U = TProperty<TUpdateInfo>;
// These options belong to update_info_, so they need a table of its type.
constexpr U kUpdateInfoProperties[] = {
    U::Stored<&TUpdateInfo::FieldsOrigin>(prFieldsOrigin),
    U::Stored<&TUpdateInfo::DefaultValues>(prDefaultValues),
    U::Stored<&TUpdateInfo::FieldOriginLevel>(prFieldOriginLevel),
    U::Stored<&TUpdateInfo::SetFieldsReadOnly>(prSetFieldsReadOnly),
};

}  // namespace

void TCRRecordSet::SetProp(int id, const Variant& value) {
  // The second table is tried only when the first does not accept the property, and one that
  // neither accepts raises an error.
  const bool accepted = TrySetProp(Properties(), *this, id, value) ||
                        TrySetProp(kUpdateInfoProperties, update_info_, id, value);
  if (!accepted) RaiseInvalidProp("TCRRecordSet.SetProp", id);
}

Variant TCRRecordSet::GetProp(int id) const {
  if (auto value = TryGetProp(Properties(), *this, id)) return *value;
  if (auto value = TryGetProp(kUpdateInfoProperties, update_info_, id)) return *value;
  RaiseInvalidProp("TCRRecordSet.GetProp", id);
}

}  // namespace tazmir
