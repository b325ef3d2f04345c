#include "engine/host/command_api.h"

#include "engine/host/call.h"
#include "engine/host/connection_api.h"
#include "engine/host/data_reader_api.h"
#include "engine/host/parameter_api.h"

namespace tazmir {

std::u16string TAdoNetCommandApi::GetCommandText() const {
  return Call<std::u16string>(&TEngineEntries::GetCommandText);
}

void TAdoNetCommandApi::SetCommandText(std::u16string_view value) {
  Call(&TEngineEntries::SetCommandText, value);
}

int32_t TAdoNetCommandApi::GetCommandTimeout() const {
  return Call<int32_t>(&TEngineEntries::GetCommandTimeout);
}

void TAdoNetCommandApi::SetCommandTimeout(int32_t seconds) {
  Call(&TEngineEntries::SetCommandTimeout, seconds);
}

TAdoNetCommandType TAdoNetCommandApi::GetCommandType() const {
  return Call<TAdoNetCommandType>(&TEngineEntries::GetCommandType);
}

void TAdoNetCommandApi::SetCommandType(TAdoNetCommandType value) {
  Call(&TEngineEntries::SetCommandType, value);
}

IAdoNetConnection TAdoNetCommandApi::GetCommandConnection() const {
  return Call<IAdoNetConnection>(&TEngineEntries::GetCommandConnection);
}

void TAdoNetCommandApi::SetCommandConnection(const TAdoNetConnectionApi& connection) {
  Call(&TEngineEntries::SetCommandConnection, connection.GetHandle());
}

IAdoNetTransaction TAdoNetCommandApi::GetCommandTransaction() const {
  return Call<IAdoNetTransaction>(&TEngineEntries::GetCommandTransaction);
}

void TAdoNetCommandApi::SetCommandTransaction(const TAdoNetTransactionApi& transaction) {
  Call(&TEngineEntries::SetCommandTransaction, transaction.GetHandle());
}

IAdoNetParameterCollection TAdoNetCommandApi::GetCommandParameters() const {
  return Required(Call<IAdoNetParameterCollection>(&TEngineEntries::GetCommandParameters));
}

int32_t TAdoNetCommandApi::ExecuteCommandNonQuery() {
  return Call<int32_t>(&TEngineEntries::ExecuteCommandNonQuery);
}

IAdoNetValue TAdoNetCommandApi::ExecuteCommandScalar() {
  return Call<IAdoNetValue>(&TEngineEntries::ExecuteCommandScalar);
}

IAdoNetDataReader TAdoNetCommandApi::ExecuteCommandReader() {
  return Required(Call<IAdoNetDataReader>(&TEngineEntries::ExecuteCommandReader));
}

IAdoNetDataReader TAdoNetCommandApi::ExecuteCommandReader2(TAdoNetCommandBehavior behavior) {
  return Required(Call<IAdoNetDataReader>(&TEngineEntries::ExecuteCommandReader2, behavior));
}

void TAdoNetCommandApi::PrepareCommand() { Call(&TEngineEntries::PrepareCommand); }

void TAdoNetCommandApi::CancelCommand() { Call(&TEngineEntries::CancelCommand); }

IAdoNetParameter TAdoNetCommandApi::CreateCommandParameter() {
  return Required(Call<IAdoNetParameter>(&TEngineEntries::CreateCommandParameter));
}

}  // namespace tazmir
