// Our side of bench/tls.py: our client against our server over loopback, with TLS 1.3, X25519 and
// the certificate and key given.
//
//   bench_tls bulk SECONDS CERTIFICATE KEY ROOT        bytes a second, one way, with AES-128-GCM
//   bench_tls handshakes SECONDS CERTIFICATE KEY ROOT  full handshakes a second, a new connection
//   each
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "security/tls/component/client.h"
#include "security/tls/component/server.h"

namespace tazmir {
namespace {

using Clock = std::chrono::steady_clock;

// The size of one write in Bulk and of the server's read buffer. At 1048576 bytes, a chunk fills
// at least 64 TLS records.
constexpr size_t kChunk = 1 << 20;

// A file that cannot be opened gives no bytes rather than an error here.
TBytes ReadAll(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  return TBytes(text.begin(), text.end());
}

std::shared_ptr<TVxStorage> ServerStorage(const char* certificate_path, const char* key_path) {
  auto certificate = std::make_shared<TVxCertificate>();
  certificate->Load(ReadAll(certificate_path));
  TVxKey key;
  key.Load(ReadAll(key_path));
  // The certificate and its key come from separate files, so the key is attached before the
  // certificate goes into the storage.
  certificate->GetKey().Assign(key);
  // Server selects the certificate by this name in SetCertNameChain, so the two must agree.
  certificate->SetItemName("server");
  auto storage = std::make_shared<TVxMemoryStorage>();
  storage->Certificates().Add(std::move(certificate));
  return storage;
}

// Takes what each client sends up to a zero byte, and answers with one byte.
class Server {
 public:
  Server(const char* certificate, const char* key) {
    server_.SetBindAddress("127.0.0.1");
    server_.SetStorage(ServerStorage(certificate, key));
    server_.SetCertNameChain("server");
    TVxSSLServerOptions options;
    // One protocol, one suite and one group leave nothing to negotiate, so every connection does
    // the same cryptographic work.
    options.Protocols = {TVxSSLProtocol::spTls13};
    options.CipherSuites = {TVxSSLCipherAlgorithm::caAES_128_GCM_SHA256};
    options.SupportedKExNamedGroups = TVxKExNamedGroupTypes{TVxKExNamedGroupType::kex_x25519};
    // Without tickets a client has no session to resume, so each handshake is a full one.
    options.NewSessionTicketDistributedCount = 0;
    server_.SetSSLOptions(options);
    server_.AfterSessionConnect = [](TVxSSLServer&, TVxSSLServerConnection& connection) {
      TBytes buffer(kChunk);
      size_t count = 0;
      // Only the last byte of each read is tested, so a client must send nothing after its zero
      // until it is answered, and its other data must not hold zeros. A read of 0 bytes ends the
      // loop as well.
      while ((count = connection.ReadNoWait(buffer)) != 0 && buffer[count - 1] != 0) {
      }
      // The value of the answer does not matter, as clients only check that one byte came.
      connection.WriteBuffer(ByteView(buffer).first(1));
    };
    server_.OnSessionError = [](TVxSSLServer&, TVxSSLServerConnection&, const std::exception& e) {
      std::fprintf(stderr, "server: %s\n", e.what());
    };
    // Activation comes last, so that no connection is accepted before the settings and handlers
    // are in place.
    server_.SetActive(true);
  }

  // No port is set above, so clients have to ask for the one in use.
  [[nodiscard]] int Port() const { return server_.LocalPort(); }

 private:
  TVxSSLServer server_;
};

class Client {
 public:
  Client(int port, const char* certificate) {
    auto trusted = std::make_shared<TVxCertificate>();
    trusted->Load(ReadAll(certificate));
    trusted->SetItemName("root");
    auto storage = std::make_shared<TVxMemoryStorage>();
    storage->Certificates().Add(std::move(trusted));
    client_.SetStorage(storage);
    // This must match the item name given to the root certificate above.
    client_.SetCACertName("root");
    client_.SetHostName("localhost");
    client_.SetBindAddress("127.0.0.1");
    client_.SetPort(port);
    client_.SetProtocols({TVxSSLProtocol::spTls13});
    client_.SetCipherSuites({TVxSSLCipherAlgorithm::caAES_128_GCM_SHA256});
    client_.SetUseAsyncReceive(false);
    // Checking revocation lists would add work that is not part of the handshake.
    client_.SecurityOptions().DisableCRLValidation = true;
  }

  TVxSSLClient& operator*() { return client_; }
  TVxSSLClient* operator->() { return &client_; }

  // Connects first, and then turns TLS on over that connection. Call it before any read or write.
  void Open() {
    client_.Connect();
    client_.SetIsSecure(true);
  }

 private:
  TVxSSLClient client_;
};

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Bulk(const Server& server, const char* certificate, double seconds) {
  Client client(server.Port(), certificate);
  client.Open();
  // The filler must not be zero, because a zero at the end of a read tells the server to stop.
  TBytes chunk(kChunk, 0x5A);
  client->WriteBuffer(chunk);  // The first round trip is not counted.
  const Clock::time_point start = Clock::now();
  size_t sent = 0;
  while (Seconds(start) < seconds) sent += client->WriteBuffer(chunk);
  const uint8_t end = 0;
  sent += client->WriteBuffer(ByteView(&end, 1));
  uint8_t answer = 0;
  // The server answers only after reading the zero, which follows all the chunks. Waiting for it
  // keeps bytes that are still in socket buffers from being counted as delivered.
  if (client->ReadBuffer(ByteSpan(&answer, 1)) != 1) throw std::runtime_error("no answer");
  return sent / Seconds(start);
}

double Handshakes(const Server& server, const char* certificate, double seconds) {
  const Clock::time_point start = Clock::now();
  size_t count = 0;
  // At least one handshake is made, even if no time is allowed.
  while (Seconds(start) < seconds || count == 0) {
    // A new client has no state from the last one. Reading the root certificate from its file
    // falls within the measured time.
    Client client(server.Port(), certificate);
    client.Open();
    uint8_t end = 0;
    client->WriteBuffer(ByteView(&end, 1));
    // The answer shows that the server completed its side too, so only whole handshakes are
    // counted. The byte sent as the end mark is reused to hold it.
    if (client->ReadBuffer(ByteSpan(&end, 1)) != 1) throw std::runtime_error("no answer");
    client->Disconnect();
    ++count;
  }
  return count / Seconds(start);
}

}  // namespace
}  // namespace tazmir

int main(int argc, char** argv) {
  if (argc == 6) {
    const std::string_view figure = argv[1];
    const double seconds = std::stod(argv[2]);
    const tazmir::Server server(argv[3], argv[4]);
    // printf returns a negative number on failure, so the exit code is 0 when the figure was
    // printed and 1 when it was not.
    if (figure == "bulk") return std::printf("%f\n", Bulk(server, argv[5], seconds)) < 0;
    if (figure == "handshakes")
      return std::printf("%f\n", Handshakes(server, argv[5], seconds)) < 0;
  }
  std::fputs("usage: bench_tls bulk|handshakes SECONDS CERTIFICATE KEY ROOT\n", stderr);
  return 2;
}
