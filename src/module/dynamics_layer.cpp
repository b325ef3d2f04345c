#include "module/dynamics_layer.h"

#include "engine/dynamics/connection.h"
#include "engine/dynamics/connection_string.h"
#include "engine/dynamics/engine_loader.h"
#include "engine/types/type_codes.h"
#include "module/adonet_layer.h"

namespace tazmir {
namespace {

class TPythonDynamicsModule final : public TPythonAdoNetModule {
 public:
  void Finalize() override {
    TPythonAdoNetModule::Finalize();
    DynamicsClassesFinal();
  }

 private:
  TAdoNetFactoryLoader& GetFactoryLoader() const override { return DynamicsFactoryLoader(); }
};

class TPythonDynamicsConnectionStringBuilder final : public TPythonConnectionStringBuilder {
 public:
  explicit TPythonDynamicsConnectionStringBuilder(TConnectionStringOwner owner)
      : TPythonConnectionStringBuilder(std::move(owner)) {
    SetExtBuilderClass(MakeConnectionStringBuilder<TDynamicsConnectionStringBuilder>);
  }
};

// By default it fetches a number without decimal places as an integer, if one can hold it.
class TPythonDynamicsConnection final : public TPythonAdoNetConnection {
 public:
  TPythonDynamicsConnection()
      : TPythonAdoNetConnection(
            std::make_unique<TDynamicsConnection>(),
            MakeConnectionStringBuilder<TPythonDynamicsConnectionStringBuilder>) {}

 private:
  void InitTypeCasts(TCRMapRules& rules) const override {
    struct TDigits {
      int32_t least;
      int32_t most;
      TDataType type;
    };
    static constexpr TDigits kIntegers[] = {{1, 4, dtInt16}, {5, 9, dtInt32}, {10, 18, dtInt64}};

    TPythonAdoNetConnection::InitTypeCasts(rules);
    for (uint16_t code : {adoDecimal, adoDouble}) {
      for (const auto& [least, most, type] : kIntegers) {
        rules.AddRule({.DBType = code,
                       .DBLengthMin = least,
                       .DBLengthMax = most,
                       .DBScaleMin = 0,
                       .DBScaleMax = 0},
                      type);
      }
    }
  }
};

}  // namespace

TPythonDynamicsModuleType::TPythonDynamicsModuleType()
    : TPythonModuleType({.Module = MakeInstance<TPythonModule, TPythonDynamicsModule>,
                         .Connection = MakeInstance<TPythonConnection, TPythonDynamicsConnection>,
                         .Cursor = MakeInstance<TPythonCursor, TPythonAdoNetCursor>}) {}

}  // namespace tazmir
