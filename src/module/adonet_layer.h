// What the module's classes become for a data source that is reached through an ADO.NET engine.
#pragma once

#include "module/connection/connection.h"
#include "module/cursor/cursor.h"
#include "module/module.h"

namespace tazmir {

class TAdoNetFactoryLoader;

// Starts the engine as the last step of the import.
class TPythonAdoNetModule : public TPythonModule {
 public:
  [[nodiscard]] PyRef CreateModuleObject(PyModuleDef& definition) override;
  void Finalize() override;

 protected:
  [[nodiscard]] std::vector<uint16_t> GetTypeCodes(TPythonDbType kind) const override;
  [[nodiscard]] virtual TAdoNetFactoryLoader& GetFactoryLoader() const = 0;
};

// By default it stores text as UTF-8, from which Python makes its strings fastest.
class TPythonAdoNetConnection : public TPythonConnection {
 public:
  // For an engine of which nothing is known, not even that it has transactions.
  TPythonAdoNetConnection();

 protected:
  using TPythonConnection::TPythonConnection;

  void InitTypeCasts(TCRMapRules& rules) const override;
};

class TPythonAdoNetCursor final : public TPythonCursor {
 public:
  TPythonAdoNetCursor();

  [[nodiscard]] PyRef GetLastRowId() const override;
};

}  // namespace tazmir
