// The local end of a sign-in: the listener to which the browser comes back with its answer.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"

namespace tazmir {

class TCRVio;
class TVxStorage;
class TVxTCPServer;
class TVxSSLServerConnection;

// What the listener does with the one request that carries the answer of the identity provider.
struct TRedirectHandler {
  // Whether the query answers this sign-in. A request whose query does not gets the waiting page,
  // and the handler stays for the next one. Called under the listener's lock.
  std::function<bool(std::string_view query)> Accepts;

  // Runs on the connection's thread, outside the lock. It returns where to send the browser at
  // once, or nothing for the landing page. What it raises ends the connection without a page.
  std::function<std::string(std::string_view query, bool prefix_errors)> Handle;
};

// PEM files to answer TLS with. Without both, the listener makes a key and a self-signed
// certificate for localhost, once for the process, when the first browser comes over TLS.
struct TListenerIdentity {
  std::string KeyFile;
  std::string CertificateFile;
};

// How the listener reads and answers one connection: plainly, or over TLS.
class TOAuthHttpReader {
 public:
  explicit TOAuthHttpReader(TCRVio& vio) : vio_(vio) {}
  TOAuthHttpReader(const TOAuthHttpReader&) = delete;
  TOAuthHttpReader& operator=(const TOAuthHttpReader&) = delete;
  virtual ~TOAuthHttpReader() = default;

  // What has arrived, at least a byte; 0 at the end. A failure raises.
  virtual size_t Read(ByteSpan buffer);
  virtual void Write(ByteView data);

 protected:
  TCRVio& vio_;
};

// TLS on a connection whose first bytes have been read already. The handshake runs on the first
// Read or Write.
class TOAuthHttpsReader final : public TOAuthHttpReader {
 public:
  TOAuthHttpsReader(TCRVio& vio, TBytes pending_bytes, std::shared_ptr<TVxStorage> storage);
  ~TOAuthHttpsReader() override;

  size_t Read(ByteSpan buffer) override;
  void Write(ByteView data) override;

 private:
  void MakeSecure();
  size_t OnRead(ByteSpan buffer);
  void OnWrite(ByteView data);

  TBytes pending_bytes_;
  size_t pending_start_ = 0;
  std::unique_ptr<TVxSSLServerConnection> secure_connection_;
};

// The request head, read until its blank line. Empty when the connection ends or fails first, or
// the head grows beyond kMaxRequestHeadSize; also when the first bytes are no "GET ", at which
// point it stops.
[[nodiscard]] TBytes ReadRequest(TOAuthHttpReader& reader);

// Listens on one port of both loopback addresses, 127.0.0.1 and [::1], and serves each browser
// connection on a thread of its own, which it owns and joins. Thread-safe.
//
// The redirect address names localhost, which a browser resolves for itself and may reach on
// either address first. So a port counts as free only where this listener holds it on both, and
// no other program can take a browser's visit on the one left over. A machine without IPv6
// loopback is served on 127.0.0.1 alone.
class TOAuthThread {
 public:
  // Listens on the first port of the list that is free, or with an empty list on one that the
  // system chooses. When none is free, raises the last port's SocketException.
  TOAuthThread(std::string landing_url, std::span<const int> ports, bool prefix_errors,
               TListenerIdentity identity = {});
  TOAuthThread(const TOAuthThread&) = delete;
  TOAuthThread& operator=(const TOAuthThread&) = delete;
  ~TOAuthThread();

  [[nodiscard]] int BoundPort() const { return bound_port_; }

  // The handler for the first request that it accepts. It is called once at most.
  void SetSyncCallback(TRedirectHandler handler);

  // Drops the handler, lets the browser that it answered have its page, closes the listening
  // sockets and every connection, and waits for their threads. A handler that is running must be
  // ended by its owner first.
  void Stop();

 private:
  void Serve(TCRVio& vio);
  void HandleRequest(TOAuthHttpReader& reader, ByteView data);
  std::optional<TRedirectHandler> TakeHandler(std::string_view query);
  void EndAnswer();
  std::shared_ptr<TVxStorage> Storage() const;
  std::vector<std::unique_ptr<TVxTCPServer>> Listen(int port);

  const std::string landing_url_;
  const bool prefix_errors_;
  const TListenerIdentity identity_;
  int bound_port_ = 0;

  std::mutex mutex_;  // For the next three.
  std::condition_variable answered_;
  TRedirectHandler handler_;
  bool stopped_ = false;
  bool answering_ = false;  // The handler runs, or its page is on the way.

  std::mutex server_mutex_;
  std::vector<std::unique_ptr<TVxTCPServer>> servers_;  // Last, for their threads use the rest.
};

// Sets the handler, then has the browser open `url`. Raises when no browser can be started.
void LaunchBrowser(TOAuthThread& listener, const std::string& url, TRedirectHandler handler);

}  // namespace tazmir
