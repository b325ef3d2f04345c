#include "support/proxies.h"

#include "runtime/format.h"

namespace tazmir::test {
namespace {

std::string TinyProxyConfig(uint16_t port, const std::string& user, const std::string& password) {
  std::string config =
      Format("Listen 127.0.0.1\nPort %d\nTimeout 60\nMaxClients 64\nLogLevel Critical\n", port);
  if (!user.empty()) config += Format("BasicAuth %s %s\n", user, password);
  return config;
}

Command MicroSocksCommand(uint16_t port, const std::string& user, const std::string& password) {
  Command command = {"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port)};
  if (!user.empty()) command.insert(command.end(), {"-u", user, "-P", password});
  return command;
}

}  // namespace

TinyProxy::TinyProxy(const std::string& user, const std::string& password)
    : process_({"tinyproxy", "-d", "-c",
                folder_.Write("tinyproxy.conf", TinyProxyConfig(port_, user, password))}) {
  WaitForListener(port_);
}

MicroSocks::MicroSocks(const std::string& user, const std::string& password)
    : process_(MicroSocksCommand(port_, user, password), Process::Stderr::kDiscard) {
  WaitForListener(port_);
}

}  // namespace tazmir::test
