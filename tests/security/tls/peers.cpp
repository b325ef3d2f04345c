/*
 * Sets up both ends of the exchanges: our client and server, built from test identities, and other
 * programs run as child processes. StorageOf files certificates under fixed names, and ChainNames
 * and the two constructors select them by those names, so all of these have to change together.
 * EchoServer's callbacks record how each session went under one mutex, and Outcomes waits for
 * them. Payload is the common data that both sides compare.
 */
#include "security/tls/peers.h"

#include <unistd.h>

#include <thread>

#include "runtime/format.h"
#include "security/keys/key.h"
#include "support/files.h"

namespace tazmir::test {
namespace {

TVxCertificatePtr Load(const std::string& path, const std::string& name) {
  auto certificate = std::make_shared<TVxCertificate>();
  certificate->Load(ToBytes(ReadFile(path)));
  certificate->SetItemName(name);
  return certificate;
}

// The certificates of a PEM file, in order.
TVxCertificateArray LoadAll(const std::string& path) {
  return TVxCertificate::FromBundle(ToBytes(ReadFile(path)));
}

}  // namespace

const std::string& Payload() {
  static const std::string payload = [] {
    std::string text(100'000, ' ');
    // The values run from '!' to 'z', so no line feed occurs before the last byte. As 7 and 90
    // share no factor, the pattern repeats only every 90 bytes, and most lost or shifted pieces
    // show up.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('!' + i * 7 % 90);
    return text + '\n';
  }();
  return payload;
}

std::shared_ptr<TVxStorage> StorageOf(const Identity* own, const std::vector<Identity>& roots) {
  auto storage = std::make_shared<TVxMemoryStorage>();
  if (own) {
    TVxCertificateArray chain = LoadAll(own->chain.empty() ? own->certificate : own->chain);
    TVxKey key;
    key.Load(ToBytes(ReadFile(own->key)));
    // The key goes to the first certificate, so a chain file must begin with the leaf.
    chain.front()->GetKey().Assign(key);
    for (size_t i = 0; i < chain.size(); ++i) {
      chain[i]->SetItemName(i == 0 ? "own" : Format("own%d", i));
      storage->Certificates().Add(chain[i]);
    }
  }
  for (size_t i = 0; i < roots.size(); ++i)
    storage->Certificates().Add(Load(roots[i].certificate, Format("root%d", i)));
  return storage;
}

// Must pick the same file as StorageOf for the count to match. A leaf with two issuers gives
// "own;own1;own2".
std::string ChainNames(const Identity& own) {
  const size_t count = LoadAll(own.chain.empty() ? own.certificate : own.chain).size();
  std::string names = "own";
  for (size_t i = 1; i < count; ++i) names += Format(";own%d", i);
  return names;
}

EchoServer::EchoServer(const Identity& identity, const std::vector<Identity>& client_roots,
                       size_t echo_size)
    : echo_size_(echo_size) {
  server_.SetBindAddress("127.0.0.1");
  server_.SetStorage(StorageOf(&identity, client_roots));
  if (!client_roots.empty()) server_.SetCACertName("root0");
  server_.SetCertNameChain(ChainNames(identity));
  options_.DisableCRLValidation = true;
  server_.AfterSessionConnect = [this](TVxSSLServer&, TVxSSLServerConnection& connection) {
    TBytes buffer(65536);
    // Stops at the agreed size, or earlier when a read gives nothing. The Disconnect that follows
    // is what lets a client with open input finish.
    for (size_t echoed = 0; echoed < echo_size_;) {
      const size_t count = connection.ReadNoWait(buffer);
      if (count == 0) break;
      connection.WriteBuffer(ByteView(buffer).first(count));
      echoed += count;
    }
    {
      // The session is stored before its outcome, so whoever has seen the outcome finds the
      // session too. The lock is not held during Disconnect.
      const std::lock_guard lock(mutex_);
      if (auto session = connection.GetSessionInfo()) sessions_.push_back(*session);
    }
    connection.Disconnect();
    const std::lock_guard lock(mutex_);
    outcomes_.push_back("");
    ended_.notify_all();
  };
  // A failure adds an outcome but no session, so the two lists need not line up by index.
  server_.OnSessionError = [this](TVxSSLServer&, TVxSSLServerConnection&,
                                  const std::exception& error) {
    const std::lock_guard lock(mutex_);
    outcomes_.push_back(error.what());
    ended_.notify_all();
  };
}

EchoServer::~EchoServer() { server_.SetActive(false); }

int EchoServer::Start() {
  server_.SetSSLOptions(options_);
  server_.SetActive(true);
  return server_.LocalPort();
}

std::vector<std::string> EchoServer::Outcomes(size_t count) const {
  std::unique_lock lock(mutex_);
  // After 20 s the list is returned as it stands, so a missing session fails the caller's
  // comparison instead of hanging the test.
  ended_.wait_for(lock, std::chrono::seconds(20), [&] { return outcomes_.size() >= count; });
  return outcomes_;
}

std::vector<TVxSSLSessionInfo> EchoServer::Sessions() const {
  const std::lock_guard lock(mutex_);
  return sessions_;
}

Client::Client(int port, const std::vector<Identity>& roots, const Identity* own) {
  client_.SetStorage(StorageOf(own, roots));
  if (!roots.empty()) client_.SetCACertName("root0");
  if (own) client_.SetCertName("own");
  client_.SetHostName("localhost");
  client_.SetBindAddress("127.0.0.1");
  client_.SetPort(port);
  client_.SetTimeout(20);
  client_.SecurityOptions().DisableCRLValidation = true;
}

TVxSSLSessionInfo Client::Echo() {
  // The caller may have connected already.
  if (!client_.GetConnected()) client_.Connect();
  client_.SetIsSecure(true);
  const std::string& payload = Payload();
  client_.WriteBuffer(AsBytes(payload));
  std::string echo(payload.size(), '\0');
  echo.resize(client_.ReadBuffer(ByteSpan(reinterpret_cast<uint8_t*>(echo.data()), echo.size())));
  if (echo != payload) throw std::runtime_error(Format("the echo has %d bytes", echo.size()));
  TVxSSLSessionInfo session = *client_.GetSessionInfo();
  client_.Disconnect();
  return session;
}

std::string OpenSslVersion(TVxSSLProtocol protocol) {
  switch (protocol) {
    case TVxSSLProtocol::spTls1:
      return "-tls1";
    case TVxSSLProtocol::spTls11:
      return "-tls1_1";
    case TVxSSLProtocol::spTls12:
      return "-tls1_2";
    default:
      return "-tls1_3";
  }
}

std::string RunPeerClient(const Command& command, std::string_view input, bool end_input) {
  Process peer(command);
  // Writing needs its own thread. The payload is larger than a usual pipe buffer, so if the peer
  // blocked on its output while we were still writing its input, neither would move.
  std::thread writer([&] {
    peer.Write(input);
    if (end_input) peer.CloseInput();
  });
  std::string output = peer.ReadToEnd();
  writer.join();
  peer.Wait();
  return output;
}

PeerServer::PeerServer(const Command& command, int port) : process_(command) {
  if (!WaitForListener(port, process_)) throw std::runtime_error(command.front() + " ended");
}

bool Installed(const std::string& program) {
  // An unset PATH is treated as an empty one.
  for (const std::string& folder : Split(std::getenv("PATH") ? std::getenv("PATH") : "", ':'))
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace tazmir::test
