// Our client and server beside other people's, over loopback.
//
// Every exchange is a payload of one line, sent by the client and echoed by the server.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "security/tls/component/client.h"
#include "security/tls/component/server.h"
#include "support/pki.h"
#include "support/process.h"

namespace tazmir::test {

// 100 000 printable bytes and a line feed.
[[nodiscard]] const std::string& Payload();

// A storage with `own` under the name "own", with its private key and the issuers of its chain
// under "own1", "own2"..., and each root of `roots` as "root0", "root1"...
[[nodiscard]] std::shared_ptr<TVxStorage> StorageOf(const Identity* own,
                                                    const std::vector<Identity>& roots = {});

// The names of `own`'s chain in that storage.
[[nodiscard]] std::string ChainNames(const Identity& own);

// Our server, which echoes what each client sends until it has echoed `echo_size` bytes, and then
// ends the session. It trusts `client_roots` alone for clients' certificates. Everything is set
// before Start.
class EchoServer {
 public:
  explicit EchoServer(const Identity& identity, const std::vector<Identity>& client_roots = {},
                      size_t echo_size = Payload().size());
  ~EchoServer();

  TVxSSLServer& operator*() { return server_; }
  TVxSSLServer* operator->() { return &server_; }
  [[nodiscard]] TVxSSLServerOptions& Options() { return options_; }

  int Start();

  // The sessions that ended, and the error of each that failed ("" for none), in order. Waits a
  // while for at least `count` of them.
  [[nodiscard]] std::vector<std::string> Outcomes(size_t count = 1) const;
  [[nodiscard]] std::vector<TVxSSLSessionInfo> Sessions() const;

 private:
  TVxSSLServerOptions options_;
  const size_t echo_size_;
  mutable std::mutex mutex_;
  mutable std::condition_variable ended_;
  std::vector<std::string> outcomes_;
  std::vector<TVxSSLSessionInfo> sessions_;
  TVxSSLServer server_;  // Last: it joins the sessions, which use the members above, as it goes.
};

// Our client, trusting `roots` and checking that the server is "localhost".
class Client {
 public:
  explicit Client(int port, const std::vector<Identity>& roots, const Identity* own = nullptr);

  TVxSSLClient& operator*() { return client_; }
  TVxSSLClient* operator->() { return &client_; }

  // Connects, sends the payload and checks the echo. Gives the session.
  TVxSSLSessionInfo Echo();

 private:
  TVxSSLClient client_;
};

// The option of openssl's s_client and s_server that limits them to one version from TLS 1.0 on.
[[nodiscard]] std::string OpenSslVersion(TVxSSLProtocol protocol);

// Runs a client that sends its standard input and prints what comes back; gives what it printed.
// With `end_input` the input ends once it is sent, for clients that wait for that end even after
// the server has closed (NSS's tstclnt does, and never exits otherwise). Others may stop reading
// the server's answer at that end, and so keep it open until they exit.
std::string RunPeerClient(const Command& command, std::string_view input = Payload(),
                          bool end_input = false);

// A server that prints what arrives and sends its standard input, started on `port` and given time
// to listen.
class PeerServer {
 public:
  PeerServer(const Command& command, int port);
  Process& operator*() { return process_; }
  Process* operator->() { return &process_; }

 private:
  Process process_;
};

// Whether a program of this name can be run.
[[nodiscard]] bool Installed(const std::string& program);

}  // namespace tazmir::test
