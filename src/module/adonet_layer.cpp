/*
 * Adapts the module, connection and cursor to ADO.NET providers. Creating the module registers
 * type names and converters before the engine is loaded, and finalizing it unloads the engine
 * last. The connection pairs a TAdoNetConnection with a builder that puts the provider's keys
 * behind the module's own, and its default type casts choose a field type for text by its length.
 */
#include "module/adonet_layer.h"

#include "engine/access/connection.h"
#include "engine/access/connection_string.h"
#include "engine/access/sql_generator.h"
#include "engine/host/factory_loader.h"
#include "engine/types/column_typing.h"
#include "engine/types/map_rules.h"
#include "module/py/convert.h"
#include "module/values/time_converters.h"

namespace tazmir {
namespace {

class TPythonAdoNetConnectionStringBuilder final : public TPythonConnectionStringBuilder {
 public:
  explicit TPythonAdoNetConnectionStringBuilder(TConnectionStringOwner owner)
      : TPythonConnectionStringBuilder(std::move(owner)) {
    // The base constructor has just added this key. The setter of the `autocommit` attribute looks
    // it up, and raises NotSupportedError when it is not found.
    DeleteParam(prPythonAutocommit);
    SetExtBuilderClass(MakeConnectionStringBuilder<TAdoNetConnectionStringBuilder>);
  }
};

}  // namespace

PyRef TPythonAdoNetModule::CreateModuleObject(PyModuleDef& definition) {
  RegisterAdoNetTypeNames();
  TPythonConverterManager::RegisterConverters(TAdoNetConverterManager::Instance());
  PyRef module = TPythonModule::CreateModuleObject(definition);
  // If a step above raises, the engine has not been loaded yet.
  GetFactoryLoader().Load();
  return module;
}

void TPythonAdoNetModule::Finalize() {
  TPythonModule::Finalize();  // The pools' connections need the engine in order to close.
  GetFactoryLoader().Unload();
}

std::vector<uint16_t> TPythonAdoNetModule::GetTypeCodes(TPythonDbType kind) const {
  switch (kind) {
    case TPythonDbType::pdString:
      return {adoAnsiString, adoString, adoAnsiStringFixedLength, adoStringFixedLength};
    case TPythonDbType::pdBinary:
      return {adoBinary};
    case TPythonDbType::pdNumber:
      return {adoDecimal, adoDouble, adoInt16, adoInt32, adoInt64, adoUInt16, adoUInt32, adoUInt64};
    case TPythonDbType::pdDateTime:
      return {adoDate, adoDateTime, adoTime, adoDateTime2, adoDateTimeOffset};
    case TPythonDbType::pdRowId:
      return {adoGuid};
    default:
      // A kind without ADO.NET codes in this list matches no column type.
      return {};
  }
}

TPythonAdoNetConnection::TPythonAdoNetConnection()
    : TPythonConnection(std::make_unique<TAdoNetConnection>(),
                        MakeConnectionStringBuilder<TPythonAdoNetConnectionStringBuilder>) {}

void TPythonAdoNetConnection::InitTypeCasts(TCRMapRules& rules) const {
  const auto add_text = [&](uint16_t code, TDataType in_record) {
    rules.AddRule({.DBType = code, .DBLengthMin = 0, .DBLengthMax = kMaxInRecordLength}, in_record);
    // The two ranges meet without a gap: a length of kMaxInRecordLength still gets `in_record`,
    // and one more makes it a dtMemo.
    rules.AddRule({.DBType = code, .DBLengthMin = kMaxInRecordLength + 1}, dtMemo);
  };
  add_text(adoString, dtAnsiString);
  add_text(adoStringFixedLength, dtAnsiFixedChar);
}

TPythonAdoNetCursor::TPythonAdoNetCursor() : TPythonCursor(MakeSQLGenerator<TAdoNetSQLGenerator>) {}

// The base cursor answers None here; this one answers -1, whatever was executed.
PyRef TPythonAdoNetCursor::GetLastRowId() const { return ToPython(-1); }

}  // namespace tazmir
