#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "dataaccess/provider/connection.h"
#include "engine/access/property_ids.h"
#include "engine/access/provider.h"
#include "engine/host/handle.h"

namespace tazmir {

class TAdoNetDataReader;
class TAdoNetFactoryLoader;
class TAdoNetMetaDataReader;

// A connection through an engine. A descendant says which engine, and writes that engine's keys of
// the connection string. Settings take effect at the next Connect.
class TAdoNetConnection : public TCRConnection {
 public:
  explicit TAdoNetConnection(const TCRProvider& provider = kAdoNetProvider)
      : TCRConnection(provider) {}

  // Closes the session, unless another connection shares it.
  ~TAdoNetConnection() override;

  int32_t ConnectionTimeout = 15;  // Seconds; 0 or less leaves it to the engine.
  bool UTCDates = false;
  int32_t Port = 0;
  std::string ProxyHost;  // The engine's proxy; ProxyOptions is not used.
  int32_t ProxyPort = 0;
  std::string ProxyUser;
  std::string ProxyPassword;
  TCacheMetadata CacheMetadata = TCacheMetadata::cmFalse;
  std::string ExtraParams;  // Ends the engine's connection string as it stands.

  // Another value disconnects, and has the next Connect ask the loader again.
  void SetProviderAssembly(std::string_view name) { SetFactorySetting(provider_assembly_, name); }
  void SetDbConnectionClass(std::string_view name) { SetFactorySetting(connection_class_, name); }

  void Connect(std::string_view connect_string = {}) override;
  // Leaves the connection closed even when it raises.
  void Disconnect() override;
  void Ping() override;
  bool CheckIsValid() override;

  // `source` must be an engine connection. Disconnecting either of two that share closes both.
  void Assign(const TCRConnection& source) override;
  void AssignConnect(TCRConnection* source) override;

  // The engine tells no versions: these raise.
  [[nodiscard]] std::string GetServerVersion() override;
  [[nodiscard]] std::string GetServerVersionFull() override { return GetServerVersion(); }
  [[nodiscard]] std::string GetClientVersion() override;
  [[nodiscard]] bool ReservedQuery2() const override { return false; }

  void SetProp(int id, const Variant& value) override;
  [[nodiscard]] Variant GetProp(int id) const override;

  // What the engine is given, secrets included.
  [[nodiscard]] std::string BuildConnectionString() const;

  // This one and all that follow raise while the connection is closed.
  [[nodiscard]] TAdoNetConnectionApi& GetEngineConnection() const;

  // The list of the schema collections, or one of them. Null when the engine gives no table.
  [[nodiscard]] std::unique_ptr<TAdoNetMetaDataReader> GetSchemaReader() const;
  [[nodiscard]] std::unique_ptr<TAdoNetMetaDataReader> GetSchemaReader(
      std::string_view collection, std::span<const std::string> restrictions = {}) const;

  // A reader without rows, whose schema table describes the table.
  [[nodiscard]] std::unique_ptr<TAdoNetDataReader> OpenTableSchema(std::string_view table) const;

  // Their names, separated by ";".
  [[nodiscard]] std::string GetKeyColumns(std::string_view table) const;

 protected:
  // Raises unless it is overridden.
  [[nodiscard]] virtual TAdoNetFactoryLoader& GetFactoryLoader() const;

  // An override appends its own keys and then calls this one.
  virtual void GetConnectionString(std::string& text) const;

  // Nothing for an empty name or value. The engine reads any other value back exactly.
  static void AppendParam(std::string& text, std::string_view name, std::string_view value);

 private:
  static TPropertyTable<TAdoNetConnection> Properties();

  void SetFactorySetting(std::string& setting, std::string_view value);
  void InitFactory();
  void InitEngineConnection();

  IAdoNetProviderFactory factory_;
  IAdoNetConnection engine_connection_;
  std::string provider_assembly_;
  std::string connection_class_;
};

}  // namespace tazmir
