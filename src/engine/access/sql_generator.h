/*
 * Has generated SQL name its parameters, behind the same kParameterMarker that ParseEngineSQL
 * writes.
 */
#pragma once

#include "dataaccess/sqlgen/da_sql_generator.h"
#include "engine/access/sql_text.h"

namespace tazmir {

// The engine knows only named parameters.
class TAdoNetSQLGenerator final : public TDASQLGenerator {
 public:
  using TDASQLGenerator::TDASQLGenerator;

  // The copy keeps this class, and with it the parameter style.
  [[nodiscard]] std::unique_ptr<TSQLGenerator> Clone() const override {
    return std::make_unique<TAdoNetSQLGenerator>(*this);
  }

 private:
  TParamStyle ParamStyle() const override {
    return {.UseUnnamedParams = false, .Marker = kParameterMarker};
  }
};

}  // namespace tazmir
