#include "engine/access/command.h"

#include <algorithm>
#include <utility>

#include "engine/access/connection.h"
#include "engine/access/data_reader.h"
#include "engine/access/param_desc.h"
#include "engine/access/sql_text.h"
#include "engine/host/command_api.h"
#include "engine/host/connection_api.h"
#include "engine/host/parameter_api.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TCommandType;
using enum TCursorState;
using enum TParsedSQLType;

TCommandType CommandTypeOf(TParsedSQLType type) {
  if (type == qtUnknown) return ctUnknown;
  return type == qtSelect ? ctCursor : ctStatement;
}

// Sets what the parameter's data type and value ask for, and gives the type it set, if any.
std::optional<TDbType> FillEngineValue(const TAdoNetParamDesc& param,
                                       TAdoNetParameterApi& parameter, bool skip_untyped,
                                       std::optional<TDbType> db_type) {
  const bool is_typed = param.GetDataType() != dtUnknown;
  const auto set_db_type = [&] {
    const TDbType wanted = param.GetDbType();
    if (db_type != wanted) parameter.SetParameterDbType(wanted);
    db_type = wanted;
  };
  if (param.GetNull()) {
    if (is_typed) set_db_type();
    param.ClearEngineValue(parameter);
  } else if (is_typed || !skip_untyped) {
    set_db_type();
    param.WriteEngineValue(parameter);
  }
  return db_type;
}

}  // namespace

TAdoNetCommand::TAdoNetCommand(const TCRProvider& provider) : TCRCommand(provider) {}

TAdoNetCommand::~TAdoNetCommand() = default;

TAdoNetConnection& TAdoNetCommand::GetAdoNetConnection() const {
  if (!GetConnection()) throw Exception("Connection is not defined");
  return CheckedCast<TAdoNetConnection>(*GetConnection());
}

std::unique_ptr<TParamDesc> TAdoNetCommand::CreateParamDesc() const {
  return std::make_unique<TAdoNetParamDesc>();
}

void TAdoNetCommand::SetSQL(std::string_view sql) {
  Unprepare();
  CommandType = ctUnknown;
  TCRCommand::SetSQL(sql);
}

std::string TAdoNetCommand::ParseSQL(std::string_view sql, TParamDescs* params, std::string_view) {
  const bool scan = ScanParams() && params;
  if (scan) params->Clear();
  if (Trim(sql).empty()) return {};

  const TSQLInfo& info = GetSQLInfo();
  if (!parsed_ || parsed_->sql != sql || parsed_->info != &info || parsed_->scan != scan) {
    parsed_.reset();
    parsed_ = {std::string(sql), &info, scan, ParseEngineSQL(sql, info, scan)};
  }
  const TEngineSQL& parsed = parsed_->result;
  sql_type_ = parsed.Type;
  CommandType = CommandTypeOf(parsed.Type);
  if (scan) {
    for (const std::string& name : parsed.ParamNames) AddParam(params).SetName(name);
  }
  return parsed.Text;
}

std::string TAdoNetCommand::MakeSchemaOnlySQL(std::vector<const TParamDesc*>& excluded) const {
  TSchemaOnlySQL result = RemoveConditions(FinalSQL(), GetSQLInfo());
  excluded.clear();
  for (const std::string& name : result.RemovedNames) {
    if (const TParamDesc* param = Params().FindParam(name)) excluded.push_back(param);
  }
  return std::move(result.Text);
}

void TAdoNetCommand::InitEngineCommand() {
  if (engine_command_) throw Exception("Internal error on init command");
  engine_parameters_.reset();
  engine_command_ = GetAdoNetConnection().GetEngineConnection().CreateConnectionCommand();
  engine_command_->SetCommandTimeout(timeout_);
  engine_command_->SetCommandType(TAdoNetCommandType::Text);
  if (Trim(FinalSQL()).empty()) throw Exception("No SQL statement provided");
  engine_command_->SetCommandText(ToUtf16(FinalSQL()));
}

void TAdoNetCommand::SetCursorState(TCursorState state) {
  if (state <= csPrepared) reader_.reset();
  if (state < csPrepared) {
    engine_command_.reset();
    engine_parameters_.reset();
  }
  state_ = state;
}

TAdoNetCommandApi& TAdoNetCommand::EngineCommand() const {
  TAZMIR_CHECK(engine_command_);
  return *engine_command_;
}

void TAdoNetCommand::Prepare() {
  if (GetPrepared()) return;
  ScopeExit undo([this] { SetCursorState(csInactive); });
  InitEngineCommand();
  engine_command_->PrepareCommand();
  TCRCommand::Prepare();
  undo.Dismiss();
}

void TAdoNetCommand::Unprepare() {
  const ScopeExit drop([this] { SetCursorState(csInactive); });
  ReleaseReader();
}

void TAdoNetCommand::CloseCursor() {
  state_ = std::min(state_, csPrepared);
  ReleaseReader();
}

void TAdoNetCommand::ReleaseReader() {
  if (const auto reader = std::move(reader_)) reader->Close();
}

void TAdoNetCommand::Execute() {
  if (state_ > csPrepared) return;
  ScopeExit restore([this, before = state_] { SetCursorState(before); });

  GetPrepared() ? ReleaseReader() : InitEngineCommand();
  CreateEngineParameters();
  state_ = csExecuting;
  ExecuteReader(TAdoNetCommandBehavior::KeyInfo);
  ReadOutputParameters();
  SettleCommandType();

  if (CommandType == ctCursor) {
    state_ = csExecuted;
    restore.Dismiss();
  } else {
    rows_affected_ = reader_->GetRecordsAffected();
    ReleaseReader();
  }
}

TAdoNetDataReader& TAdoNetCommand::GetSchemaReader() {
  if (!reader_) {
    ExecuteReader(TAdoNetCommandBehavior::SchemaOnlyWithKeyInfo);
    SettleCommandType();
  }
  return *reader_;
}

void TAdoNetCommand::ExecuteReader(TAdoNetCommandBehavior behavior) {
  reader_ = std::make_unique<TAdoNetDataReader>(EngineCommand().ExecuteCommandReader2(behavior));
}

// A query without rows is still a cursor. One without columns, such as SELECT INTO, must not pass
// for a query any longer, or opening it would run it again.
void TAdoNetCommand::SettleCommandType() {
  CommandType = reader_->GetFieldCount() > 0 ? ctCursor : ctStatement;
  if (CommandType == ctStatement && sql_type_ == qtSelect) sql_type_ = qtUnknown;
}

void TAdoNetCommand::CreateEngineParameters(bool skip_untyped,
                                            std::span<const TParamDesc* const> excluded) {
  const bool is_whole = !skip_untyped && excluded.empty();
  if (is_whole && RefillEngineParameters()) return;

  engine_parameters_.reset();
  const IAdoNetParameterCollection parameters = EngineCommand().GetCommandParameters();
  parameters->ClearParameters();
  std::vector<TEngineParameter> filled;
  for (const auto& param : Params()) {
    if (std::ranges::find(excluded, param.get()) != excluded.end()) continue;
    const auto& desc = CheckedCast<TAdoNetParamDesc>(*param);
    TEngineParameter& engine =
        filled.emplace_back(TEngineParameter{.parameter = engine_command_->CreateCommandParameter(),
                                             .name = desc.GetName(),
                                             .direction = GetEngineDirection(desc.GetParamType())});
    engine.parameter->SetParameterName(ToUtf16(engine.name));
    engine.parameter->SetParameterDirection(engine.direction);
    engine.db_type = FillEngineValue(desc, *engine.parameter, skip_untyped, std::nullopt);
    parameters->AddParameter(*engine.parameter);
  }
  if (is_whole) engine_parameters_ = std::move(filled);
}

// A null without a type leaves the engine's default type, which a kept parameter may have lost.
bool TAdoNetCommand::RefillEngineParameters() {
  if (!engine_parameters_ || engine_parameters_->size() != Params().Count()) return false;
  for (size_t i = 0; i < Params().Count(); ++i) {
    const TParamDesc& param = Params().Items(i);
    const TEngineParameter& engine = (*engine_parameters_)[i];
    const bool keeps_default = param.GetNull() && param.GetDataType() == dtUnknown;
    if (param.GetName() != engine.name ||
        GetEngineDirection(param.GetParamType()) != engine.direction ||
        (keeps_default && engine.db_type)) {
      return false;
    }
  }
  ScopeExit forget([this] { engine_parameters_.reset(); });
  for (size_t i = 0; i < Params().Count(); ++i) {
    TEngineParameter& engine = (*engine_parameters_)[i];
    engine.db_type = FillEngineValue(CheckedCast<TAdoNetParamDesc>(Params().Items(i)),
                                     *engine.parameter, /*skip_untyped=*/false, engine.db_type);
  }
  forget.Dismiss();
  return true;
}

void TAdoNetCommand::ReadOutputParameters() {
  IAdoNetParameterCollection parameters;
  for (size_t i = 0; i < Params().Count(); ++i) {
    TParamDesc& param = Params().Items(i);
    if (GetEngineDirection(param.GetParamType()) == TAdoNetParameterDirection::Input) continue;
    if (!parameters) parameters = engine_command_->GetCommandParameters();

    const IAdoNetParameter parameter = parameters->GetParameterByIndex(EngineLength(i));
    if (parameter->GetParameterIsDBNull()) {
      param.Clear();
      param.SetNull(true);
    } else {
      CheckedCast<TAdoNetParamDesc>(param).ReadEngineValue(*parameter);
    }
  }
}

void TAdoNetCommand::ExecuteBatch(int, int) { throw Exception("Execute Batch is not supported"); }

std::string TAdoNetCommand::CreateProcCall(std::string_view, bool, bool) {
  throw Exception("Stored procedures is not supported");
}

void TAdoNetCommand::SetProp(int id, const Variant& value) {
  if (id != prCommandTimeout) return TCRCommand::SetProp(id, value);
  timeout_ = value.To<int32_t>();
  if (engine_command_) engine_command_->SetCommandTimeout(timeout_);
}

Variant TAdoNetCommand::GetProp(int id) const {
  if (id == prRowsAffected) return rows_affected_;
  if (id == prCommandTimeout) return timeout_;
  return TCRCommand::GetProp(id);
}

}  // namespace tazmir
