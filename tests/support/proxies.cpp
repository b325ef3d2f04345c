/*
 * Starts tinyproxy or microsocks as a child process and reports the loopback port it listens on.
 * Each proxy class gives PortListener a function from a port to a command line, and PortListener
 * picks the port, starts the program and waits for it to listen. After ten failed attempts the
 * constructor raises.
 */
#include "support/proxies.h"

#include "runtime/exception.h"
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

PortListener::PortListener(const std::function<Command(uint16_t port)>& command,
                           Process::Stderr errors) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    port_ = FreePort();
    process_ = std::make_unique<Process>(command(port_), errors);
    if (WaitForListener(port_, *process_)) return;
  }
  throw Exception(Format("%s does not stay up to listen", command(port_).front()));
}

TinyProxy::TinyProxy(const std::string& user, const std::string& password)
    : listener_([&](uint16_t port) -> Command {
        // The configuration names the port, so it is written again for each attempt. folder_ is
        // declared before listener_, so it exists when this runs and goes only after the program
        // has been killed.
        return {"tinyproxy", "-d", "-c",
                folder_.Write("tinyproxy.conf", TinyProxyConfig(port, user, password))};
      }) {}

MicroSocks::MicroSocks(const std::string& user, const std::string& password)
    : listener_([&](uint16_t port) { return MicroSocksCommand(port, user, password); },
                Process::Stderr::kDiscard) {}

}  // namespace tazmir::test
