#include "standin/engine/connection.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "standin/engine/collections.h"
#include "standin/engine/command.h"

namespace tazmir::standin {

std::shared_ptr<TDatabase> TConnection::Database() {
  const std::lock_guard lock(mutex_);
  if (!database_) RaiseNotOpen();
  return database_;
}

void TConnection::SetConnectionString(std::string text) {
  settings_ = ParseSettings(text);
  text_ = std::move(text);
}

int32_t TConnection::GetConnectionTimeout() { return StrToInt(settings_.timeout); }

TAdoNetConnectionState TConnection::GetConnectionState() {
  const std::lock_guard lock(mutex_);
  return database_ ? TAdoNetConnectionState::Open : TAdoNetConnectionState::Closed;
}

void TConnection::OpenConnection() {
  const std::lock_guard lock(mutex_);
  if (database_) throw Exception("The connection is already open");
  if (settings_.server.empty()) throw Exception("The server is not specified");
  if (settings_.password == "wrong" || settings_.refresh_token == "wrong") {
    throw Exception("Authentication failed");
  }
  database_ = std::make_shared<TDatabase>(settings_.server);
}

void TConnection::CloseConnection() {
  const std::lock_guard lock(mutex_);
  if (const auto database = std::move(database_)) database->Close();
}

void TConnection::ChangeConnectionDatabase(std::string name) {
  if (name != GetConnectionDatabase()) throw Exception(Format("There is no database \"%s\"", name));
}

std::shared_ptr<TTransaction> TConnection::BeginTransaction() {
  return BeginTransaction2(TAdoNetIsolationLevel::anilReadCommitted);
}

std::shared_ptr<TTransaction> TConnection::BeginTransaction2(TAdoNetIsolationLevel level) {
  using enum TAdoNetIsolationLevel;
  // SQLite's transactions are serializable, which satisfies each of these.
  if (level != anilReadUncommitted && level != anilReadCommitted && level != anilRepeatableRead &&
      level != anilSnapshot) {
    throw Exception(Format("Isolation level %d is not supported", ToUnderlying(level)));
  }
  return std::make_shared<TTransaction>(shared_from_this(), level);
}

std::shared_ptr<TCommand> TConnection::CreateConnectionCommand() {
  return std::make_shared<TCommand>(shared_from_this());
}

std::shared_ptr<TDataTable> TConnection::GetConnectionSchema() {
  return std::make_shared<TDataTable>(ListCollections());
}

std::shared_ptr<TDataTable> TConnection::GetConnectionSchema2(std::string collection) {
  return GetConnectionSchema3(std::move(collection), {});
}

std::shared_ptr<TDataTable> TConnection::GetConnectionSchema3(
    std::string collection, std::vector<std::string> restrictions) {
  return std::make_shared<TDataTable>(ReadCollection(Database(), collection, restrictions));
}

bool TConnection::IsSchemaPattern(std::string pattern) {
  for (size_t i = 0; i < pattern.size(); i += pattern[i] == '\\' ? 2 : 1) {
    if (pattern[i] == '%' || pattern[i] == '_') return true;
  }
  return false;
}

TTransaction::TTransaction(std::shared_ptr<TConnection> connection, TAdoNetIsolationLevel level)
    : connection_(std::move(connection)),
      database_(connection_->Database()),
      level_(level),
      number_(database_->Begin()) {}

TTransaction::~TTransaction() {
  try {
    RollbackTransaction();
  } catch (const std::exception&) {
    // Closing the connection will roll it back.
  }
}

std::shared_ptr<TConnection> TFactory::CreateConnection() {
  return std::make_shared<TConnection>(decimal_separator_);
}

std::shared_ptr<TConnection> TFactory::CreateConnection2(int32_t index) {
  CheckListIndex(index, 1);
  return CreateConnection();
}

void TFactory::SetDecimalSeparator(char16_t value) {
  if (value != u'.' && value != u',') throw Exception("The decimal separator is not supported");
  decimal_separator_ = static_cast<char>(value);
}

}  // namespace tazmir::standin
