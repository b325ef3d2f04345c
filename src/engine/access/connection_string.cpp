/*
 * Ties the keys of a connection string to property ids, for two builders that share the base
 * TCRConnectionStringBuilder. One constructor lists a broad set of keys with their synonyms and
 * defaults; the other lists the two that name an engine. The second builder also gathers the pairs
 * it does not know into one text, stores that with its owner under prExtraParams, and takes it
 * from there when a string is written again.
 */
#include "engine/access/connection_string.h"

#include <utility>

#include "engine/access/property_ids.h"

namespace tazmir {

using enum TConnectionStringParamType;

TCustomAdoNetConnectionStringBuilder::TCustomAdoNetConnectionStringBuilder(
    TConnectionStringOwner owner)
    : TCRConnectionStringBuilder(std::move(owner)) {
  // The type of each default follows DataType: a number for kInteger, a bool for kBoolean, and a
  // text where no DataType is given.
  AddParam({.Name = "Data Source",
            .Synonyms = {"DataSource", "Server"},
            .Id = prServer,
            .DefaultValue = ""});
  AddParam({.Name = "User ID",
            .Synonyms = {"UserID", "UID", "User", "User Name", "UserName"},
            .Id = prUsername,
            .DefaultValue = ""});
  AddParam({.Name = "Password",
            .Synonyms = {"PWD"},
            .Id = prPassword,
            .DefaultValue = "",
            .IsSecret = true});
  AddParam(
      {.Name = "Database", .Synonyms = {"System Database"}, .Id = prDatabase, .DefaultValue = ""});
  AddParam({.Name = "Port", .Id = prPort, .DataType = kInteger, .DefaultValue = 0});
  AddParam({.Name = "Connection Timeout",
            .Synonyms = {"ConnectionTimeout", "Connect Timeout", "ConnectTimeout"},
            .Id = prConnectionTimeout,
            .DataType = kInteger,
            .DefaultValue = 60});
  AddParam({.Name = "UTC Dates",
            .Synonyms = {"UTCDates"},
            .Id = prUTCDates,
            .DataType = kBoolean,
            .DefaultValue = false});
  AddParam({.Name = "Proxy Server",
            .Synonyms = {"ProxyServer", "Proxy Host", "ProxyHost", "ProxyHostname"},
            .Id = prProxyHostname,
            .DefaultValue = ""});
  AddParam({.Name = "Proxy Port",
            .Synonyms = {"ProxyPort"},
            .Id = prProxyPort,
            .DataType = kInteger,
            .DefaultValue = 0});
  AddParam({.Name = "Proxy User",
            .Synonyms = {"ProxyUser", "Proxy UID", "ProxyUID", "Proxy User ID", "ProxyUserID",
                         "Proxy User Name", "Proxy UserName", "ProxyUserName"},
            .Id = prProxyUsername,
            .DefaultValue = ""});
  AddParam({.Name = "Proxy Password",
            .Synonyms = {"ProxyPassword", "Proxy PWD", "ProxyPWD"},
            .Id = prProxyPassword,
            .DefaultValue = "",
            .IsSecret = true});
}

// These two ids are excluded whatever the base class says; for other ids its answer stands.
bool TCustomAdoNetConnectionStringBuilder::IsParamExcluded(int id) const {
  return id == prProviderAssembly || id == prDbConnectionClass ||
         TCRConnectionStringBuilder::IsParamExcluded(id);
}

TAdoNetConnectionStringBuilder::TAdoNetConnectionStringBuilder(TConnectionStringOwner owner)
    : TCRConnectionStringBuilder(std::move(owner)) {
  AddParam({.Priority = TConnectionStringParamPriotity::ppHigh,
            .Name = "ProviderAssembly",
            .Id = prProviderAssembly,
            .DefaultValue = ""});
  AddParam({.Name = "DbConnectionClass", .Id = prDbConnectionClass, .DefaultValue = ""});
}

// The pairs are emptied so that the caller has no unknown keys left to deal with. The text starts
// empty, so a call without pairs sets an empty one.
void TAdoNetConnectionStringBuilder::ProcessUnknownParams(TConnectionStringPairs& pairs) {
  std::string text;
  for (const TConnectionStringPair& pair : pairs) AppendParamText(text, pair.Name, pair.Value);
  pairs.clear();
  Owner().SetMethod(prExtraParams, text);
}

// With values, the stored text goes out as it is; without them it is parsed and just the names are
// appended. For the pairs A=1 and B=2 the second way gives A and B, which needs ParseToList to
// understand what AppendParamText wrote.
void TAdoNetConnectionStringBuilder::WriteCustomParams(std::string& text, bool with_value) const {
  const auto extra = Owner().GetMethod(prExtraParams).To<std::string>();
  if (with_value) return AppendText(text, extra);
  for (const TConnectionStringPair& pair : ParseToList(extra)) AppendText(text, pair.Name);
}

}  // namespace tazmir
