#include "engine/host/connection_api.h"

#include "engine/host/call.h"
#include "engine/host/command_api.h"
#include "engine/host/data_table_api.h"

namespace tazmir {

IAdoNetConnection TAdoNetFactoryApi::CreateConnection() {
  return Required(Call<IAdoNetConnection>(&TEngineEntries::CreateConnection));
}

IAdoNetConnection TAdoNetFactoryApi::CreateConnection2(int32_t index) {
  return Required(Call<IAdoNetConnection>(&TEngineEntries::CreateConnection2, index));
}

void TAdoNetFactoryApi::SetDecimalSeparator(char16_t value) {
  Call(&TEngineEntries::SetDecimalSeparator, value);
}

std::u16string TAdoNetConnectionApi::GetConnectionString() const {
  return Call<std::u16string>(&TEngineEntries::GetConnectionString);
}

void TAdoNetConnectionApi::SetConnectionString(std::u16string_view value) {
  Call(&TEngineEntries::SetConnectionString, value);
}

int32_t TAdoNetConnectionApi::GetConnectionTimeout() const {
  return Call<int32_t>(&TEngineEntries::GetConnectionTimeout);
}

std::u16string TAdoNetConnectionApi::GetConnectionDatabase() const {
  return Call<std::u16string>(&TEngineEntries::GetConnectionDatabase);
}

TAdoNetConnectionState TAdoNetConnectionApi::GetConnectionState() const {
  return Call<TAdoNetConnectionState>(&TEngineEntries::GetConnectionState);
}

void TAdoNetConnectionApi::OpenConnection() { Call(&TEngineEntries::OpenConnection); }

void TAdoNetConnectionApi::PingConnection() { Call(&TEngineEntries::PingConnection); }

void TAdoNetConnectionApi::CloseConnection() { Call(&TEngineEntries::CloseConnection); }

void TAdoNetConnectionApi::ChangeConnectionDatabase(std::u16string_view name) {
  Call(&TEngineEntries::ChangeConnectionDatabase, name);
}

IAdoNetTransaction TAdoNetConnectionApi::BeginTransaction() {
  return Required(Call<IAdoNetTransaction>(&TEngineEntries::BeginTransaction));
}

IAdoNetTransaction TAdoNetConnectionApi::BeginTransaction2(TAdoNetIsolationLevel level) {
  return Required(Call<IAdoNetTransaction>(&TEngineEntries::BeginTransaction2, level));
}

IAdoNetCommand TAdoNetConnectionApi::CreateConnectionCommand() {
  return Required(Call<IAdoNetCommand>(&TEngineEntries::CreateConnectionCommand));
}

IAdoNetDataTable TAdoNetConnectionApi::GetConnectionSchema() const {
  return Call<IAdoNetDataTable>(&TEngineEntries::GetConnectionSchema);
}

IAdoNetDataTable TAdoNetConnectionApi::GetConnectionSchema2(std::u16string_view collection) const {
  return Call<IAdoNetDataTable>(&TEngineEntries::GetConnectionSchema2, collection);
}

IAdoNetDataTable TAdoNetConnectionApi::GetConnectionSchema3(
    std::u16string_view collection, std::span<const std::u16string> restrictions) const {
  return Call<IAdoNetDataTable>(&TEngineEntries::GetConnectionSchema3, collection,
                                EncodeRestrictions(restrictions).data());
}

bool TAdoNetConnectionApi::IsSchemaPattern(std::u16string_view pattern) const {
  return Call<bool>(&TEngineEntries::IsSchemaPattern, pattern);
}

void TAdoNetConnectionApi::SetLogFileName(std::u16string_view name) {
  Call(&TEngineEntries::SetLogFileName, name);
}

void TAdoNetConnectionApi::SetMetadataCacheLifeTime(int32_t seconds) {
  Call(&TEngineEntries::SetMetadataCacheLifeTime, seconds);
}

IAdoNetConnection TAdoNetTransactionApi::GetTransactionConnection() const {
  return Call<IAdoNetConnection>(&TEngineEntries::GetTransactionConnection);
}

TAdoNetIsolationLevel TAdoNetTransactionApi::GetTransactionIsolationLevel() const {
  return Call<TAdoNetIsolationLevel>(&TEngineEntries::GetTransactionIsolationLevel);
}

void TAdoNetTransactionApi::CommitTransaction() { Call(&TEngineEntries::CommitTransaction); }

void TAdoNetTransactionApi::RollbackTransaction() { Call(&TEngineEntries::RollbackTransaction); }

}  // namespace tazmir
