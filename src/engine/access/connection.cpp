#include "engine/access/connection.h"

#include <utility>
#include <vector>

#include "engine/access/connection_string.h"
#include "engine/access/data_reader.h"
#include "engine/host/command_api.h"
#include "engine/host/connection_api.h"
#include "engine/host/errors.h"
#include "engine/host/factory_loader.h"
#include "engine/types/decimal_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

int32_t LifeTimeInSeconds(TCacheMetadata cache) {
  constexpr int32_t kHour = 3600;
  switch (cache) {
    case TCacheMetadata::cmHour:
      return kHour;
    case TCacheMetadata::cmDay:
      return 24 * kHour;
    case TCacheMetadata::cmMonth:
      return 30 * 24 * kHour;
    case TCacheMetadata::cmTrue:
      return INT32_MAX;
    default:
      return 0;
  }
}

std::unique_ptr<TAdoNetMetaDataReader> ReaderOf(IAdoNetDataTable table) {
  return table ? std::make_unique<TAdoNetMetaDataReader>(std::move(table)) : nullptr;
}

}  // namespace

TAdoNetConnection::~TAdoNetConnection() {
  if (engine_connection_.use_count() == 1) DisconnectQuietly();
}

void TAdoNetConnection::SetFactorySetting(std::string& setting, std::string_view value) {
  value = Trim(value);
  if (value == setting) return;
  Disconnect();
  factory_.reset();
  setting = value;
}

TAdoNetFactoryLoader& TAdoNetConnection::GetFactoryLoader() const {
  RaiseFunctionNotOverridden("TAdoNetConnection.GetFactoryLoader");
}

void TAdoNetConnection::InitFactory() {
  if (factory_) return;
  IAdoNetProviderFactory factory = GetFactoryLoader().GetFactory();
  if (!factory) throw Exception(SAdoNetFactoryNotInitialized);
  factory->SetDecimalSeparator(AdoNetDecimalSeparator);
  factory_ = std::move(factory);
}

void TAdoNetConnection::InitEngineConnection() {
  if (!engine_connection_) {
    InitFactory();
    engine_connection_ = factory_->CreateConnection();
    own_session_ = true;
  }
  engine_connection_->SetConnectionString(ToUtf16(BuildConnectionString()));
  engine_connection_->SetMetadataCacheLifeTime(LifeTimeInSeconds(CacheMetadata));
}

void TAdoNetConnection::Connect(std::string_view connect_string) {
  if (connected_) return;
  try {
    InitEngineConnection();
    engine_connection_->OpenConnection();
    connected_ = true;
    TCRConnection::Connect(connect_string);
  } catch (const EAdoNetError&) {
    DisconnectQuietly();
    throw;
  } catch (const EFailOver&) {
    // The operation to be repeated is this one, and the fail-over has done it.
  }
}

void TAdoNetConnection::Disconnect() {
  if (!engine_connection_) return;
  connected_ = false;
  std::exchange(engine_connection_, nullptr)->CloseConnection();
}

void TAdoNetConnection::Ping() { GetEngineConnection().PingConnection(); }

bool TAdoNetConnection::CheckIsValid() {
  try {
    if (is_valid_) Ping();
  } catch (const std::exception&) {
    is_valid_ = false;
  }
  return is_valid_;
}

void TAdoNetConnection::Assign(const TCRConnection& source) {
  const auto& other = CheckedCast<const TAdoNetConnection>(source);
  TCRConnection::Assign(source);
  SetProviderAssembly(other.provider_assembly_);
  SetDbConnectionClass(other.connection_class_);
  ExtraParams = other.ExtraParams;
}

void TAdoNetConnection::AssignConnect(TCRConnection* source) {
  if (source == this) return;
  Disconnect();
  if (!source) return;
  Assign(*source);
  engine_connection_ = CheckedCast<TAdoNetConnection>(*source).engine_connection_;
  GetInternalTransaction().AssignConnect(source->GetInternalTransaction());
  connected_ = engine_connection_ != nullptr;
  own_session_ = false;
}

std::string TAdoNetConnection::GetServerVersion() {
  throw Exception("Server version is not supported");
}

std::string TAdoNetConnection::GetClientVersion() {
  throw Exception("Client version is not supported");
}

TPropertyTable<TAdoNetConnection> TAdoNetConnection::Properties() {
  using Self = TAdoNetConnection;
  using P = TProperty<Self>;
  static constexpr P kTable[] = {
      P::Stored<&Self::ConnectionTimeout>(prConnectionTimeout),
      P::Stored<&Self::Database>(prDatabase),
      P::Stored<&Self::Port>(prPort),
      P::Stored<&Self::ProxyHost>(prProxyHostname),
      P::Stored<&Self::ProxyPort>(prProxyPort),
      P::Stored<&Self::ProxyUser>(prProxyUsername),
      P::Stored<&Self::ProxyPassword>(prProxyPassword),
      P::Stored<&Self::CacheMetadata>(prCacheMetadata),
      P::Stored<&Self::UTCDates>(prUTCDates),
      P::Stored<&Self::ExtraParams>(prExtraParams),
      {prProviderAssembly,
       [](Self& self, const Variant& name) { self.SetProviderAssembly(name.To<std::string>()); }},
      {prDbConnectionClass,
       [](Self& self, const Variant& name) { self.SetDbConnectionClass(name.To<std::string>()); }},
      P::GetOnly<&Self::provider_assembly_>(prProviderAssembly),
      P::GetOnly<&Self::connection_class_>(prDbConnectionClass),
  };
  return kTable;
}

void TAdoNetConnection::SetProp(int id, const Variant& value) {
  if (!TrySetProp(Properties(), *this, id, value)) TCRConnection::SetProp(id, value);
}

Variant TAdoNetConnection::GetProp(int id) const {
  if (auto value = TryGetProp(Properties(), *this, id)) return *value;
  return TCRConnection::GetProp(id);
}

void TAdoNetConnection::AppendParam(std::string& text, std::string_view name,
                                    std::string_view value) {
  if (name.empty() || value.empty()) return;
  if (!text.empty() && !text.ends_with(';')) text += ';';
  text.append(name).append("=");
  text += QuoteValue(value, TEngineConnectionStringBuilder::kQuotedChars);
}

void TAdoNetConnection::GetConnectionString(std::string& text) const {
  AppendParam(text, "Proxy Host", ProxyHost);
  if (ProxyPort != 0) AppendParam(text, "Proxy Port", std::to_string(ProxyPort));
  AppendParam(text, "Proxy User", ProxyUser);
  AppendParam(text, "Proxy Password", ProxyPassword);
  if (ConnectionTimeout > 0) {
    AppendParam(text, "Connection Timeout", std::to_string(ConnectionTimeout));
  }
  if (UTCDates) AppendParam(text, "UTC Dates", "True");
  AppendText(text, ExtraParams);
}

std::string TAdoNetConnection::BuildConnectionString() const {
  std::string text;
  GetConnectionString(text);
  return text;
}

TAdoNetConnectionApi& TAdoNetConnection::GetEngineConnection() const {
  if (!engine_connection_) throw Exception("Connection is not connected");
  return *engine_connection_;
}

std::unique_ptr<TAdoNetMetaDataReader> TAdoNetConnection::GetSchemaReader() const {
  return ReaderOf(GetEngineConnection().GetConnectionSchema());
}

std::unique_ptr<TAdoNetMetaDataReader> TAdoNetConnection::GetSchemaReader(
    std::string_view collection, std::span<const std::string> restrictions) const {
  const TAdoNetConnectionApi& engine = GetEngineConnection();
  if (restrictions.empty()) return ReaderOf(engine.GetConnectionSchema2(ToUtf16(collection)));

  std::vector<std::u16string> texts;
  for (const std::string& restriction : restrictions) texts.push_back(ToUtf16(restriction));
  return ReaderOf(engine.GetConnectionSchema3(ToUtf16(collection), texts));
}

std::unique_ptr<TAdoNetDataReader> TAdoNetConnection::OpenTableSchema(
    std::string_view table) const {
  const IAdoNetCommand command = GetEngineConnection().CreateConnectionCommand();
  command->SetCommandType(TAdoNetCommandType::TableDirect);
  command->SetCommandText(ToUtf16(table));
  return std::make_unique<TAdoNetDataReader>(
      command->ExecuteCommandReader2(TAdoNetCommandBehavior::SchemaOnlyWithKeyInfo));
}

std::string TAdoNetConnection::GetKeyColumns(std::string_view table) const {
  const auto reader = OpenTableSchema(table);
  const auto schema = reader->GetSchemaTable();
  const int32_t name = schema->GetColumnIndex("ColumnName");
  const int32_t is_key = schema->GetColumnIndex("IsKey");

  std::string names;
  while (schema->Read()) {
    if (schema->HasValue(is_key) && schema->GetBoolean(is_key)) {
      AppendText(names, schema->GetString(name));
    }
  }
  return names;
}

}  // namespace tazmir
