#include "security/transport/server/server_thread.h"

#include <utility>

#include "runtime/utility.h"

namespace tazmir {

TVxTCPServerThread::TVxTCPServerThread(TVxTCPServerThreadEvents events, std::string bind_address,
                                       int port, int timeout, const TVxTCPServerOptions& options)
    : events_(std::move(events)), max_accepted_(options.MaxAcceptedConnections) {
  listener_.SetBindAddress(std::move(bind_address));
  listener_.SetBindPort(port);
  listener_.SetIPVersion(options.IPVersion);
  listener_.SetReceiveTimeout(timeout);
  events_.BeforeBind();
  listener_.Bind();
  listener_.SetSocketOption(SOL_SOCKET, SO_KEEPALIVE, options.TCPKeepAlive);
  listener_.Listen(options.ListenBacklog);
  local_port_ = listener_.GetLocalPort();
  thread_ = TThread([this] { Execute(); });
}

void TVxTCPServerThread::Stop() {
  terminated_ = true;
  if (id_ == std::this_thread::get_id()) return;
  listener_.Close();
  SignalStart();

  std::unique_lock lock(thread_mutex_);
  TThread thread = std::move(thread_);
  lock.unlock();
  thread.Join();
  finished_.WaitFor();  // Another caller may be the one that joins.
}

void TVxTCPServerThread::Execute() {
  id_ = std::this_thread::get_id();
  const ScopeExit finish([this] {
    id_ = std::thread::id();
    finished_.SetEvent();
  });
  start_.WaitFor();
  try {
    events_.BeforeListenerRun();
    while (!terminated_ && !NeedStopListen()) {
      if (listener_.WaitForData(kInfinite) && !terminated_) AcceptOne();
    }
  } catch (...) {
    // Stop closed the socket before the wait, or a handler failed. Either ends the listening.
  }
  listener_.Close();
  events_.AfterListenerEnd();
}

bool TVxTCPServerThread::NeedStopListen() const {
  return (max_accepted_ > 0 && accepted_ >= max_accepted_) || events_.NeedStopListen();
}

void TVxTCPServerThread::AcceptOne() {
  std::unique_ptr<TCRVioTcp> vio;
  bool handed_over = false;
  try {
    TAcceptedSocket accepted = listener_.Accept();
    ++accepted_;
    vio = listener_.CreateAcceptedVio(std::move(accepted));
    handed_over = true;
    events_.Accept(std::move(vio));
  } catch (const std::exception& error) {
    // That Stop took the socket away is no error.
    if (handed_over || !terminated_) events_.Error(error);
  }
}

}  // namespace tazmir
