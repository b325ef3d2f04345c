// The layer of the module that signs in through a browser: the function `signin` and its state.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "engine/oauth/oauth.h"
#include "foundation/connstring/connection_string_builder.h"
#include "module/adonet_layer.h"
#include "runtime/event.h"
#include "runtime/variant.h"

namespace tazmir {

// Runs one sign-in at a time, and keeps the interpreter lock while it waits for its report, which
// arrives on a thread of the listener. That thread touches no Python object.
class TPythonOAuthModule : public TPythonAdoNetModule {
 public:
  TPythonOAuthModule() = default;
  ~TPythonOAuthModule() override;

  // signin(text="", **keywords): a dict of the credentials that `connect` takes.
  [[nodiscard]] PyRef SignIn(PyObject* args, PyObject* keywords);

 protected:
  // The keys of `signin`, bound to GetProp and SetProp. Here only "Timeout".
  [[nodiscard]] virtual std::unique_ptr<TConnectionStringBuilder> CreateSignInBuilder();

  // A sign-in builder that also takes over the proxy keys and the `extra_ids` of the connection
  // builder that `connection_builder` makes.
  [[nodiscard]] std::unique_ptr<TConnectionStringBuilder> CreateSignInBuilderWithKeys(
      TConnectionStringBuilderClass connection_builder, std::span<const int> extra_ids);

  // By property id; one that no layer knows raises "Authorization parameter is unknown".
  [[nodiscard]] virtual Variant GetProp(int id) const;
  virtual void SetProp(int id, const Variant& value);

  // Applies the text, and then starts the sign-in.
  virtual void StartSignIn(std::string_view text) { ApplySignInParams(text); }
  void ApplySignInParams(std::string_view text);

  [[nodiscard]] virtual std::unique_ptr<TAdoNetOAuth> CreateOAuth(
      std::string user_agent, TAdoNetOAuthCallback callback) const = 0;

  // The sign-in in progress, between the start and the end of `signin`.
  [[nodiscard]] TAdoNetOAuth* OAuth() const { return oauth_.get(); }

 private:
  [[nodiscard]] bool BeginSignIn();
  void EndSignIn() noexcept;
  [[nodiscard]] bool WaitForSignInResult();
  void OnSignInResult(const TAdoNetOAuthResult& result);
  [[nodiscard]] TAdoNetOAuthResult TakeSignInResult();

  std::unique_ptr<TConnectionStringBuilder> sign_in_builder_;  // Made by the first sign-in.
  int32_t timeout_ = 0;                                        // In milliseconds; 0 for no limit.

  std::mutex sign_in_lock_;  // For `oauth_`.
  std::unique_ptr<TAdoNetOAuth> oauth_;

  TEvent sign_in_event_;
  std::mutex result_mutex_;  // For the report, which the listener's thread writes.
  TAdoNetOAuthResult sign_in_result_;
};

// Adds `signin` to the module's functions.
class TPythonOAuthModuleType : public TPythonModuleType {
 protected:
  explicit TPythonOAuthModuleType(const TClasses& classes);
};

}  // namespace tazmir
