#include "standin/engine/command.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::standin {
namespace {

std::string QuoteName(std::string_view name) { return '"' + ReplaceAll(name, "\"", "\"\"") + '"'; }

// Removes the first part of a path such as main."a b", and gives it unquoted. Nothing when the path
// does not start with a part.
std::optional<std::string> TakePart(std::string_view& path) {
  if (!path.starts_with('"')) {
    const size_t size = std::min(path.find_first_of(".\""), path.size());
    std::string part(path.substr(0, size));
    path.remove_prefix(size);
    return part.empty() ? std::nullopt : std::optional(part);
  }
  std::string part;
  for (size_t at = 1; at < path.size(); ++at) {
    if (path[at] != '"') {
      part += path[at];
    } else if (at + 1 < path.size() && path[at + 1] == '"') {
      part += path[++at];
    } else {
      path.remove_prefix(at + 1);
      return part;
    }
  }
  return std::nullopt;
}

// The table of a TableDirect command: a name, or a schema and a name, each of them bare or quoted.
// Any other text is the name of one table, so that no part of it is read as SQL.
std::string QuoteTable(std::string_view name) {
  std::string quoted;
  for (std::string_view rest = name;;) {
    const std::optional<std::string> part = TakePart(rest);
    if (!part) break;
    quoted += QuoteName(*part);
    if (rest.empty()) return quoted;
    if (!rest.starts_with('.')) break;
    rest.remove_prefix(1);
    quoted += '.';
  }
  return QuoteName(name);
}

// The first row that a query gives without its parameters, or an empty one.
TRow SampleRow(TStatement& query) {
  TRow row;
  try {
    query.Step(row);
  } catch (const Exception&) {
    // "LIMIT :count" is one thing that fails so. A real fault shows again in the real run.
  }
  query.Reset();
  return row;
}

// What is known of a query's fields before it runs: their declared types, and for an expression
// the type of its value in the first row that the query gives without its parameters.
std::vector<TField> DescribeQuery(TStatement& query) {
  return query.Describe(query.NeedsSample() ? SampleRow(query) : TRow());
}

}  // namespace

void TCommand::SetCommandText(std::string text) {
  text_ = std::move(text);
  statement_.reset();
  query_fields_.reset();
}

void TCommand::SetCommandType(TAdoNetCommandType type) {
  if (type != TAdoNetCommandType::Text && type != TAdoNetCommandType::TableDirect) {
    throw Exception(Format("Command type %d is not supported", ToUnderlying(type)));
  }
  type_ = type;
  statement_.reset();
  query_fields_.reset();
}

std::shared_ptr<TParameter> TCommand::CreateCommandParameter() {
  return std::make_shared<TParameter>(connection_->DecimalSeparator());
}

void TCommand::PrepareCommand() {
  const bool is_usable =
      statement_.use_count() == 1 && &statement_->Database() == connection_->Database().get();
  if (!is_usable) Compile();
}

int32_t TCommand::ExecuteCommandNonQuery() {
  return TReader(Execute()).GetDataReaderRecordsAffected();
}

std::shared_ptr<TScalar> TCommand::ExecuteCommandScalar() {
  return TReader(Execute()).GetDataReaderHasRows() ? std::make_shared<TScalar>() : nullptr;
}

std::shared_ptr<TReader> TCommand::ExecuteCommandReader() {
  return ExecuteCommandReader2(TAdoNetCommandBehavior::Default);
}

std::shared_ptr<TReader> TCommand::ExecuteCommandReader2(TAdoNetCommandBehavior behavior) {
  const bool schema_only =
      ToUnderlying(behavior) & ToUnderlying(TAdoNetCommandBehavior::SchemaOnly);
  return std::make_shared<TReader>(schema_only ? Describe() : Execute(),
                                   connection_->DecimalSeparator());
}

void TCommand::Compile() {
  const bool is_table = type_ == TAdoNetCommandType::TableDirect;
  query_fields_.reset();
  statement_.reset();  // So that the cache can give it back when the text is the same.
  statement_ = std::make_shared<TStatement>(
      connection_->Database(), is_table ? "SELECT * FROM " + QuoteTable(text_) : text_);
}

TResult TCommand::Describe() {
  // SQLite notices a changed table only when a statement runs, which this one may not.
  connection_->Database()->RefreshSchema();
  Compile();
  if (!statement_->IsQuery()) return {{statement_->Describe({})}};
  query_fields_ = DescribeQuery(*statement_);
  fields_unused_ = true;
  return {{*query_fields_}};
}

TResult TCommand::Execute() {
  PrepareCommand();
  // Described as a schema-only run would describe it, from the tables as they are now. Fields that
  // a run has used already are checked, since the tables may have changed after it.
  if (statement_->IsQuery() && query_fields_ && !fields_unused_) {
    connection_->Database()->RefreshSchema();
    if (statement_->MayBeStale()) query_fields_.reset();
  }
  if (statement_->IsQuery() && !query_fields_) (void)Describe();
  fields_unused_ = false;
  BindParameters();
  (void)statement_->Database().TakeOutputs();
  TResult result = Run(statement_, query_fields_.value_or(std::vector<TField>()));
  CollectOutputs();
  return result;
}

void TCommand::BindParameters() {
  for (int32_t marker = 0; const std::string& key : statement_->Markers()) {
    TParameter* parameter =
        key.empty() ? parameters_->GetParameterByIndex(marker).get() : parameters_->Find(key);
    if (!parameter) throw Exception(Format("Parameter \"%s\" is missing", LowerCase(key)));
    statement_->Bind(marker++, parameter->Value());
  }
}

void TCommand::CollectOutputs() {
  for (auto& [key, value] : statement_->Database().TakeOutputs()) {
    TParameter* parameter = parameters_->Find(key);
    if (parameter && parameter->GetParameterDirection() != TAdoNetParameterDirection::Input) {
      parameter->Value() = std::move(value);
    }
  }
}

}  // namespace tazmir::standin
