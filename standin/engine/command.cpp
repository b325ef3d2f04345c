#include "standin/engine/command.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir::standin {
namespace {

// A name that is not quoted already, nor has a schema, may hold any character.
std::string QuoteTable(const std::string& name) {
  return name.find_first_of("\".") == name.npos ? '"' + name + '"' : name;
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

}  // namespace

void TCommand::SetCommandText(std::string text) {
  text_ = std::move(text);
  statement_.reset();
}

void TCommand::SetCommandType(TAdoNetCommandType type) {
  if (type != TAdoNetCommandType::Text && type != TAdoNetCommandType::TableDirect) {
    throw Exception(Format("Command type %d is not supported", ToUnderlying(type)));
  }
  type_ = type;
  statement_.reset();
}

std::shared_ptr<TParameter> TCommand::CreateCommandParameter() {
  return std::make_shared<TParameter>(connection_->DecimalSeparator());
}

void TCommand::PrepareCommand() {
  const bool is_usable =
      statement_.use_count() == 1 && &statement_->Database() == connection_->Database().get();
  if (!is_usable) statement_ = Compile();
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

std::shared_ptr<TStatement> TCommand::Compile() const {
  const bool is_table = type_ == TAdoNetCommandType::TableDirect;
  return std::make_shared<TStatement>(connection_->Database(),
                                      is_table ? "SELECT * FROM " + QuoteTable(text_) : text_);
}

TResult TCommand::Describe() {
  // SQLite notices a changed table only when a statement runs, which this one may not.
  connection_->Database()->RefreshSchema();
  statement_ = Compile();
  const bool sampled = statement_->IsQuery() && statement_->NeedsSample();
  return {{statement_->Describe(sampled ? SampleRow(*statement_) : TRow())}};
}

TResult TCommand::Execute() {
  PrepareCommand();
  BindParameters();
  (void)statement_->Database().TakeOutputs();
  TResult result = Run(statement_);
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
