#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dataaccess/provider/param_desc.h"
#include "dataaccess/provider/properties.h"
#include "dataaccess/provider/provider.h"
#include "dataaccess/sql/sql_type.h"

namespace tazmir {

enum class TCommandType { ctUnknown, ctStatement, ctCursor };

// In the order in which a cursor passes through them.
enum class TCursorState {
  csInactive,
  csOpen,
  csParsed,
  csPrepared,
  csBound,
  csExecuteFetchAll,
  csExecuting,
  csExecuted,
  csFetching,
  csFetchingAll,
  csFetched
};

// The half of a command that no provider needs to write: its text, its parameters and the running
// of batches. Not thread-safe.
class TCRCommand {
 public:
  // `provider` must outlive the command.
  explicit TCRCommand(const TCRProvider& provider) : provider_(provider) {}
  virtual ~TCRCommand() = default;

  // The settings, most of which are properties too.
  bool NoParsing = false;  // SetSQL takes the text as the final SQL.
  bool QuoteNames = false;
  bool TrimFixedChar = false;
  bool DecimalsAsBCD = false;
  bool DecimalsAsFmtBCD = false;
  int BatchIters = 1;   // How many items of the parameters the next Execute runs,
  int BatchOffset = 0;  // and from which one on.

  TCommandType CommandType = TCommandType::ctUnknown;
  std::function<void(bool succeeded)> OnAfterExecute;  // Called by ExecuteBatch.

  // The connection is not owned, and may be null.
  [[nodiscard]] TCRConnection* GetConnection() const { return connection_; }
  virtual void SetConnection(TCRConnection* connection);
  [[nodiscard]] virtual TCRTransaction* GetTransaction() const { return nullptr; }
  virtual void SetTransaction(TCRTransaction*) {}

  [[nodiscard]] const TCRProvider& Provider() const { return provider_; }
  [[nodiscard]] const TSQLInfo& GetSQLInfo() const;
  [[nodiscard]] TSQLParserClass GetParserClass() const;

  // The text as it was given, and as it is executed.
  [[nodiscard]] const std::string& SQL() const { return sql_; }
  [[nodiscard]] const std::string& FinalSQL() const { return final_sql_; }
  virtual void SetSQL(std::string_view sql);
  // For a rewording of the statement: the markers take the parameters that are there, in order.
  void SetSQLKeepingParams(std::string_view sql);
  void SetFinalSQL(std::string sql) { final_sql_ = std::move(sql); }

  // Returns `sql` with each marker rewritten, and lists them in ParamsInfo(). With `params` a
  // marker becomes "?" and is bound to a parameter, a new one when ScanParams(); an unnamed one is
  // called "p0", "p1" and so on. Without, it becomes `rename_prefix` and its name.
  virtual std::string ParseSQL(std::string_view sql, TParamDescs* params,
                               std::string_view rename_prefix = {});
  [[nodiscard]] bool ScanParams() const { return scan_params_; }

  // qtUnparsed until ParseSQLType, or ParseSQL on a text with markers, has looked.
  [[nodiscard]] TParsedSQLType SQLType() const { return sql_type_; }
  void ParseSQLType() { ParseSQLType(final_sql_); }
  void ParseSQLType(std::string_view sql);

  [[nodiscard]] TParamDescs& Params() { return params_; }
  [[nodiscard]] const TParamDescs& Params() const { return params_; }
  [[nodiscard]] TDAParamsInfo& ParamsInfo() { return params_info_; }

  // Whether the type is a scalar, a text, bytes or a blob.
  [[nodiscard]] static bool IsPlainDataType(TDataType type) { return type < dtVariant; }

  // Appends a parameter of the provider's class to `params`, or else to Params().
  TParamDesc& AddParam(TParamDescs* params = nullptr);

  virtual void Prepare() { SetCursorState(TCursorState::csPrepared); }
  virtual void Unprepare();
  [[nodiscard]] virtual bool GetPrepared() const = 0;
  virtual void Execute() = 0;
  virtual void CloseCursor() {}
  [[nodiscard]] virtual TCursorState GetCursorState() const = 0;
  virtual void SetCursorState(TCursorState state) = 0;

  // The text of a call of a stored procedure.
  virtual std::string CreateProcCall(std::string_view name, bool need_describe, bool is_query) = 0;

  // Runs the statement for `iterations` items of its parameters from `offset` on, through a second
  // command. Where the provider asks for it, they are all done or all undone.
  virtual void ExecuteBatch(int iterations, int offset);
  [[nodiscard]] virtual bool IsValidBatchSQL();
  [[nodiscard]] TCRCommand* GetBatchCommand() const { return batch_command_.get(); }

  // On that second command: the one whose parameters it runs.
  [[nodiscard]] TCRCommand* ParentCommand() const { return parent_command_; }

  // An override handles its own ids and passes the others on. An id that nobody takes raises.
  virtual void SetProp(int id, const Variant& value);
  [[nodiscard]] virtual Variant GetProp(int id) const;

 protected:
  [[nodiscard]] virtual std::unique_ptr<TParamDesc> CreateParamDesc() const;

  // Lets a dialect keep a marker as plain text, by the lexemes on either side of it.
  [[nodiscard]] virtual bool IsNotParameter(int /*code_after*/, int /*code_before*/) const {
    return false;
  }
  virtual void AfterParseParam(std::string& /*final_sql*/, TSQLParser&, TParamDesc*) {}

  // A batch runs in a transaction, or behind a savepoint of the one that is active, when these say
  // so or when the server takes fewer rows at once than there are.
  [[nodiscard]] virtual bool NeedBatchTransaction() const { return false; }
  [[nodiscard]] virtual bool NeedBatchSavepoint() const { return false; }
  [[nodiscard]] virtual int GetBatchIters(int iterations) const { return iterations; }
  [[nodiscard]] virtual std::string GetBatchSQL(int /*iterations*/, int /*offset*/) const {
    return final_sql_;
  }
  virtual void InternalExecuteBatch(int iterations, int offset);

  std::string final_sql_;
  TParsedSQLType sql_type_ = TParsedSQLType::qtUnparsed;
  int batch_counter_ = 0;

 private:
  static TPropertyTable<TCRCommand> Properties();

  void SetScanParams(bool scan);
  void UpdateFinalSQL();
  TParamDesc* BindMarker(std::string name, TParamDescs& params, std::string& final_sql);
  void CreateBatchCommand();
  void RunBatchAtomically(int iterations, int offset);

  const TCRProvider& provider_;
  TCRConnection* connection_ = nullptr;
  std::string sql_;
  TParamDescs params_;
  TDAParamsInfo params_info_;
  bool scan_params_ = true;
  bool auto_commit_ = false;
  bool reserved31_ = false;
  std::unique_ptr<TCRCommand> batch_command_;
  TCRCommand* parent_command_ = nullptr;
};

}  // namespace tazmir
