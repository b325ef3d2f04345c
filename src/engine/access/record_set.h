#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/recordset/record_set.h"
#include "engine/access/command.h"

namespace tazmir {

class TColumnReader;
struct TSchemaColumn;
struct TTypingOptions;

// The rows of a TAdoNetCommand.
//
// Preparing a query has the engine describe it without running it. A record set that was not
// prepared lets go of the engine's command at the end of the rows. 8-bit text fields hold UTF-8 and
// have room for Length characters, whichever they are.
class TAdoNetRecordSet : public TCRRecordSet {
 public:
  TAdoNetRecordSet() : TAdoNetRecordSet(std::make_unique<TAdoNetCommand>()) {}
  ~TAdoNetRecordSet() override;

  [[nodiscard]] TAdoNetCommand& GetAdoNetCommand() const {
    return static_cast<TAdoNetCommand&>(GetCommand());
  }

  // Fetches the remaining rows first.
  void SetToEnd() override;

  // A provider's rule for telling a key by its name. The keys of UpdateInfo() do not depend on it.
  [[nodiscard]] virtual bool UseKeyFieldNameRule() const { return true; }
  [[nodiscard]] virtual bool IsKeyFieldName(std::string_view /*name*/) const { return false; }

 protected:
  explicit TAdoNetRecordSet(std::unique_ptr<TAdoNetCommand> command);

  void InternalPrepare() override;
  void InternalClose() override;
  void CreateFieldDescs() override;
  size_t FetchBlock(TBlockHeader& block, bool fetch_back) override;
  [[nodiscard]] bool UnprepareAfterFetch() const override { return !Prepared(); }
  void DetectIdentityField() override {}
  [[nodiscard]] TFieldDescArray DetectKeyFieldDescs(bool all_key_fields) override;

 private:
  void DescribeResult();
  void FillFieldDesc(TCRFieldDesc& field, const TSchemaColumn& column);
  [[nodiscard]] TTypingOptions TypingOptions() const;
  const TCRTableInfo* AddTableInfo(const TSchemaColumn& column);
  [[nodiscard]] const TCRTableInfo* FindTableInfo(const std::string& schema,
                                                  const std::string& table) const;
  void PlanFetch();

  std::vector<TColumnReader> column_readers_;
};

}  // namespace tazmir
