#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/memory/mem_data.h"
#include "dataaccess/metadata/data_helper.h"
#include "dataaccess/metadata/layouts.h"
#include "dataaccess/recordset/record_set.h"
#include "foundation/collections/value_list.h"

namespace tazmir {

// Values by the name of their restriction, such as TABLE_NAME.
using TRestrictions = TStrValueStringList;

// Answers questions about a schema, such as "tables" or "columns", with rows. A provider supplies
// the kinds that need the server:
//
//   TData& GetTables(const TRestrictions& restrictions) override {
//     BeginResult(TMetaDataLayouts::kTables);
//     for (...) AppendRow({catalog, schema, name, "TABLE"});
//     return EndResult();
//   }
//
// Not thread-safe.
class TCRMetaData {
 public:
  virtual ~TCRMetaData() = default;

  // The result is open, stands before its first row and lasts until the next query. Letter case
  // and blanks around `kind` do not count, and an empty one lists the kinds.
  TData& QueryMetaData(TCRConnection* connection, TCRTransaction* transaction,
                       std::string_view kind, const TRestrictions& restrictions = {});

  [[nodiscard]] std::vector<std::string> GetMetaDataKindsNames() const {
    return GetMetaDataKindsList();
  }
  [[nodiscard]] std::vector<std::string> GetRestrictionsNames(std::string_view kind) const;

 protected:
  // A record set of the provider's class, for its queries.
  explicit TCRMetaData(std::unique_ptr<TCRRecordSet> record_set);

  // Here `kind` is in lower case.
  virtual TData& GetMetaData(std::string_view kind, const TRestrictions& restrictions);
  [[nodiscard]] virtual std::vector<std::string> GetMetaDataKindsList() const;
  [[nodiscard]] virtual std::vector<std::string> GetRestrictionsList(std::string_view kind) const;

  virtual TData& GetMetaDataKinds();
  virtual TData& GetRestrictions(const TRestrictions& restrictions);

  // Every provider should have these; they raise EAbstractError.
  virtual TData& GetTables(const TRestrictions&) { throw EAbstractError(); }
  virtual TData& GetColumns(const TRestrictions&) { throw EAbstractError(); }
  virtual TData& GetProcedures(const TRestrictions&) { throw EAbstractError(); }
  virtual TData& GetProcedureParameters(const TRestrictions&) { throw EAbstractError(); }
  virtual TData& GetIndexes(const TRestrictions&) { throw EAbstractError(); }
  virtual TData& GetIndexColumns(const TRestrictions&) { throw EAbstractError(); }
  virtual TData& GetConstraints(const TRestrictions&) { throw EAbstractError(); }

  virtual TData& GetConstraintColumns(const TRestrictions&) { RaiseUnsupportedKind(); }
  virtual TData& GetDatabases(const TRestrictions&) { RaiseUnsupportedKind(); }
  virtual TData& GetDataTypes(const TRestrictions&) { RaiseUnsupportedKind(); }
  virtual TData& GetUsers(const TRestrictions&) { RaiseUnsupportedKind(); }
  virtual TData& GetRoles(const TRestrictions&) { RaiseUnsupportedKind(); }
  virtual TData& GetUDTs(const TRestrictions&) { RaiseUnsupportedKind(); }
  virtual TData& GetPackages(const TRestrictions&) { RaiseUnsupportedKind(); }
  [[noreturn]] static void RaiseUnsupportedKind();

  // Between these two, rows are added with AppendRow or through MemDataHelper(). The fields beyond
  // the values that are given stay null.
  void BeginResult(TMetaDataLayout layout);
  void AppendRow(std::initializer_list<Variant> values);
  [[nodiscard]] TData& EndResult();

  // From the row that RecordSetHelper() has read to the one that MemDataHelper() is building.
  void CopyFieldValues(std::span<const int> source_fields, std::span<const int> dest_fields);

  // Appends " AND column = 'value'", with the value taken for a name. An empty one adds nothing,
  // or with `null_when_empty` a test for null.
  void AddCondition(std::string& condition, std::string_view column, std::string_view value,
                    bool null_when_empty = false) const;

  [[nodiscard]] TCRRecordSet& RecordSet() const { return *record_set_; }
  [[nodiscard]] TDataHelper& RecordSetHelper() { return record_set_helper_; }
  [[nodiscard]] TDataHelper& MemDataHelper() { return mem_data_helper_; }

  std::string ConditionOperator = "=";

 private:
  TMemData mem_data_;
  std::unique_ptr<TCRRecordSet> record_set_;
  TDataHelper mem_data_helper_{mem_data_};
  TDataHelper record_set_helper_{*record_set_};
};

// For each of `names`, whether the comma-separated `text` lists it in any letter case. An empty
// text lists them all.
[[nodiscard]] std::vector<bool> ParseRestrictionList(std::string_view text,
                                                     std::span<const std::string_view> names);

// The names in a comma-separated text: in upper case, sorted, and each once. Where there are none,
// it is one empty name.
[[nodiscard]] std::vector<std::string> ParseNameList(std::string_view text);

}  // namespace tazmir
