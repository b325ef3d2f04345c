#include "security/transport/server/tcp_server.h"

#include <utility>

#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/base/error.h"
#include "security/transport/server/connection_set.h"
#include "security/transport/server/server_thread.h"

namespace tazmir {

TVxCustomTCPServer::TVxCustomTCPServer() : connections_(std::make_shared<TConnectionSet>()) {}

TVxCustomTCPServer::~TVxCustomTCPServer() { DeactivateAndJoin(); }

void TVxCustomTCPServer::DeactivateAndJoin() noexcept {
  TVxCustomTCPServer::Deactivate();
  connections_->JoinAll();
}

std::shared_ptr<TVxTCPServerThread> TVxCustomTCPServer::Listener() const {
  const std::lock_guard lock(listener_mutex_);
  return listener_;
}

bool TVxCustomTCPServer::GetActive() const {
  const auto listener = Listener();
  return listener && !listener->Finished();
}

int TVxCustomTCPServer::LocalPort() const { return GetActive() ? Listener()->LocalPort() : 0; }

void TVxCustomTCPServer::SetActive(bool active) {
  if (active == GetActive()) return;
  if (active) {
    Notify(BeforeActivate);
    Activate();
    Notify(AfterActivate);
  } else {
    Notify(BeforeDeactivate);
    Deactivate();
  }
}

void TVxCustomTCPServer::Activate() {
  TVxTCPServerThreadEvents events{
      .BeforeBind = [this] { Notify(BeforeBind); },
      .BeforeListenerRun = [this] { Notify(BeforeListenerRun); },
      .AfterListenerEnd = [this] { DoAfterListenerEnd(); },
      .Accept = [this](std::unique_ptr<TCRVioTcp> vio) { AcceptConnection(std::move(vio)); },
      .NeedStopListen = [this] { return DoCheckIfStopListen(); },
      .Error = [this](const std::exception& error) { DoError(error); },
  };
  const auto listener = std::make_shared<TVxTCPServerThread>(std::move(events), bind_address_,
                                                             port_, timeout_, options_);
  std::unique_lock lock(listener_mutex_);
  const auto ended = std::exchange(listener_, listener);
  lock.unlock();
  listener->SignalStart();
}

void TVxCustomTCPServer::Deactivate() {
  if (const auto listener = Listener()) listener->Stop();
}

void TVxCustomTCPServer::CheckInactive() const {
  if (GetActive()) throw EVxError(TVxErrorCode::seServerOpened);
}

void TVxCustomTCPServer::SetBindAddress(std::string_view address) {
  Change(bind_address_, std::string(Trim(address)));
}

void TVxCustomTCPServer::Assign(const TVxCustomTCPServer& source) {
  CheckInactive();
  bind_address_ = source.bind_address_;
  port_ = source.port_;
  timeout_ = source.timeout_;
  options_ = source.options_;
}

size_t TVxCustomTCPServer::GetConnectionCount() const { return connections_->Count(); }

IVxTCPConnection TVxCustomTCPServer::GetConnection(size_t index) const {
  const std::vector<IVxTCPConnection> all = connections_->All();
  CheckListIndex(index, all.size());
  return all[index];
}

bool TVxCustomTCPServer::IsAtLimit() const {
  const auto reached = [](size_t count, int limit) {
    return limit > 0 && std::cmp_greater_equal(count, limit);
  };
  return reached(connections_->ProcessedCount(), options_.MaxStartups) ||
         reached(connections_->Count(), options_.MaxOpenedConnections);
}

void TVxCustomTCPServer::AcceptConnection(std::unique_ptr<TCRVio> vio) {
  bool reject = IsAtLimit();
  if (reject && !OnAcceptConnection) return;

  const auto connection = std::make_shared<TVxTCPConnection>(std::move(vio));
  connections_->Keep(connection);
  const ScopeExit drop_if_rejected([&] {
    if (reject) connections_->Drop(*connection);
  });
  if (OnAcceptConnection) OnAcceptConnection(*this, connection, reject);
  if (!reject && HasProcessConnectionHandler()) {
    connections_->Process(connection, [this, connection] { DoProcessConnection(connection); });
  }
}

bool TVxCustomTCPServer::HasProcessConnectionHandler() const {
  return OnProcessConnection != nullptr;
}

void TVxCustomTCPServer::DoProcessConnection(const IVxTCPConnection& connection) {
  if (OnProcessConnection) OnProcessConnection(*this, connection);
}

bool TVxCustomTCPServer::DoCheckIfStopListen() {
  bool need_stop = false;
  if (OnCheckIfStopListen) OnCheckIfStopListen(*this, need_stop);
  return need_stop;
}

void TVxCustomTCPServer::DoError(const std::exception& error) {
  if (OnError) OnError(*this, error);
}

void TVxCustomTCPServer::DoAfterListenerEnd() {
  connections_->CloseAll();
  Notify(AfterListenerEnd);
  Notify(AfterDeactivate);
}

void TVxCustomTCPServer::Notify(const TNotifyEvent& event) {
  if (event) event(*this);
}

}  // namespace tazmir
