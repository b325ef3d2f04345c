#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/provider/command.h"
#include "engine/abi/codes.h"
#include "engine/access/provider.h"
#include "engine/access/sql_text.h"
#include "engine/host/handle.h"

namespace tazmir {

class TAdoNetConnection;
class TAdoNetDataReader;

// Runs a statement on the engine of a TAdoNetConnection. Its parameters are TAdoNetParamDescs.
//
// SetSQL sets CommandType by the text, which is a guess; a run sets it by what came back. A run
// with columns leaves the command at csExecuted with a Reader(), and Execute then does nothing
// until CloseCursor, Unprepare or SetSQL. Any other run, and any failure, leaves the state as it
// was.
class TAdoNetCommand : public TCRCommand {
 public:
  explicit TAdoNetCommand(const TCRProvider& provider = kAdoNetProvider);
  ~TAdoNetCommand() override;

  // Raises without a connection, or with one of another provider.
  [[nodiscard]] TAdoNetConnection& GetAdoNetConnection() const;

  // Unprepares.
  void SetSQL(std::string_view sql) override;

  // See ParseEngineSQL. Named markers stay, whatever `rename_prefix` is; ParamsInfo() stays empty.
  std::string ParseSQL(std::string_view sql, TParamDescs* params,
                       std::string_view rename_prefix = {}) override;

  void Prepare() override;
  void Unprepare() override;
  [[nodiscard]] bool GetPrepared() const override { return state_ >= TCursorState::csPrepared; }
  void Execute() override;

  // Releases the reader, and returns from any later state to csPrepared.
  void CloseCursor() override;

  [[nodiscard]] TCursorState GetCursorState() const override { return state_; }
  // Going back also drops what belongs to the later state: the reader, and the engine's command.
  void SetCursorState(TCursorState state) override;

  // Of the last run without columns, as the engine reports it. It is prRowsAffected.
  [[nodiscard]] int32_t RowsAffected() const { return rows_affected_; }

  // The engine has neither batches nor procedures: the first two raise.
  void ExecuteBatch(int iterations, int offset) override;
  std::string CreateProcCall(std::string_view name, bool need_describe, bool is_query) override;
  [[nodiscard]] bool IsValidBatchSQL() override { return false; }

  // Adds prCommandTimeout, in seconds.
  void SetProp(int id, const Variant& value) override;
  [[nodiscard]] Variant GetProp(int id) const override;

  // That of the last run or of GetSchemaReader, or null. The command owns it.
  [[nodiscard]] TAdoNetDataReader* Reader() const { return reader_.get(); }

  // The same, after having the engine describe a prepared statement if there was none.
  TAdoNetDataReader& GetSchemaReader();

  // The reader is gone even when closing it raises.
  void ReleaseReader();

  // The final SQL with conditions that no row meets. `excluded` becomes the parameters it lacks.
  [[nodiscard]] std::string MakeSchemaOnlySQL(std::vector<const TParamDesc*>& excluded) const;

  // Fills the engine command's parameter list. With `skip_untyped`, a parameter without a data type
  // gets no value instead of raising. When the parameters have the names, directions and types of
  // the last fill, the engine's parameters are kept and only their values are set again.
  void CreateEngineParameters(bool skip_untyped = false,
                              std::span<const TParamDesc* const> excluded = {});

 protected:
  [[nodiscard]] std::unique_ptr<TParamDesc> CreateParamDesc() const override;

 private:
  void InitEngineCommand();
  [[nodiscard]] TAdoNetCommandApi& EngineCommand() const;
  void ExecuteReader(TAdoNetCommandBehavior behavior);
  void ReadOutputParameters();
  void SettleCommandType();
  [[nodiscard]] bool RefillEngineParameters();

  // A parameter in the engine command's list, with what was set on it besides its value.
  struct TEngineParameter {
    IAdoNetParameter parameter;
    std::string name;
    TAdoNetParameterDirection direction;
    std::optional<TDbType> db_type;  // None while the engine's own default holds.
  };

  // What ParseSQL made of the text that it read last, with these rules. The same text comes again
  // each time a statement is prepared anew.
  struct TParsed {
    std::string sql;
    const TSQLInfo* info;
    bool scan;
    TEngineSQL result;
  };
  std::optional<TParsed> parsed_;

  IAdoNetCommand engine_command_;
  // One for each of Params(), in their order, while the engine command's list holds just those.
  std::optional<std::vector<TEngineParameter>> engine_parameters_;
  std::unique_ptr<TAdoNetDataReader> reader_;
  int32_t timeout_ = 60;
  TCursorState state_ = TCursorState::csInactive;
  int32_t rows_affected_ = 0;
};

}  // namespace tazmir
