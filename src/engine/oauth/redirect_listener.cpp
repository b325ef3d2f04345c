#include "engine/oauth/redirect_listener.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "engine/oauth/redirect_request.h"
#include "runtime/file_stream.h"
#include "runtime/platform/system.h"
#include "runtime/utility.h"
#include "security/keys/localhost_certificate.h"
#include "security/keys/storage.h"
#include "security/tls/component/server_connection.h"
#include "security/transport/ip_version.h"
#include "security/transport/server/tcp_server.h"
#include "security/transport/socket_exception.h"
#include "security/transport/vio.h"

namespace tazmir {
namespace {

struct TLoopback {
  const char* Address;
  TIPVersion Version;
  bool Required;  // Otherwise a machine may lack it.
};

constexpr std::array kLoopbacks = {TLoopback{"127.0.0.1", TIPVersion::ivIPv4, true},
                                   TLoopback{"::1", TIPVersion::ivIPv6, false}};

// With an empty port list: the system's choice of a port for 127.0.0.1 may be taken on [::1].
constexpr size_t kAnyPortTries = 8;

constexpr const char* kIdentityName = "HTTPS";
constexpr size_t kReadStep = 32768;
constexpr size_t kLeastRoom = 1024;
constexpr uint8_t kTlsHandshakeRecord = 0x16;
constexpr std::chrono::seconds kPageTime(5);  // For the last page, once the sign-in has ended.

TBytes ReadFile(const std::string& path) {
  TFileStream file(path, TFileMode::fmOpenRead);
  return file.ReadToEnd();
}

TVxCertificatePtr LoadIdentity(const TListenerIdentity& identity) {
  if (identity.KeyFile.empty() || identity.CertificateFile.empty()) return LocalhostCertificate();
  auto certificate = std::make_shared<TVxCertificate>();
  certificate->Load(ReadFile(identity.CertificateFile));
  TVxKey key;
  key.Load(ReadFile(identity.KeyFile));
  certificate->GetKey().Assign(key);
  return certificate;
}

// Whether a failed bind says that the machine lacks the address, or IPv6 altogether, rather than
// that another socket has the port.
bool IsAbsentAddress(const SocketException& failure) {
  return failure.ErrorCode() == EADDRNOTAVAIL || failure.ErrorCode() == EAFNOSUPPORT;
}

}  // namespace

size_t TOAuthHttpReader::Read(ByteSpan buffer) {
  TVioResult result = vio_.ReadOnce(buffer);
  if (result.Error) throw *std::move(result.Error);
  return result.Count;
}

void TOAuthHttpReader::Write(ByteView data) {
  TVioResult result = vio_.WriteAll(data);
  if (result.Error) throw *std::move(result.Error);
}

TOAuthHttpsReader::TOAuthHttpsReader(TCRVio& vio, TBytes pending_bytes,
                                     std::shared_ptr<TVxStorage> storage)
    : TOAuthHttpReader(vio),
      pending_bytes_(std::move(pending_bytes)),
      secure_connection_(std::make_unique<TVxSSLServerConnection>()) {
  TVxSSLServerConnection& connection = *secure_connection_;
  connection.OnReceiveDataFromSource = [this](ByteSpan buffer) { return OnRead(buffer); };
  connection.OnSendDataToTarget = [this](ByteView data) { OnWrite(data); };
  connection.SetEventsCallMode(TVxEventCallMode::ecDirectly);
  connection.SetStorage(std::move(storage));
  connection.SetCertNameChain(kIdentityName);
}

TOAuthHttpsReader::~TOAuthHttpsReader() {
  try {
    secure_connection_->Disconnect();
  } catch (...) {
    // The browser has gone already.
  }
  vio_.Close();
  secure_connection_.reset();
}

void TOAuthHttpsReader::MakeSecure() {
  if (!secure_connection_->GetConnected()) secure_connection_->Connect();
  if (!secure_connection_->IsSecure()) secure_connection_->SetIsSecure(true);
}

size_t TOAuthHttpsReader::Read(ByteSpan buffer) {
  MakeSecure();
  return secure_connection_->ReadNoWait(buffer);
}

void TOAuthHttpsReader::Write(ByteView data) {
  MakeSecure();
  secure_connection_->WriteBuffer(data);
}

size_t TOAuthHttpsReader::OnRead(ByteSpan buffer) {
  if (pending_start_ < pending_bytes_.size()) {
    const size_t count = std::min(buffer.size(), pending_bytes_.size() - pending_start_);
    std::copy_n(pending_bytes_.begin() + static_cast<ptrdiff_t>(pending_start_), count,
                buffer.begin());
    pending_start_ += count;
    return count;
  }
  return TOAuthHttpReader::Read(buffer);
}

void TOAuthHttpsReader::OnWrite(ByteView data) { TOAuthHttpReader::Write(data); }

TBytes ReadRequest(TOAuthHttpReader& reader) {
  TBytes buffer(kReadStep);
  size_t count = 0;
  try {
    while (true) {
      if (buffer.size() - count < kLeastRoom) buffer.resize(buffer.size() + kReadStep);
      const size_t read = reader.Read(ByteSpan(buffer).subspan(count));
      if (read == 0) return {};
      // The end may have begun among the last bytes that were there before.
      const size_t searched = count < 3 ? 0 : count - 3;
      count += read;
      if (count > kMaxRequestHeadSize) return {};
      const ByteView data = ByteView(buffer).first(count);
      if (count >= 4 && !IsGetRequestLine(data)) break;
      if (FindHeaderEnd(data.subspan(searched)) != std::string_view::npos) break;
    }
  } catch (...) {
    return {};
  }
  buffer.resize(count);
  return buffer;
}

TOAuthThread::TOAuthThread(std::string landing_url, std::span<const int> ports, bool prefix_errors,
                           TListenerIdentity identity)
    : landing_url_(std::move(landing_url)),
      prefix_errors_(prefix_errors),
      identity_(std::move(identity)) {
  const std::vector<int> any_port(kAnyPortTries, 0);
  std::optional<SocketException> last_failure;
  for (const int port : ports.empty() ? std::span<const int>(any_port) : ports) {
    try {
      servers_ = Listen(port);
      bound_port_ = servers_.front()->LocalPort();
      return;
    } catch (const SocketException& failure) {
      last_failure = failure;
    }
  }
  throw SocketException(*last_failure);
}

std::vector<std::unique_ptr<TVxTCPServer>> TOAuthThread::Listen(int port) {
  // Raising closes what listens already. A bind or a listen that fails takes the port from us:
  // until a socket listens, another can be bound to the same port.
  std::vector<std::unique_ptr<TVxTCPServer>> servers;
  for (const TLoopback& loopback : kLoopbacks) {
    auto server = std::make_unique<TVxTCPServer>();
    server->SetBindAddress(loopback.Address);
    server->SetPort(port);
    server->SetOptions({.IPVersion = loopback.Version, .ListenBacklog = 1});
    server->OnProcessConnection = [this](TVxCustomTCPServer&, const IVxTCPConnection& connection) {
      Serve(connection->GetVio());
    };
    try {
      server->Open();
    } catch (const SocketException& failure) {
      if (loopback.Required || !IsAbsentAddress(failure)) throw;
      continue;
    }
    port = server->LocalPort();  // The one that the system chose holds for the other address.
    servers.push_back(std::move(server));
  }
  return servers;
}

TOAuthThread::~TOAuthThread() { Stop(); }

void TOAuthThread::SetSyncCallback(TRedirectHandler handler) {
  const std::lock_guard lock(mutex_);
  if (!stopped_) handler_ = std::move(handler);
}

void TOAuthThread::Stop() {
  std::unique_lock lock(mutex_);
  stopped_ = true;
  const TRedirectHandler dropped = std::exchange(handler_, {});
  answered_.wait_for(lock, kPageTime, [this] { return !answering_; });
  lock.unlock();

  const std::lock_guard server_lock(server_mutex_);
  servers_.clear();  // Ends the listeners and every connection, and joins their threads.
}

void TOAuthThread::Serve(TCRVio& vio) {
  TOAuthHttpReader plain(vio);
  TBytes data = ReadRequest(plain);
  if (data.empty()) return;
  if (data.front() != kTlsHandshakeRecord) return HandleRequest(plain, data);

  TOAuthHttpsReader secure(vio, std::move(data), Storage());
  if (const TBytes request = ReadRequest(secure); !request.empty()) {
    HandleRequest(secure, request);
  }
}

void TOAuthThread::HandleRequest(TOAuthHttpReader& reader, ByteView data) {
  std::optional<TRedirectHandler> handler;
  const std::string query = IsGetRequestLine(data) ? ParseRequestTarget(AsText(data)) : "";
  if (!query.empty()) handler = TakeHandler(query);
  const ScopeExit answered([&] {
    if (handler) EndAnswer();
  });

  const std::string redirect_url = handler ? handler->Handle(query, prefix_errors_) : "";
  const bool immediate = !redirect_url.empty();
  try {
    reader.Write(AsBytes(ResponsePage(immediate ? redirect_url : landing_url_, immediate)));
  } catch (...) {
    // The browser has gone; the sign-in does not depend on its page.
  }
}

std::optional<TRedirectHandler> TOAuthThread::TakeHandler(std::string_view query) {
  const std::lock_guard lock(mutex_);
  if (stopped_ || !handler_.Handle || !handler_.Accepts || !handler_.Accepts(query)) return {};
  answering_ = true;
  return std::exchange(handler_, {});
}

void TOAuthThread::EndAnswer() {
  {
    const std::lock_guard lock(mutex_);
    answering_ = false;
  }
  answered_.notify_all();
}

std::shared_ptr<TVxStorage> TOAuthThread::Storage() const {
  TVxCertificatePtr certificate = LoadIdentity(identity_);
  certificate->SetItemName(kIdentityName);
  auto storage = std::make_shared<TVxMemoryStorage>();
  storage->Certificates().Add(std::move(certificate));
  return storage;
}

void LaunchBrowser(TOAuthThread& listener, const std::string& url, TRedirectHandler handler) {
  listener.SetSyncCallback(std::move(handler));
  if (!OpenBrowser(url)) throw Exception("Cannot start a web browser to sign in");
}

}  // namespace tazmir
