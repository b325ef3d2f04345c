#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dataaccess/recordset/sql_generator.h"

namespace tazmir {

class TCRRecordSet;

enum class TSmartFetchState : uint8_t { sfNone, sfMetaInfo, sfKeyOnly, sfDataByKey };
enum class TFetchedStatus : uint8_t { fsNotFetched, fsFetched };

// Opens a query by fetching only the keys of its rows. The rest of a row comes when it is first
// read, together with its neighbours, through a statement that selects them by their keys. A row
// that this statement no longer finds is removed.
//
// With LiveBlock, each such fetch releases the values of the one before. A copy of a record that
// must outlast this holds its values between TData::AddRefRecord and ReleaseRecord.
class TSmartFetch {
 public:
  explicit TSmartFetch(TCRRecordSet& record_set) : record_set_(record_set) {}

  std::string KeyFields;  // Fields for the key-only statement, between ";".
  bool LiveBlock = true;
  bool TrustKeyOnlyValues = false;  // Reading what that statement delivered fetches nothing.

  std::function<std::string()> OnGetKeyOnlySQL;  // An empty answer leaves it to the generator.
  std::function<void()> OnFillExtFieldsInfo;     // Takes the place of the statement's analysis.
  std::function<void()> OnBeforeSmartFetchData;
  std::function<void()> OnAfterSmartFetchData;

  // For a record set that is closed and not prepared. It keeps a clone; null switches it off.
  void SetGenerator(const TSQLGenerator* generator);

  [[nodiscard]] TSmartFetchState State() const { return state_; }
  [[nodiscard]] bool Active() const { return state_ != TSmartFetchState::sfNone; }
  [[nodiscard]] TFetchedStatus GetFetchedStatus(TRecordView record) const;

  // Whether the field can be read before its row is fetched.
  [[nodiscard]] bool IsSmartFetchKeyField(const TCRFieldDesc& field) const;

 private:
  friend class TCRRecordSet;

  // Closes the private bytes of each record while smart fetch is active.
  struct TMark {
    TItemRef Item;  // The row that the record is, or is a copy of.
    TFetchedStatus Status = TFetchedStatus::fsFetched;
    bool IsHolder = false;  // A copy that has references of its own.
  };
  using TRows = std::vector<TItemHeader*>;

  // The record set's half of the protocol.
  void Open();
  void Close();
  void CheckKeyFields();
  void EnsureRecordFetched(TRecordView record, const TFieldDesc* field);
  void FetchAllData();
  [[nodiscard]] uint8_t* MarkPlace(TRecordView record) const;
  [[nodiscard]] TMark GetMark(TRecordView record) const;
  void SetMark(TRecordView record, const TMark& mark) const;
  void SetIsHolder(TRecordView record, bool value) const;

  [[nodiscard]] bool IsMissing(TItemHeader* item) const;
  [[nodiscard]] TItemHeader* FetchRecordData(TItemHeader* item, bool release_window);
  [[nodiscard]] TRows ChooseWindow(TItemHeader& item) const;
  void ReleaseWindow();
  void FetchDataByKey(const TRows& rows);
  void MergeFetchedData(const TRows& rows, TBlockHeader& block, size_t count);

  void SetKeyOnlySQL();
  void SetDataByKeySQL(const TRows& rows);
  void RestoreParams();
  void CheckDataFields();
  template <class Check>
  void DescribeResult(const Check& check);
  void CheckSameField(const TCRFieldDesc& own, const TCRFieldDesc& received) const;

  TCRRecordSet& record_set_;
  std::unique_ptr<TSQLGenerator> generator_;
  TSmartFetchState state_ = TSmartFetchState::sfNone;

  // While open: the user's statement and parameters, and what was made of them.
  std::optional<std::string> saved_sql_;
  std::vector<const TParamDesc*> user_params_;
  std::optional<TSmartFetchInfo> info_;
  bool data_fields_checked_ = false;
  bool in_fetch_ = false;
  bool rows_removed_ = false;
  std::vector<TItemRef> live_window_;  // The rows of the last fetch.
};

}  // namespace tazmir
