/*
 * Declares the connection string keys that the module adds to a provider's, and makes a printable
 * form of a connection string. Each key carries the property id under which its value reaches the
 * owner of the builder. HideSecrets splits the text into pairs and asks the builder about each
 * name, so it needs a builder that knows the provider's keys.
 */
#include "module/connection/connection_string.h"

#include "dataaccess/provider/connection.h"
#include "module/connection/pooling.h"
#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr std::string_view kTimeKindNames[] = {"tkLocal", "tkUTC"};

// Tools that know no better write these with empty values.
constexpr std::string_view kCommonNames[] = {"DSN", "Host", "Port", "User", "Password", "Database"};

constexpr char kHidden[] = "***";

}  // namespace

TPythonConnectionStringBuilder::TPythonConnectionStringBuilder(TConnectionStringOwner owner)
    : TConnectionStringBuilder(std::move(owner)) {
  using enum TConnectionStringParamPriotity;
  using enum TConnectionStringParamType;
  AddParam({.Priority = ppLow,
            .Name = "DisablePooling",
            .Synonyms = {"disable_pooling"},
            .Id = prDisablePooling,
            .DataType = kBoolean,
            .DefaultValue = false});
  AddParam({.Priority = ppLow,
            .Name = "PoolId",
            .Synonyms = {"pool_id"},
            .Id = prPoolId,
            .DataType = kInteger,
            .DefaultValue = kDefaultPoolId});
  AddParam(
      {.Name = "Autocommit", .Id = prPythonAutocommit, .DataType = kBoolean, .DefaultValue = true});
  // TPythonConnection has no property of this id in its table, so it hands the value on to its
  // data-access connection.
  AddParam({.Name = "TimeKind",
            .Id = prTimeKind,
            .DataType = kEnum,
            .DefaultValue = ToUnderlying(TTimeKind::tkLocal),
            .EnumType = kTimeKindNames,
            .EnumPrefix = "tk"});
}

bool TPythonConnectionStringBuilder::ProcessUnknownParam(std::string_view name,
                                                         std::string_view value) {
  // True means that the pair is accepted and dropped. `Port=` passes if no builder knows the key,
  // but `Port=5` does not.
  return value.empty() && IsNameInList(kCommonNames, name);
}

std::string HideSecrets(std::string_view text, const TConnectionStringBuilder& builder) {
  TConnectionStringPairs pairs;
  try {
    pairs = ParseToList(text);
  } catch (const EConnectionStringError&) {
    // Text that cannot be split gives no way to tell where a secret starts, so the whole of it is
    // hidden.
    return kHidden;
  }
  std::string shown;
  for (const TConnectionStringPair& pair : pairs) {
    const TConnectionStringParam* param = builder.FindParamByName(pair.Name);
    // An unknown key may be a misspelt password, so its value is hidden unless it is empty:
    // `Pasword=abc` is shown as `Pasword=***`.
    const bool is_secret = param ? param->IsSecret : !pair.Value.empty();
    AppendText(shown, Format("%s=%s", pair.Name, is_secret ? kHidden : QuoteValue(pair.Value)));
  }
  return shown;
}

}  // namespace tazmir
