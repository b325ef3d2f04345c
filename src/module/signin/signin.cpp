#include "module/signin/signin.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>

#include "dataaccess/provider/property_ids.h"
#include "module/info/docstrings.h"
#include "module/info/module_info.h"
#include "module/py/arguments.h"
#include "module/py/convert.h"
#include "module/py/errors.h"
#include "module/py/slots.h"
#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr int prSignInTimeout = 4;
constexpr int kProxyIds[] = {prProxyHostname, prProxyPort, prProxyUsername, prProxyPassword};
constexpr const char* kMalformedResponse = "Malformed authorization response";

// Its one key of its own is "Timeout".
class TPythonOAuthSignInStringBuilder final : public TCRConnectionStringBuilder {
 public:
  explicit TPythonOAuthSignInStringBuilder(TConnectionStringOwner owner)
      : TCRConnectionStringBuilder(std::move(owner)) {
    AddParam({.Name = "Timeout",
              .Synonyms = {"OAuth Timeout", "OAuth2 Timeout"},
              .Id = prSignInTimeout,
              .DataType = TConnectionStringParamType::kInteger,
              .DefaultValue = 60000});
  }
};

const TPythonModuleType* g_module_type = nullptr;

PyRef SignIn(PyObject* /*module*/, PyObject* args, PyObject* keywords) {
  auto* module = dynamic_cast<TPythonOAuthModule*>(&g_module_type->Module());
  if (!module) throw Exception("Internal error: the module cannot sign in");
  return module->SignIn(args, keywords);
}

// "name=value" items separated by ";", as the sign-in reports them.
PyRef ResultToDict(std::string_view text) {
  PyRef dict = PyRef::Adopt(PyDict_New());
  while (true) {
    const size_t end = text.find(';');
    const std::string_view item = text.substr(0, end);
    const size_t equals = item.find('=');
    if (equals == item.npos) RaiseError(kOperationalError, kMalformedResponse);
    const PyRef value = ToPython(item.substr(equals + 1));
    CheckStatus(PyDict_SetItem(dict.get(), ToPython(item.substr(0, equals)).get(), value.get()));
    if (end == text.npos) return dict;
    text.remove_prefix(end + 1);
  }
}

// The proxy settings in the order of their property ids.
std::optional<size_t> ProxyIndex(int id) {
  const auto* found = std::ranges::find(kProxyIds, id);
  if (found == std::end(kProxyIds)) return std::nullopt;
  return static_cast<size_t>(found - std::begin(kProxyIds));
}

std::array<std::string, 4> ProxyOf(const TAdoNetOAuth& oauth) {
  return {oauth.ProxyServer(), oauth.ProxyPort(), oauth.ProxyUser(), oauth.ProxyPassword()};
}

}  // namespace

TPythonOAuthModule::~TPythonOAuthModule() { EndSignIn(); }

PyRef TPythonOAuthModule::SignIn(PyObject* args, PyObject* keywords) {
  std::string text;
  if (args && !ItemsOf(args).empty()) {
    const auto given = ItemsOf(args);
    if (given.size() != 1 || !PyUnicode_Check(given[0])) {
      RaiseError(kProgrammingError, "Invalid parametr type");
    }
    text = PyObjectToString(given[0]);
  }
  if (keywords && keywords != Py_None) AppendText(text, KeywordsToConnectString(keywords));

  if (!BeginSignIn()) RaiseError(kOperationalError, "OAuth2 has already started");
  const ScopeExit end([this] { EndSignIn(); });
  StartSignIn(text);
  if (!WaitForSignInResult()) RaiseError(kOperationalError, "Server response timed out");

  const TAdoNetOAuthResult result = TakeSignInResult();
  if (!result.Error.empty()) RaiseError(kProgrammingError, result.Error);
  if (result.Result.empty()) RaiseError(kOperationalError, kMalformedResponse);
  return ResultToDict(result.Result);
}

std::unique_ptr<TConnectionStringBuilder> TPythonOAuthModule::CreateSignInBuilder() {
  return std::make_unique<TPythonOAuthSignInStringBuilder>(TConnectionStringOwner{
      .GetMethod = [this](int id) { return GetProp(id); },
      .SetMethod = [this](int id, const Variant& value) { SetProp(id, value); }});
}

std::unique_ptr<TConnectionStringBuilder> TPythonOAuthModule::CreateSignInBuilderWithKeys(
    TConnectionStringBuilderClass connection_builder, std::span<const int> extra_ids) {
  const std::unique_ptr<TConnectionStringBuilder> source = connection_builder(
      {.GetMethod = [](int) { return Variant(Null); }, .SetMethod = [](int, const Variant&) {}});
  std::unique_ptr<TConnectionStringBuilder> builder = TPythonOAuthModule::CreateSignInBuilder();
  const auto copy = [&](int id) {
    const TConnectionStringParam* param = source->FindParamById(id);
    if (!param)
      throw Exception(Format("Internal error: OAuth parameter with code %d not found", id));
    builder->AddParam(*param);
  };
  for (const int id : kProxyIds) copy(id);
  for (const int id : extra_ids) copy(id);
  return builder;
}

Variant TPythonOAuthModule::GetProp(int id) const {
  if (id == prSignInTimeout) return timeout_;
  const std::optional<size_t> index = ProxyIndex(id);
  if (!index) throw Exception("Authorization parameter is unknown");
  return OAuth() ? ProxyOf(*OAuth())[*index] : std::string();
}

void TPythonOAuthModule::SetProp(int id, const Variant& value) {
  if (id == prSignInTimeout) {
    timeout_ = value.To<int32_t>();
    return;
  }
  const std::optional<size_t> index = ProxyIndex(id);
  if (!index) throw Exception("Authorization parameter is unknown");
  if (TAdoNetOAuth* oauth = OAuth()) {
    auto proxy = ProxyOf(*oauth);
    proxy[*index] = value.IsEmptyOrNull() ? std::string() : value.To<std::string>();
    auto& [server, port, user, password] = proxy;
    oauth->SetProxy(std::move(server), std::move(port), std::move(user), std::move(password));
  }
}

void TPythonOAuthModule::ApplySignInParams(std::string_view text) {
  if (!sign_in_builder_) sign_in_builder_ = CreateSignInBuilder();
  sign_in_builder_->SetConnectionString(text);
}

bool TPythonOAuthModule::BeginSignIn() {
  const std::lock_guard lock(sign_in_lock_);
  if (oauth_) return false;
  // A report that came too late for the last sign-in must not answer this one.
  sign_in_event_.ResetEvent();
  (void)TakeSignInResult();
  oauth_ = CreateOAuth(kDynamicsModuleInfo.GetFullProductName(),
                       [this](const TAdoNetOAuthResult& result) { OnSignInResult(result); });
  return true;
}

void TPythonOAuthModule::EndSignIn() noexcept {
  const std::lock_guard lock(sign_in_lock_);
  oauth_.reset();  // Waits for the listener's threads.
}

bool TPythonOAuthModule::WaitForSignInResult() {
  const auto limit = static_cast<uint32_t>(timeout_);
  const std::chrono::milliseconds timeout =
      limit == 0 ? kInfinite : std::chrono::milliseconds(limit);
  if (!sign_in_event_.WaitFor(timeout)) return false;
  sign_in_event_.ResetEvent();
  return true;
}

void TPythonOAuthModule::OnSignInResult(const TAdoNetOAuthResult& result) {
  {
    const std::lock_guard lock(result_mutex_);
    sign_in_result_ = result;
  }
  sign_in_event_.SetEvent();
}

TAdoNetOAuthResult TPythonOAuthModule::TakeSignInResult() {
  const std::lock_guard lock(result_mutex_);
  return std::exchange(sign_in_result_, {});
}

TPythonOAuthModuleType::TPythonOAuthModuleType(const TClasses& classes)
    : TPythonModuleType(classes) {
  g_module_type = this;
  AddMethod(Method<SignIn>("signin", doc::kSignIn));
}

}  // namespace tazmir
