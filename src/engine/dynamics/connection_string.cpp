#include "engine/dynamics/connection_string.h"

#include <utility>

#include "engine/dynamics/property_ids.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr std::string_view kAuthenticationNames[] = {"atLogin", "atOAuth"};
constexpr std::string_view kCacheMetadataNames[] = {"cmFalse", "cmHour", "cmDay", "cmMonth",
                                                    "cmTrue"};

}  // namespace

TDynamicsConnectionStringBuilder::TDynamicsConnectionStringBuilder(TConnectionStringOwner owner)
    : TCustomAdoNetConnectionStringBuilder(std::move(owner)) {
  DeleteParam(prPort);
  DeleteParam(prDatabase);
  AddParam({.Priority = TConnectionStringParamPriotity::ppHighest,
            .Name = "Authentication",
            .Synonyms = {"Auth"},
            .Id = prAuthentication,
            .DataType = TConnectionStringParamType::kEnum,
            .DefaultValue = ToUnderlying(TAuthenticationType::atLogin),
            .EnumType = kAuthenticationNames,
            .EnumPrefix = "at"});
  AddParam({.Name = "Data Source",
            .Synonyms = {"DataSource", "Server", "Host"},
            .Id = prServer,
            .DefaultValue = ""});
  AddParam({.Name = "Refresh Token",
            .Synonyms = {"RefreshToken"},
            .Id = prRefreshToken,
            .DefaultValue = "",
            .IsSecret = true});
  AddParam({.Name = "Cache Metadata",
            .Synonyms = {"CacheMetadata"},
            .Id = prCacheMetadata,
            .DataType = TConnectionStringParamType::kEnum,
            .DefaultValue = ToUnderlying(TCacheMetadata::cmDay),
            .EnumType = kCacheMetadataNames,
            .EnumPrefix = "cm"});
  AddParam({.Name = "Client Id",
            .Synonyms = {"ClientId", "Application Id", "ApplicationId"},
            .Id = prClientId,
            .DefaultValue = ""});
  AddParam({.Name = "Client Secret",
            .Synonyms = {"ClientSecret"},
            .Id = prClientSecret,
            .DefaultValue = "",
            .IsSecret = true});
}

}  // namespace tazmir
