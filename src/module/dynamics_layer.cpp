/*
 * Fits the generic OAuth and ADO.NET module classes to Dynamics 365 and hands them to the module
 * type as instance makers. The module object supplies the factory loader, the OAuth object and the
 * prServer property. A sign-in runs the base class's start first and then builds the authorize URL
 * from the server and proxy settings that the OAuth object holds. The connection adds its own type
 * cast rules after those of its base, and it shares one connection string builder class with the
 * sign-in.
 */
#include "module/dynamics_layer.h"

#include "engine/dynamics/connection.h"
#include "engine/dynamics/connection_string.h"
#include "engine/dynamics/engine_loader.h"
#include "engine/oauth/dynamics_oauth.h"
#include "engine/types/type_codes.h"
#include "module/adonet_layer.h"
#include "module/signin/signin.h"

namespace tazmir {
namespace {

// Signs in to the organisation that the key "Data Source" names.
class TPythonDynamicsModule final : public TPythonOAuthModule {
 public:
  void Finalize() override {
    TPythonOAuthModule::Finalize();
    DynamicsClassesFinal();
  }

 private:
  TAdoNetFactoryLoader& GetFactoryLoader() const override { return DynamicsFactoryLoader(); }

  std::unique_ptr<TConnectionStringBuilder> CreateSignInBuilder() override;

  Variant GetProp(int id) const override {
    if (id != prServer) return TPythonOAuthModule::GetProp(id);
    return OAuth() ? Dynamics().Server() : std::string();
  }

  void SetProp(int id, const Variant& value) override {
    if (id != prServer) return TPythonOAuthModule::SetProp(id, value);
    // With no OAuth object the value is dropped, so the object has to exist before the property is
    // set. Null clears the server.
    if (OAuth()) Dynamics().SetServer(value.IsEmptyOrNull() ? "" : value.To<std::string>());
  }

  void StartSignIn(std::string_view text) override {
    TPythonOAuthModule::StartSignIn(text);
    TDynamicsOAuth& oauth = Dynamics();
    oauth.BuildAuthorizeUrl(oauth.Server(), oauth.ProxyServer(), oauth.ProxyPort(),
                            oauth.ProxyUser(), oauth.ProxyPassword());
  }

  std::unique_ptr<TAdoNetOAuth> CreateOAuth(std::string user_agent,
                                            TAdoNetOAuthCallback callback) const override {
    return std::make_unique<TDynamicsOAuth>(std::move(user_agent), std::move(callback));
  }

  // The cast holds because CreateOAuth makes nothing but a TDynamicsOAuth. The pointer is
  // dereferenced unchecked, so GetProp and SetProp test OAuth() before they come here.
  TDynamicsOAuth& Dynamics() const { return static_cast<TDynamicsOAuth&>(*OAuth()); }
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
    // Both bounds are inclusive digit counts that the type can hold in full: 9999 fits 16 bits but
    // 99999 does not, nine nines fit 32 bits, and eighteen fit 64. A column of 19 digits or more
    // matches no row and gets no rule here.
    static constexpr TDigits kIntegers[] = {{1, 4, dtInt16}, {5, 9, dtInt32}, {10, 18, dtInt64}};

    TPythonAdoNetConnection::InitTypeCasts(rules);
    // Two codes by three ranges make six rules. A decimal of 9 digits with scale 0 becomes
    // dtInt32; with scale 2 it matches none of them.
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

std::unique_ptr<TConnectionStringBuilder> TPythonDynamicsModule::CreateSignInBuilder() {
  static constexpr int kServerId[] = {prServer};
  return CreateSignInBuilderWithKeys(
      MakeConnectionStringBuilder<TPythonDynamicsConnectionStringBuilder>, kServerId);
}

}  // namespace

TPythonDynamicsModuleType::TPythonDynamicsModuleType()
    : TPythonOAuthModuleType(
          {.Module = MakeInstance<TPythonModule, TPythonDynamicsModule>,
           .Connection = MakeInstance<TPythonConnection, TPythonDynamicsConnection>,
           .Cursor = MakeInstance<TPythonCursor, TPythonAdoNetCursor>}) {}

}  // namespace tazmir
