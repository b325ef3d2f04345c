// A Dynamics 365 connection to the stand-in, and short ways to run statements on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/metadata/data_helper.h"
#include "engine/dynamics/connection.h"
#include "engine/dynamics/engine_loader.h"
#include "engine/dynamics/provider.h"
#include "engine/standin_fixture.h"
#include "support/raises.h"

namespace tazmir::test {

using Texts = std::vector<std::string>;

class ProviderTest : public EngineTest {
 protected:
  ProviderTest() {
    connection_.Server = DatabasePath();
    command_.SetConnection(&connection_);
    rows_.SetConnection(&connection_);
  }
  ~ProviderTest() override { DynamicsClassesFinal(); }

  // Makes the database, and connects to it.
  void Start(std::string_view script) {
    RunOnFile(script);
    connection_.Connect();
    engine_.ClearCalls();
  }

  void Run(std::string_view sql) {
    command_.SetSQL(sql);
    command_.Execute();
  }

  TDynamicsRecordSet& Open(std::string_view sql) {
    rows_.Close();
    rows_.SetSQL(sql);
    rows_.Open();
    return rows_;
  }

  // The handles beyond those of the factory and of the connection.
  [[nodiscard]] int32_t SpareHandles() const {
    return engine_.LiveHandles() - engine_.LiveFactories() - connection_.GetConnected();
  }

  TDynamicsConnection connection_;
  TDynamicsCommand command_;
  TDynamicsRecordSet rows_;
};

// The remaining rows, each as "a,b,null".
inline Texts RowsOf(TData& data) {
  TDataHelper helper(data);
  helper.AllocBuffer();
  Texts rows;
  while (helper.NextRecord()) {
    std::string& row = rows.emplace_back();
    for (const TFieldDesc* field : data.FieldDescs()) {
      const Variant value = helper.GetFieldValue(field->FieldNo);
      if (field->FieldNo > 1) row += ',';
      row += value.IsNull() ? "null" : value.To<std::string>();
    }
  }
  return rows;
}

inline void Bind(TParamDesc& param, TDataType type, const Variant& value) {
  param.SetDataType(type);
  param.SetValue(value);
}

}  // namespace tazmir::test
