/*
 * Turns SQL text with colon or question mark markers into the text to run, and runs batches of a
 * statement as one unit. SetSQL stores the text and, unless NoParsing is set, has ParseSQL replace
 * the markers, record their positions in params_info_ and make or find their parameters.
 * ExecuteBatch checks the statement type and the array size, then gives the SQL for the batch to a
 * second command on the same connection. RunBatchAtomically wraps that run in a transaction or a
 * savepoint where one is needed.
 */
#include "dataaccess/provider/command.h"

#include "dataaccess/provider/connection.h"
#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

// Reads what follows a marker.
struct TMarkerReader {
  TSQLParser& parser;
  bool has_at = false;
  TLexem next;

  explicit TMarkerReader(TSQLParser& source) : parser(source), next(source.GetNextNoKeyword()) {
    has_at = next.Code == lxAt;
    if (has_at) next = parser.GetNextNoKeyword();
  }

  bool IsNamed() const { return next.Code == lxIdentifier || next.Code == lxNumber; }

  bool IsUnnamed() const {
    return next.Code == lxComma || next.Code == lxRightBracket || next.Code == lxBlank ||
           next.Code == lxEnd;
  }

  // A name may start with a number: the lexems 1 and abc give 1abc. If something other than an
  // identifier follows the number, it is given back to the parser.
  std::string TakeName() {
    std::string name = Format("%s%s", has_at ? "@" : "", next.Text);
    if (next.Code != lxNumber || has_at) return name;
    const TLexem tail = parser.GetNextNoKeyword();
    if (tail.Code == lxIdentifier) return name += tail.Text;
    parser.Back();
    return name;
  }
};

}  // namespace

void TCRCommand::SetConnection(TCRConnection* connection) {
  // The batch command was made by the old connection's provider and is tied to that connection.
  if (connection != connection_) batch_command_.reset();
  connection_ = connection;
}

const TSQLInfo& TCRCommand::GetSQLInfo() const {
  return connection_ ? connection_->GetSQLInfo() : *provider_.SQLInfo;
}

TSQLParserClass TCRCommand::GetParserClass() const {
  if (const TSQLParserClass parser_class = provider_.SQLInfo->ParserClass()) return parser_class;
  RaiseFunctionNotOverridden("TCRCommand.GetParserClass");
}

void TCRCommand::SetSQL(std::string_view sql) {
  sql_type_ = TParsedSQLType::qtUnparsed;
  BatchIters = 1;
  BatchOffset = 0;
  sql_ = sql;
  UpdateFinalSQL();
}

// With scanning off, the markers of the new text are bound to the present parameters by position.
// The flag is restored even if parsing throws.
void TCRCommand::SetSQLKeepingParams(std::string_view sql) {
  const ScopeExit resume(
      [this, scan = std::exchange(scan_params_, false)] { scan_params_ = scan; });
  SetSQL(sql);
}

void TCRCommand::UpdateFinalSQL() {
  final_sql_ = sql_;  // A text that cannot be parsed must not leave the previous one to be run.
  if (!NoParsing) final_sql_ = ParseSQL(sql_, &params_);
}

void TCRCommand::SetScanParams(bool scan) {
  const bool switched_on = scan && !scan_params_;
  scan_params_ = scan;
  if (switched_on && !sql_.empty()) UpdateFinalSQL();
}

// Copies the text in pieces around the markers. In "a=:x and b=:y" the first marker starts at 2
// and its name ends at 4, so the result gets "a=" and "?", and copying resumes at 4. Without
// `params`, a marker becomes the prefix and its name instead.
std::string TCRCommand::ParseSQL(std::string_view sql, TParamDescs* params,
                                 std::string_view rename_prefix) {
  params_info_.clear();
  if (scan_params_ && params) params->Clear();
  // This exit leaves sql_type_ alone. After SetSQL it is still qtUnparsed, and IsValidBatchSQL
  // classifies the text when needed.
  if (sql.find_first_of(":?") == std::string_view::npos) return std::string(sql);

  const auto parser = GetParserClass()(sql);
  // Blanks must be reported, because IsUnnamed takes one as the end of a marker.
  parser->OmitBlank = false;
  parser->OmitComment = true;
  TSQLTypeTracker tracker(GetSQLInfo());
  std::string result;
  size_t copied = 0;
  int markers = 0;
  for (int code, previous = lxBlank; (code = parser->GetNext().Code) != lxEnd; previous = code) {
    if (code != lxColon && code != lxQuestion) {
      tracker.See(code);
      continue;
    }
    const size_t marker = parser->LexemPos();
    // Named and rejected markers take a number too, so p2 is the third marker seen, not the third
    // unnamed one.
    const int number = markers++;
    TMarkerReader reader(*parser);
    if (!(reader.IsNamed() || reader.IsUnnamed()) || IsNotParameter(reader.next.Code, previous))
      continue;

    // The lexem behind an unnamed marker belongs to the text, so it goes back before CurrPos is
    // read.
    if (reader.IsUnnamed()) parser->Back();
    std::string name =
        reader.IsNamed() ? GetSQLInfo().UnQuote(reader.TakeName()) : Format("p%d", number);
    result += sql.substr(copied, marker - copied);
    copied = parser->CurrPos();
    if (params) {
      AfterParseParam(result, *parser, BindMarker(std::move(name), *params, result));
    } else {
      result.append(rename_prefix).append(name);
    }
  }
  sql_type_ = tracker.Type();
  return result += sql.substr(copied);
}

// With scanning off, binds by order and not by name: the third marker gets the third parameter, or
// null if there are just two. The recorded range is that of the question mark in `final_sql`, so
// it is taken before the mark is appended.
TParamDesc* TCRCommand::BindMarker(std::string name, TParamDescs& params, std::string& final_sql) {
  TParamDesc* param = nullptr;
  if (scan_params_) {
    param = &AddParam(&params);
    param->SetName(name);
  } else if (params_info_.size() < params.Count()) {
    param = params[params_info_.size()];
  }
  params_info_.push_back({std::move(name), param, final_sql.size(), final_sql.size() + 1});
  final_sql += '?';
  return param;
}

void TCRCommand::ParseSQLType(std::string_view sql) {
  sql_type_ = ClassifySQL(sql, GetParserClass(), GetSQLInfo());
}

std::unique_ptr<TParamDesc> TCRCommand::CreateParamDesc() const {
  return std::make_unique<TParamDesc>();
}

TParamDesc& TCRCommand::AddParam(TParamDescs* params) {
  TParamDescs& list = params ? *params : params_;
  TParamDesc& param = list.Items(list.Add(CreateParamDesc()));
  param.Owner = this;
  return param;
}

void TCRCommand::Unprepare() {
  SetCursorState(TCursorState::csInactive);
  if (batch_command_ && batch_command_->GetPrepared()) batch_command_->Unprepare();
}

bool TCRCommand::IsValidBatchSQL() {
  using enum TParsedSQLType;
  if (sql_type_ == qtUnparsed) ParseSQLType();
  return sql_type_ == qtInsert || sql_type_ == qtUpdate || sql_type_ == qtDelete ||
         sql_type_ == qtInsertReturning || sql_type_ == qtUpdateReturning;
}

void TCRCommand::ExecuteBatch(int iterations, int offset) {
  if (!IsValidBatchSQL())
    throw Exception("The SQL statement is not allowable for a bulk operation");
  // With 10 array elements, 3 iterations from offset 8 would need 11 and are refused. The sum is
  // made in 64 bits so that it cannot overflow.
  if (!params_.IsEmpty() &&
      std::cmp_greater(int64_t{iterations} + offset, params_.Items(0).GetArraySize())) {
    throw Exception("Invalid batch parameters count");
  }
  CreateBatchCommand();
  try {
    RunBatchAtomically(iterations, offset);
  } catch (...) {
    // The handler hears of a failed run, but not of the refusals above.
    if (OnAfterExecute) OnAfterExecute(false);
    throw;
  }
  if (OnAfterExecute) OnAfterExecute(true);
}

void TCRCommand::CreateBatchCommand() {
  TAZMIR_CHECK(connection_);
  if (batch_command_) return;
  batch_command_ = connection_->Provider().CommandClass();
  batch_command_->parent_command_ = this;
  batch_command_->SetConnection(connection_);
  // Set before SetSQL is called, so that the SQL for the batch runs as it is.
  batch_command_->NoParsing = true;
  batch_command_->TrimFixedChar = TrimFixedChar;
}

void TCRCommand::RunBatchAtomically(int iterations, int offset) {
  TCRTransaction& transaction = connection_->GetInternalTransaction();
  const auto lock = transaction.Lock();
  const bool was_active = transaction.GetInTransaction();
  // Several steps mean several statements, and a failure in a later one must also undo the earlier
  // ones.
  const bool in_several_steps = GetBatchIters(iterations) != iterations;

  std::string savepoint;
  if (!was_active && (NeedBatchTransaction() || in_several_steps)) transaction.StartTransaction();
  if (was_active && (NeedBatchSavepoint() || in_several_steps)) {
    // The address makes the name differ between commands that exist at the same time.
    savepoint = Format("SAVEPOINT_BU_%.16X", reinterpret_cast<uintptr_t>(this));
    transaction.Savepoint(savepoint);
  }

  try {
    InternalExecuteBatch(iterations, offset);
    // A transaction that was already open stays open, for its owner to commit.
    if (!was_active && transaction.GetInTransaction()) transaction.Commit();
  } catch (...) {
    if (transaction.GetInTransaction()) {
      // Undoes the batch alone and keeps the earlier work of the open transaction.
      if (!savepoint.empty()) transaction.RollbackToSavepoint(savepoint);
      if (!was_active) transaction.Rollback();
    }
    throw;
  }
}

void TCRCommand::InternalExecuteBatch(int iterations, int offset) {
  TAZMIR_CHECK(batch_command_);
  // SetSQL resets BatchIters to 1 and BatchOffset to 0, so both are assigned after it.
  batch_command_->SetSQL(GetBatchSQL(iterations, offset));
  batch_command_->BatchIters = iterations;
  batch_command_->BatchOffset = offset;
  batch_command_->batch_counter_ = 0;
  batch_command_->Execute();
}

TPropertyTable<TCRCommand> TCRCommand::Properties() {
  using P = TProperty<TCRCommand>;
  // An id may have one row for setting and another for getting. prScanParams is set through
  // SetScanParams, since turning it on must parse the text again.
  static constexpr P kTable[] = {
      {prScanParams,
       [](TCRCommand& self, const Variant& on) { self.SetScanParams(on.To<bool>()); }},
      P::GetOnly<&TCRCommand::scan_params_>(prScanParams),
      P::Stored<&TCRCommand::NoParsing>(prNoParsing),
      P::Stored<&TCRCommand::QuoteNames>(prQuoteNames),
      P::Stored<&TCRCommand::reserved31_>(prReserved31),
      P::SetOnly<&TCRCommand::auto_commit_>(prAutoCommit),
      P::SetOnly<&TCRCommand::DecimalsAsBCD>(prDecimalsAsBCD),
      P::SetOnly<&TCRCommand::DecimalsAsFmtBCD>(prDecimalsAsFmtBCD),
      P::SetOnly<&TCRCommand::BatchIters>(prBatchIters),
      P::SetOnly<&TCRCommand::BatchOffset>(prBatchOffset),
      P::Ignored(prBatchCounter),
      P::Ignored(prCommandTimeout),
      P::Ignored(prReserved29),
      P::Ignored(prReserved49),
      P::Ignored(prReserved95),
      P::GetOnly<&TCRCommand::batch_counter_>(prBatchCounter),
      P::Constant<int8_t{0}>(prCommandTimeout),
      P::Constant<true>(prReserved29),
      P::Constant<false>(prReserved32),
      P::Constant<false>(prReserved40),
      P::Constant<int64_t{2}>(prReserved49),
      P::Constant<false>(prReserved95),
  };
  return kTable;
}

void TCRCommand::SetProp(int id, const Variant& value) {
  if (!TrySetProp(Properties(), *this, id, value)) RaiseInvalidProp("TCRCommand.SetProp", id);
}

Variant TCRCommand::GetProp(int id) const {
  if (auto value = TryGetProp(Properties(), *this, id)) return *value;
  RaiseInvalidProp("TCRCommand.GetProp", id);
}

}  // namespace tazmir
