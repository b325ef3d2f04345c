#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/metadata/metadata.h"
#include "engine/access/record_set.h"

namespace tazmir {

struct TAdoNetMetaDataColumn;

// Answers from the schema collections of a TAdoNetConnection's engine.
//
// A restriction is an exact name. A collection that the engine does not give has no rows, and a
// column that it lacks is null. Indexes and IndexColumns are answered, though they are not listed.
class TAdoNetMetaData : public TCRMetaData {
 public:
  TAdoNetMetaData() : TAdoNetMetaData(std::make_unique<TAdoNetRecordSet>()) {}

 protected:
  explicit TAdoNetMetaData(std::unique_ptr<TAdoNetRecordSet> record_set)
      : TCRMetaData(std::move(record_set)) {}

  [[nodiscard]] std::vector<std::string> GetMetaDataKindsList() const override;
  [[nodiscard]] std::vector<std::string> GetRestrictionsList(std::string_view kind) const override;

  TData& GetTables(const TRestrictions& restrictions) override;
  TData& GetColumns(const TRestrictions& restrictions) override;
  TData& GetIndexes(const TRestrictions& restrictions) override;
  TData& GetIndexColumns(const TRestrictions& restrictions) override;
  TData& GetConstraints(const TRestrictions& restrictions) override;
  TData& GetConstraintColumns(const TRestrictions& restrictions) override;
  TData& GetProcedures(const TRestrictions&) override { RaiseUnsupportedKind(); }
  TData& GetProcedureParameters(const TRestrictions&) override { RaiseUnsupportedKind(); }

 private:
  using TColumns = std::span<const TAdoNetMetaDataColumn>;

  void BeginResult(TColumns columns);

  // Appends a row for each of the collection's, and tells whether there was any.
  bool AppendCollection(std::string_view collection, const std::vector<std::string>& restrictions,
                        TColumns columns);
};

}  // namespace tazmir
