#include "dataaccess/provider/connection.h"

#include "dataaccess/provider/command.h"
#include "dataaccess/provider/option_properties.h"
#include "dataaccess/record/data.h"
#include "datatypemap/map_rules.h"
#include "runtime/utility.h"
#include "security/transport/io_handler.h"

namespace tazmir {
namespace {

// Whether `action` returned.
template <class Action>
bool Attempt(const Action& action) noexcept {
  try {
    action();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

TCRConnection::TCRConnection(const TCRProvider& provider)
    : provider_(provider),
      internal_transaction_(provider.TransactionClass()),
      map_rules_(provider.MapRulesClass()) {
  internal_transaction_->AddConnection(*this);
}

TCRConnection::~TCRConnection() {
  if (IOHandler) IOHandler->UnregisterClient(this);
}

bool TCRConnection::ReturnToPool(std::unique_ptr<TCRConnection> connection) {
  TAZMIR_CHECK(connection->Pool);
  connection->OnConnectionLost = nullptr;
  connection->OwnerName.clear();
  if (const auto pool = connection->Pool->lock())
    return pool->ReleaseConnection(std::move(connection));
  connection->DisconnectQuietly();
  return false;
}

void TCRConnection::Connect(std::string_view) {
  connect_time_ = SteadyNow();
  is_valid_ = true;
}

void TCRConnection::DisconnectQuietly() noexcept {
  Attempt([this] { Disconnect(); });
}

void TCRConnection::Assign(const TCRConnection& source) {
  Server = source.Server;
  Username = source.Username;
  Password = source.Password;
  DecimalsAsBCD = source.DecimalsAsBCD;
  DecimalsAsFmtBCD = source.DecimalsAsFmtBCD;
  TimeKind = source.TimeKind;
  reserved47_ = source.reserved47_;
  OnConnectionLost = source.OnConnectionLost;
  IOHandler = source.IOHandler;
  HttpOptions = source.HttpOptions;
  ProxyOptions = source.ProxyOptions;
  SshOptions = source.SshOptions;
  SslOptions = source.SslOptions;
}

TPropertyTable<TCRConnection> TCRConnection::Properties() {
  using P = TProperty<TCRConnection>;
  static constexpr P kTable[] = {
      P::Stored<&TCRConnection::Username>(prUsername),
      P::Stored<&TCRConnection::Password>(prPassword),
      P::Stored<&TCRConnection::Server>(prServer),
      P::Stored<&TCRConnection::AutoCommit>(prAutoCommit),
      P::Stored<&TCRConnection::IsolationLevel>(prIsolationLevel),
      P::Stored<&TCRConnection::TimeKind>(prTimeKind),
      P::Stored<&TCRConnection::reserved47_>(prReserved47),
      P::SetOnly<&TCRConnection::ConvertEOL>(prConvertEOL),
      P::SetOnly<&TCRConnection::DecimalsAsBCD>(prDecimalsAsBCD),
      P::SetOnly<&TCRConnection::DecimalsAsFmtBCD>(prDecimalsAsFmtBCD),
      P::SetOnly<&TCRConnection::DefaultSortType>(prDefaultSortType),
      P::SetOnly<&TCRConnection::reserved19_>(prReserved19),
      P::Ignored(prConnectionTimeout),
      P::Ignored(prDatabase),
      P::Ignored(prPort),
      P::Constant<int8_t{0}>(prConnectionTimeout),
      P::Constant<int8_t{0}>(prConnectionIntAttribute),
      P::Constant<int8_t{0}>(prReserved35),
  };
  return kTable;
}

void TCRConnection::SetProp(int id, const Variant& value) {
  const bool accepted = TrySetProp(Properties(), *this, id, value) ||
                        TrySetProp(HttpProperties(), HttpOptions, id, value) ||
                        TrySetProp(ProxyProperties(), ProxyOptions, id, value) ||
                        TrySetProp(SSLProperties(), SslOptions, id, value) ||
                        TrySetProp(SSHProperties(), SshOptions, id, value);
  if (!accepted) RaiseInvalidProp("TCRConnection.SetProp", id);
}

Variant TCRConnection::GetProp(int id) const {
  if (auto value = TryGetProp(Properties(), *this, id)) return *value;
  if (auto value = TryGetProp(HttpProperties(), HttpOptions, id)) return *value;
  if (auto value = TryGetProp(ProxyProperties(), ProxyOptions, id)) return *value;
  if (auto value = TryGetProp(SSLProperties(), SslOptions, id)) return *value;
  if (auto value = TryGetProp(SSHProperties(), SshOptions, id)) return *value;
  RaiseInvalidProp("TCRConnection.GetProp", id);
}

std::unique_ptr<TCRCommand> TCRConnection::GetInternalCommand() {
  if (const std::lock_guard lock(cache_mutex_); internal_command_)
    return std::move(internal_command_);
  auto command = provider_.CommandClass();
  command->SetConnection(this);
  return command;
}

void TCRConnection::ReleaseInternalCommand(std::unique_ptr<TCRCommand> command) {
  const std::lock_guard lock(cache_mutex_);
  if (!internal_command_) internal_command_ = std::move(command);
}

void TCRConnection::ExecSQL(std::string_view sql) {
  auto command = GetInternalCommand();
  const ScopeExit release([&] { ReleaseInternalCommand(std::move(command)); });
  command->SetSQL(sql);
  command->Execute();
}

std::unique_ptr<TData> TCRConnection::TakeCachedRecordSet() {
  const std::lock_guard lock(cache_mutex_);
  return std::move(internal_record_set_);
}

void TCRConnection::CacheRecordSet(std::unique_ptr<TData> record_set) {
  const std::lock_guard lock(cache_mutex_);
  if (!internal_record_set_) internal_record_set_ = std::move(record_set);
}

void TCRConnection::DoConnectionLost(const Exception& error, int cause) {
  if (in_error_processing_ || !OnConnectionLost) return;
  in_error_processing_ = true;
  const ScopeExit done([this] { in_error_processing_ = false; });

  for (int attempt = 0;; ++attempt) {
    TConnectionLostAnswer answer{.Retry = attempt > 0};
    OnConnectionLost(error, cause, attempt, answer);
    if (!answer.Retry) {
      if (attempt > 0) ReportReconnectFailed();
      return;
    }
    if (attempt == 0) DropBrokenSession();
    if (!TryReconnect()) continue;
    if (answer.FailOver) throw EFailOver(answer.FailOverKind);
    return;
  }
}

// The server may never answer, so the disconnect gets only a second.
void TCRConnection::DropBrokenSession() {
  Attempt([this] {
    const Variant timeout = GetProp(prConnectionTimeout);
    SetProp(prConnectionTimeout, 1);
    DisconnectQuietly();
    SetProp(prConnectionTimeout, timeout);
  });
}

bool TCRConnection::TryReconnect() {
  return Attempt([this] {
    Connect();
    if (OnReconnected) OnReconnected();
  });
}

// The handler sees a connection that is open, so that it can close what depends on it.
void TCRConnection::ReportReconnectFailed() {
  if (!OnReconnectFailed) return;
  connected_ = true;
  Attempt(OnReconnectFailed);
  connected_ = false;
}

}  // namespace tazmir
