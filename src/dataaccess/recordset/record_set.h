#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "dataaccess/memory/mem_data.h"
#include "dataaccess/provider/command.h"
#include "dataaccess/recordset/field_decryptor.h"
#include "dataaccess/recordset/field_mapper.h"
#include "dataaccess/recordset/mapped_value.h"
#include "dataaccess/recordset/smart_fetch.h"
#include "dataaccess/recordset/table_analysis.h"
#include "dataaccess/recordset/update_info.h"

namespace tazmir {

// What the owner of a record set may ask to be told of its fetching. An unset handler is skipped.
struct TFetchEvents {
  std::function<void(bool succeeded)> OnAfterExecFetch;
  std::function<void(bool& cancel)> OnBeforeFetch;  // Before each block; cancelling ends the rows.
  std::function<void()> OnAfterFetch;               // After each attempt, even a failed one.
  std::function<void()> OnReadParams;               // Before Reopen runs the statement again.
  // When smart fetch has removed rows; and on a clone, in place of following its source.
  std::function<void()> OnDataChanged;
};

// Rows in memory that come from a command, a block at a time: all of them at Open, or each block
// when the position reaches it. In uni-directional mode only the last block is kept.
//
// A provider supplies the command, CreateFieldDescs and FetchBlock, and calls CloseQuietly() in its
// destructor. Every field is a TCRFieldDesc. Not thread-safe.
class TCRRecordSet : public TMemData {
 public:
  ~TCRRecordSet() override;

  // The statement. The connection is not owned, and may be null.

  [[nodiscard]] TCRCommand& GetCommand() const { return *command_; }
  [[nodiscard]] TCRConnection* GetConnection() const { return command_->GetConnection(); }
  [[nodiscard]] const TSQLInfo& GetSQLInfo() const { return command_->GetSQLInfo(); }
  virtual void SetConnection(TCRConnection* connection) { command_->SetConnection(connection); }
  void SetTransaction(TCRTransaction* transaction) { command_->SetTransaction(transaction); }
  void SetSQL(std::string_view sql) { command_->SetSQL(sql); }
  [[nodiscard]] bool ReturnsCursor() const {
    return command_->CommandType == TCommandType::ctCursor;
  }

  // A query also gets its fields.
  void Prepare() override;
  // Unprepares the command even where the record set does not count as prepared.
  void ExplicitUnPrepare();

  // Runs the statement once, or as a batch when the parameters are arrays. Open does this too, and
  // relies on a command with a pending result not to run again.
  virtual void ExecuteCommand(int iterations = 1, int offset = 0);

  // Unless it is a full one, reopening keeps the fields.
  [[nodiscard]] bool IsFullReopen() const override { return smart_fetch_.Active(); }
  void Reopen() override;

  // Fetching. A block that fails is dropped whole and ends the rows; those before it stay.

  // Tells whether rows came.
  bool Fetch(bool fetch_back = false) override;
  void FetchAll();
  // Makes fetching raise until the statement runs again.
  void BreakFetch() { break_requested_ = true; }
  [[nodiscard]] bool IsFetchComplete() const;
  [[nodiscard]] size_t FetchRows() const { return fetch_rows_; }

  TFetchEvents FetchEvents;

  // The parts.

  // They come before those of the connection, and take effect when the fields are next described.
  [[nodiscard]] TCRMapRules& MapRules() const { return *map_rules_; }
  [[nodiscard]] TFieldMapper FieldMapper() const;
  // For CreateFieldDescs: the converter names the type to store the column as. An encrypted column
  // has none.
  [[nodiscard]] const TFetchConverter* GetMappedFetchConverter(std::string_view name,
                                                               uint16_t db_type, int32_t db_length,
                                                               int32_t db_scale) const;

  [[nodiscard]] TUpdateInfo& UpdateInfo() { return update_info_; }
  [[nodiscard]] TCRTablesInfo& TablesInfo() const { return update_info_.TablesInfo(); }
  [[nodiscard]] TSmartFetch& SmartFetch() { return smart_fetch_; }

  // Like prEncryptedFields, it takes effect when the fields are next described. Not owned.
  void SetEncryptor(IValueEncryptor* encryptor) { decryptor_.Encryptor = encryptor; }
  [[nodiscard]] bool GetDecryptedFlag(const TFieldDesc& field, TRecordView record) const {
    return TFieldDecryptor::GetDecryptedFlag(Layout(), AsCRField(field), record);
  }

  // An override handles its own ids and passes the others on. An id that nobody takes raises.
  virtual void SetProp(int id, const Variant& value);
  [[nodiscard]] virtual Variant GetProp(int id) const;

  // TMemData.

  [[nodiscard]] std::unique_ptr<TFieldDesc> CreateFieldDesc() const override;
  void ClearFields() override;
  void SetTrimFixedChar(bool value) override;
  [[nodiscard]] bool NeedConvertEOL() const override;
  [[nodiscard]] bool GetNull(const TFieldDesc& field, TRecordView record) override;
  void SetNull(const TFieldDesc& field, TRecordView record, bool value) override;
  void EnsureRecordFetched(TRecordView record, const TFieldDesc* field) override;

  void InitRecord(TRecordView record) override;
  void GetNextRecord(TRecordView record) override;
  void GetPriorRecord(TRecordView record) override;
  void PutRecord(TRecordView record) override;
  void DeleteRecord() override;
  void AddRefRecord(TRecordView record) override;
  void ReleaseRecord(TRecordView record, bool is_item_record, bool with_blobs) override;
  void FilterUpdated() override;
  void SortItems() override;

 protected:
  explicit TCRRecordSet(std::unique_ptr<TCRCommand> command,
                        const TTypeClasses& type_classes = kStandardTypeClasses);

  // How a provider chooses the data types of long text and bytes.
  [[nodiscard]] bool LongStrings() const { return long_strings_; }
  [[nodiscard]] bool InlineStrings() const { return inline_strings_; }

  // Fills the records of block.Item(0) and on, which are all zeros, and returns how many: at most
  // block.ItemCount, and fewer only at the end of the rows, where it sets csFetched. Each record
  // starts with CreateComplexFields. A field whose ActualFieldNo is negative is left alone.
  virtual size_t FetchBlock(TBlockHeader& block, bool fetch_back) = 0;

  [[nodiscard]] virtual bool CanFetch(bool /*fetch_back*/) const { return true; }
  virtual void ProcessFetchedBlock(TBlockHeader& /*block*/, bool /*fetch_back*/) {}
  virtual void ProcessNoResult(bool /*fetch_back*/) {}
  // True swallows the error, and the fetch brings no rows.
  virtual bool ProcessFetchException(const Exception&) { return false; }
  // For a server cursor that scrolls: each block replaces the last, in either direction.
  [[nodiscard]] virtual bool ReuseFetchBlock() const { return false; }
  [[nodiscard]] virtual bool UnprepareAfterFetch() const { return false; }
  [[nodiscard]] virtual bool NeedCheckFieldDescs() const { return FieldDescs().IsEmpty(); }
  [[nodiscard]] virtual bool AlwaysCheckFieldDescs() const { return false; }

  // Scratch memory for FetchBlock. It is asked for while empty, and freed at the end of the rows.
  virtual void AllocFetchBuffer() {}
  TBytes fetch_buffer_;

  // A provider's say in UpdateInfo(). One whose server names each column's table skips the
  // analysis.
  [[nodiscard]] virtual bool SkipTablesAnalysis() const { return true; }
  virtual void RequestFieldsInfo(const TSQLObjectsInfo& /*tables*/, TCRColumnsInfo& /*columns*/) {}
  [[nodiscard]] virtual std::optional<size_t> FindTableInfoBySimpleName(std::string_view) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual bool CanUseAllKeyFields() const { return false; }
  [[nodiscard]] virtual bool IdentityFieldIsData() const { return false; }
  [[nodiscard]] virtual bool FieldNamesCaseSensitive() const { return true; }
  virtual void DetectIdentityField() { update_info_.DetectIdentityField(); }
  [[nodiscard]] virtual TFieldDescArray DetectKeyFieldDescs(bool /*all_key_fields*/) {
    return update_info_.DetectKeyFieldDescs();
  }
  [[nodiscard]] virtual TFieldDescArray DetectDataFieldDescs(bool all_fields,
                                                             bool include_read_only) {
    return update_info_.DetectDataFieldDescs(all_fields, include_read_only);
  }

  // TMemData.

  void InternalPrepare() override { command_->Prepare(); }
  void InternalUnPrepare() override { command_->Unprepare(); }
  void InternalOpen(bool disable_init_fields) override;
  void InternalClose() override;
  void InternalInitFieldDescs() override;
  [[nodiscard]] TRecordExtras GetRecordExtras() const override;
  void ShareInternalData(TData& source) override;
  void CreateInternalData() override;
  void DoSyncWithSource() override;
  void InitItem(TItemHeader& item) override;
  void CheckIndexFieldNames() override;
  void InitSortColumn(TSortColumn& column) override;

  // A blob or variant holder that a mapped field is read as lasts until the field is read again.
  size_t GetFieldDataBuf(const TFieldDesc& field, const TStoredValue& value, ByteSpan dest,
                         bool need_convert) override;
  void PutFieldDataBuf(const TFieldDesc& field, const TFieldSlot& slot, ByteView value,
                       bool need_convert, bool is_database_value) override;
  [[nodiscard]] TFieldValue GetMappedDataBuf(const TFieldDesc& field, TFieldValue value) override;

 private:
  friend class TSmartFetch;
  friend class TUpdateInfo;

  static TPropertyTable<TCRRecordSet> Properties();
  void SetFetchRows(int64_t count);

  [[nodiscard]] bool KeepsOneBlock() const { return uni_directional_ || ReuseFetchBlock(); }
  // The record set that fetches for this one: itself, unless it is a clone.
  [[nodiscard]] TCRRecordSet& Origin();
  [[nodiscard]] bool CanFetchMore() const;
  void Step(TRecordView record, bool backwards);
  void ExecFetch(bool disable_init_fields);
  [[nodiscard]] bool ConfirmFetch();
  [[nodiscard]] bool InternalFetch(bool fetch_back);
  [[nodiscard]] size_t FillBlock(TBlockHeader& block, bool fetch_back);
  void DropAllRows(bool fetch_back);
  void FinishRecord(TRecordView record);
  void FreeBlockComplexFields(TBlockHeader& block);
  void UnprepareIfFetched();

  std::unique_ptr<TCRCommand> command_;
  std::unique_ptr<TCRMapRules> map_rules_;
  std::vector<TMappedValue> mapped_values_;  // By field.
  TFieldDecryptor decryptor_;
  TUpdateInfo update_info_{*this};
  TSmartFetch smart_fetch_{*this};

  size_t fetch_rows_ = TBlockManager::kDefaultItemCount;
  bool uni_directional_ = false;
  bool fetch_all_ = false;
  bool fetch_all_locked_ = false;
  bool long_strings_ = true;
  bool inline_strings_ = true;
  bool extended_changes_ = false;
  bool refresh_by_query_ = false;
  bool full_refresh_ = false;

  bool break_requested_ = false;
  bool no_more_rows_ = false;  // A block came back short, or was lost.
  bool fetch_suspended_ = false;
};

}  // namespace tazmir
