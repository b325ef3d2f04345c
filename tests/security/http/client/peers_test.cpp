// The client against real servers and a real proxy on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "runtime/stream.h"
#include "security/base/environment.h"
#include "security/http/client/web_request.h"
#include "security/http/connection/pool_manager.h"
#include "security/http/http_services.h"
#include "security/keys/certificate.h"
#include "security/keys/storage.h"
#include "support/files.h"
#include "support/pki.h"
#include "support/proxies.h"
#include "support/raises.h"
#include "support/tcp_peer.h"

namespace tazmir {
namespace {

using test::Command;
using test::PortListener;
using test::TempDir;
using testing::HasSubstr;
using testing::Not;

// A linear congruential generator with a fixed seed, so each call gives the same bytes for a size.
// The state wraps at 32 bits, and bits 16 to 23 are taken because the lowest bits of such a
// generator repeat soon. The first state is 3554416254, which gives the byte 220.
TBytes Pattern(size_t size) {
  TBytes bytes(size);
  uint32_t state = 12345;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245 + 12345;
    byte = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

// nginx with static files, WebDAV uploads, a few fixed answers, and TLS when given a certificate.
// Every answer names its connection in X-Connection.
class Nginx {
 public:
  // A null identity means plain HTTP. The configuration is written inside the callback because the
  // port is first known there. The callback refers to the constructor's own parameter, so it may
  // run only while the constructor does.
  explicit Nginx(const test::Identity* identity)
      : listener_([&](uint16_t port) -> Command {
          return {"nginx", "-e", folder_ / "error.log", "-c",
                  folder_.Write("nginx.conf", Config(port, identity))};
        }) {}

  [[nodiscard]] uint16_t Port() const { return listener_.Port(); }
  [[nodiscard]] const TempDir& Folder() const { return folder_; }

 private:
  std::string Config(uint16_t port, const test::Identity* identity) const {
    const std::string& dir = folder_.Path();
    std::string tls;
    if (identity) {
      tls = Format("ssl_certificate %s; ssl_certificate_key %s;", identity->chain, identity->key);
    }
    // The folders and the file must exist before nginx is started with this configuration.
    std::filesystem::create_directories(folder_ / "www/up");
    folder_.Write("www/small.txt", "small file\n");
    // nginx stays in the foreground as a single process and keeps its temporary files in the
    // test's folder. The body limit of 32m leaves room for the large uploads, which the default
    // would refuse. Under /chunked/ the uploaded files are served again through a filter that
    // finds nothing to replace: nginx then cannot state a length in advance and sends chunks. The
    // arguments follow the placeholders: seven folders, the port, the TLS parts, two folders, and
    // the port again.
    return Format(
        "daemon off; master_process off; worker_processes 1; pid %s/nginx.pid;\n"
        "error_log %s/error.log;\n"
        "events { worker_connections 64; }\n"
        "http {\n"
        "  access_log off; client_body_temp_path %s/body; proxy_temp_path %s/proxy;\n"
        "  fastcgi_temp_path %s/fcgi; uwsgi_temp_path %s/uwsgi; scgi_temp_path %s/scgi;\n"
        "  keepalive_requests 1000; client_max_body_size 32m;\n"
        "  server {\n"
        "    listen 127.0.0.1:%d %s; %s\n"
        "    root %s/www;\n"
        "    add_header X-Connection $connection always;\n"
        "    location /up/ { dav_methods PUT DELETE; create_full_put_path on; }\n"
        "    location /chunked/ { alias %s/www/up/; sub_filter 'no-such-text' 'x';\n"
        "                         sub_filter_types *; }\n"
        "    location = /empty { return 204; }\n"
        "    location = /moved { return 301 /small.txt; }\n"
        "    location = /elsewhere { return 302 http://localhost:%d/small.txt; }\n"
        "  }\n"
        "}\n",
        dir, dir, dir, dir, dir, dir, dir, port, identity ? "ssl" : "", tls, dir, dir, port);
  }

  // Declared before the listener because the callback writes into it. Members are destroyed in
  // reverse order, so the listener goes before the folder.
  TempDir folder_;
  PortListener listener_;
};

// The parameter says whether the server speaks TLS, and every test here runs once each way.
class NginxPeer : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The identity must be filled in before Nginx reads it through the pointer.
    if (GetParam()) identity_ = pki_.SelfSigned("localhost");
    nginx_ = std::make_unique<Nginx>(GetParam() ? &identity_ : nullptr);
  }
  // The pool outlives a single test, so its connections are dropped before the next one starts a
  // new server.
  void TearDown() override { TVxConnectionPoolManager::Clear(); }

  // Uses the host name and not the address, because the certificate is issued for "localhost".
  std::string Uri(std::string_view path) const {
    return Format("%s://localhost:%d%s", GetParam() ? "https" : "http", nginx_->Port(), path);
  }

  std::unique_ptr<TVxHttpWebRequest> Request(std::string_view path, bool pooled = true) const {
    auto request = std::make_unique<TVxHttpWebRequest>(Uri(path));
    TVxHttpRequestOptions& options = request->EditOptions();
    // The group name is what lets requests share connections. A request without one gets its own.
    if (pooled) options.ConnectionGroupName = "nginx";
    options.SSLOptions.TrustSelfSignedCertificate = true;
    // A server that stops answering should fail the test, not hang it.
    request->SetReadWriteTimeout(20);
    return request;
  }

  test::Pki pki_;
  test::Identity identity_;
  std::unique_ptr<Nginx> nginx_;
};

INSTANTIATE_TEST_SUITE_P(PlainAndTls, NginxPeer, testing::Bool());

TEST_P(NginxPeer, KeepsOneConnectionForRequestsInTurn) {
  std::string connection;
  for (int i = 0; i < 5; ++i) {
    // Rounds 0, 2 and 4 ask for an answer without a body, and 1 and 3 for a file. Mixing them
    // shows that the client finds the end of each answer and leaves the connection ready for the
    // next.
    const auto request = Request(i % 2 ? "/small.txt" : "/empty");
    // The last round asks with HEAD, which is answered with headers only.
    if (i == 4) request->EditOptions().Method = TVxRequestMethod::rmHEAD;
    const auto response = request->GetResponse();
    EXPECT_EQ(response->GetIsSecure(), GetParam());
    EXPECT_EQ(response->StatusCode(), i % 2 ? 200 : 204);
    EXPECT_EQ(response->ReadAsString(), i % 2 ? "small file\n" : "");
    // nginx numbers its connections, so an equal number proves that the same one was used again.
    const std::string id = response->GetResponseHeader("X-Connection");
    if (i == 0) connection = id;
    EXPECT_EQ(id, connection) << i;
  }
  // Without a group, each request has a connection of its own.
  const auto alone = Request("/small.txt", false);
  EXPECT_NE(alone->GetResponse()->GetResponseHeader("X-Connection"), connection);
}

TEST_P(NginxPeer, TenMegabytesGoUpAndComeBackWhole) {
  // 10 << 20 is 10,485,760 bytes, enough to need many reads and writes yet below the server's
  // limit.
  const TBytes content = Pattern(10 << 20);
  {
    const auto put = Request("/up/buffered.bin");
    put->EditOptions().Method = TVxRequestMethod::rmPUT;
    // The length is set before the body is written, so this upload goes out with a stated size.
    put->EditOptions().ContentLength = std::ssize(content);
    put->WriteBytes(content);
    EXPECT_EQ(put->GetResponse()->StatusCode(), 201);
  }
  {
    // The request gets only a pointer to the stream, so the stream is declared first and outlives
    // it.
    TMemoryStream source(content);
    const auto put = Request("/up/chunked.bin");
    put->EditOptions().Method = TVxRequestMethod::rmPUT;
    // Sent in chunks, the body needs no length in advance.
    put->SetSendChunked(true);
    put->SetRequestStream(&source);
    EXPECT_EQ(put->GetResponse()->StatusCode(), 201);
  }
  // Looks at the file on disk, so a short upload is told apart from a short download.
  EXPECT_EQ(test::ReadFile(nginx_->Folder() / "www/up/chunked.bin").size(), content.size());
  // The last path reads the chunked upload a second time, now through the location that answers in
  // chunks.
  for (const char* path : {"/up/buffered.bin", "/up/chunked.bin", "/chunked/chunked.bin"}) {
    const auto get = Request(path);
    const auto response = get->GetResponse();
    EXPECT_EQ(response->IsChunked(), std::string_view(path).starts_with("/chunked/")) << path;
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes on a mismatch.
    EXPECT_TRUE(response->ReadAsBytes() == content) << path;
  }
}

TEST_P(NginxPeer, FollowsRedirectsHereAndToAnotherOrigin) {
  const auto moved = Request("/moved");
  EXPECT_EQ(moved->GetResponse()->ReadAsString(), "small file\n");
  // After a redirect the request reports the address it ended at, not the one it began with.
  EXPECT_EQ(moved->CurrentUri(), Uri("/small.txt"));

  // The address names "http:", which is the same origin only for the plain server. The TLS one
  // does not speak plain HTTP, but the credentials are dropped before it is asked.
  const auto elsewhere = Request("/elsewhere");
  elsewhere->EditOptions().Credentials = {.UserName = "ann", .Password = "secret"};
  if (GetParam()) {
    EXPECT_ANY_THROW((void)elsewhere->GetResponse());
    // The options can still be read after the failure, and they show that the user name and
    // password were emptied on the way to the other origin.
    EXPECT_EQ(elsewhere->Options().Credentials, TVxNetworkCredential{});
  } else {
    EXPECT_EQ(elsewhere->GetResponse()->ReadAsString(), "small file\n");
    EXPECT_EQ(elsewhere->Options().Credentials.UserName, "ann");
  }
}

TEST(TinyProxyPeer, TheOriginNeverSeesTheProxysCredentials) {
  const test::TinyProxy proxy("proxyuser", "proxypass");
  // Two origins in one connection group: each has a tunnel of its own, and the first one carries
  // nothing more when the second is asked.
  std::string heads[2], later[2];
  // Declared after the strings that the handlers write to, so the peers are destroyed before them.
  std::vector<std::unique_ptr<test::ScriptedPeer>> origins;
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value and each handler writes only its own slots, so the two peers
    // do not touch each other's strings.
    origins.push_back(
        std::make_unique<test::ScriptedPeer>([&heads, &later, i](test::TcpStream& client) {
          // The head ends at the first empty line. What the client sends after its answer goes to
          // later[i].
          heads[i] = client.ReadUntil("\r\n\r\n");
          client.Write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
          later[i] = client.ReadToEnd();  // Until the pool lets the connection go.
        }));
  }
  for (int i = 0; i < 2; ++i) {
    TVxHttpWebRequest request(Format("http://127.0.0.1:%d/through", origins[i]->Port()));
    TVxHttpRequestOptions& options = request.EditOptions();
    // The proxy's credentials and the origin's are set side by side on each request, and the
    // checks below see which of them arrived.
    options.Proxy.Address = "127.0.0.1";
    options.Proxy.Port = proxy.Port();
    options.Proxy.Credentials = {.UserName = "proxyuser", .Password = "proxypass"};
    options.Credentials = {.UserName = "ann", .Password = "secret"};
    options.ConnectionGroupName = "two origins";
    request.SetReadWriteTimeout(20);
    EXPECT_EQ(request.GetResponse()->ReadAsString(), "ok") << i;
  }
  // The order matters: each handler reads until its connection closes, and the pool keeps the
  // connections open. Clearing the pool ends those reads, and only then can Join return. The
  // strings are read after the join, when the handlers are done.
  TVxConnectionPoolManager::Clear();
  for (auto& origin : origins) origin->Join();
  for (int i = 0; i < 2; ++i) {
    // Through a tunnel the origin sees a plain path, not the full address that a forwarding proxy
    // is given.
    EXPECT_THAT(heads[i], HasSubstr("GET /through HTTP/1.1\r\n"));
    EXPECT_THAT(heads[i], HasSubstr("Authorization: Basic YW5uOnNlY3JldA=="));
    // Basic credentials travel as Base64 of "user:password", so the proxy's are looked for both by
    // header name and in their encoded form.
    EXPECT_THAT(heads[i], Not(HasSubstr("Proxy")));
    EXPECT_THAT(heads[i], Not(HasSubstr("cHJveHl1c2VyOnByb3h5cGFzcw==")));
    // Bytes here would mean that the request for the second origin went down the first one's
    // tunnel.
    EXPECT_EQ(later[i], "") << i;
  }

  // A wrong password is the proxy's refusal, which no allowed status turns into a success.
  TVxHttpWebRequest refused("http://127.0.0.1:1/");
  // The whole Proxy structure is assigned first, because setting it after the credentials would
  // replace them.
  refused.EditOptions().Proxy = {.Address = "127.0.0.1", .Port = proxy.Port()};
  refused.EditOptions().Proxy.Credentials = {.UserName = "proxyuser", .Password = "wrong"};
  // These codes would normally count as an answer from the server if allowed, so listing them
  // shows that the proxy's own refusal is treated apart.
  refused.EditOptions().AllowedStatusCodes = {TVxHttpStatusCode::scProxyAuthenticationRequired,
                                              TVxHttpStatusCode::scUnauthorized,
                                              TVxHttpStatusCode::scForbidden};
  try {
    (void)refused.GetResponse();
    ADD_FAILURE() << "the proxy's refusal passed";
  } catch (const HttpException& error) {
    // Which refusal the proxy chooses is left open; it only has to be an error status.
    EXPECT_GE(error.StatusCode(), 400);
  }
}

TEST(TinyProxyPeer, CarriesTlsAndKeepsTheTunnelForTheNextRequest) {
  const test::TinyProxy proxy("proxyuser", "proxypass");
  const test::Pki pki;
  const test::Identity identity = pki.SelfSigned("localhost");
  // The server takes a pointer to the identity, which is declared before it and lives longer.
  const Nginx server(&identity);
  std::string connection;
  for (int i = 0; i < 2; ++i) {
    TVxHttpWebRequest request(Format("https://localhost:%d/small.txt", server.Port()));
    TVxHttpRequestOptions& options = request.EditOptions();
    // Credentials follow the assignment of the structure here too, so that it does not clear them.
    options.Proxy = {.Address = "127.0.0.1", .Port = proxy.Port()};
    options.Proxy.Credentials = {.UserName = "proxyuser", .Password = "proxypass"};
    options.SSLOptions.TrustSelfSignedCertificate = true;
    options.ConnectionGroupName = "through tinyproxy";
    request.SetReadWriteTimeout(20);
    const auto response = request.GetResponse();
    EXPECT_TRUE(response->GetIsSecure());
    EXPECT_EQ(response->ReadAsString(), "small file\n");
    // The number comes from nginx at the far end of the tunnel. If the second request had opened a
    // new tunnel, nginx would have counted a new connection.
    if (i == 0) connection = response->GetResponseHeader("X-Connection");
    EXPECT_EQ(response->GetResponseHeader("X-Connection"), connection);
  }
  TVxConnectionPoolManager::Clear();
}

// lighttpd asks for Digest, with MD5 under /md5/ and SHA-256 under /sha/.
class Lighttpd {
 public:
  // Built like Nginx above: the callback learns the port, writes the configuration and returns the
  // command, with -D keeping the server in the foreground.
  Lighttpd()
      : listener_([&](uint16_t port) -> Command {
          return {"lighttpd", "-D", "-f", folder_.Write("lighttpd.conf", Config(port))};
        }) {}

  [[nodiscard]] uint16_t Port() const { return listener_.Port(); }

 private:
  std::string Config(uint16_t port) const {
    std::filesystem::create_directories(folder_ / "www/md5");
    std::filesystem::create_directories(folder_ / "www/sha");
    folder_.Write("www/md5/index.txt", "md5 area\n");
    folder_.Write("www/sha/index.txt", "sha area\n");
    // Each line is user, realm and the hash of "user:realm:password", made with MD5 for one realm
    // and SHA-256 for the other. The password contains a quote and a colon on purpose: the colon
    // must not be taken for a separator, nor the quote upset the client.
    const std::string users = test::RunPython(
        "import hashlib\n"
        "for realm, name in (('md5zone', 'md5'), ('shazone', 'sha256')):\n"
        "  print('ann:%s:%s' % (realm, hashlib.new(name, ('ann:' + realm + ':s\\\"e:cret')"
        ".encode()).hexdigest()))\n");
    // The users file is written while the arguments are evaluated, so it is there before the
    // server reads its configuration.
    return Format(
        "server.document-root = \"%s/www\"\n"
        "server.bind = \"127.0.0.1\"\nserver.port = %d\n"
        "server.modules = (\"mod_auth\", \"mod_authn_file\")\n"
        "auth.backend = \"htdigest\"\n"
        "auth.backend.htdigest.userfile = \"%s\"\n"
        "auth.require = (\n"
        "  \"/md5/\" => (\"method\" => \"digest\", \"realm\" => \"md5zone\",\n"
        "              \"algorithm\" => \"MD5\", \"require\" => \"valid-user\"),\n"
        "  \"/sha/\" => (\"method\" => \"digest\", \"realm\" => \"shazone\",\n"
        "              \"algorithm\" => \"SHA-256\", \"require\" => \"valid-user\"))\n",
        folder_.Path(), port, folder_.Write("users", users));
  }

  // Comes before the listener for the same reason as in Nginx.
  TempDir folder_;
  PortListener listener_;
};

TEST(LighttpdPeer, DigestLogsInWithEitherHash) {
  const Lighttpd server;
  for (const char* area : {"md5", "sha"}) {
    SCOPED_TRACE(area);
    // The login takes a challenge and a second request, which must work both on connections of
    // their own and on pooled ones.
    for (const bool pooled : {false, true}) {
      TVxHttpWebRequest request(Format("http://127.0.0.1:%d/%s/index.txt", server.Port(), area));
      request.EditOptions().Credentials = {.UserName = "ann", .Password = "s\"e:cret"};
      if (pooled) request.EditOptions().ConnectionGroupName = "digest";
      request.SetReadWriteTimeout(20);
      EXPECT_EQ(request.GetResponse()->ReadAsString(), std::string(area) + " area\n");
    }
    // A handler that corrects the password gets a fresh Digest answer.
    TVxHttpWebRequest corrected(Format("http://127.0.0.1:%d/%s/index.txt", server.Port(), area));
    corrected.EditOptions().Credentials = {.UserName = "ann", .Password = "wrong"};
    int calls = 0;
    // The handler changes the credentials on the request that is still in progress. They are right
    // after one call, so a second call would mean that the new password was not used.
    corrected.OnAuthenticationNeeded = [&calls](TVxHttpWebRequest& sender) {
      ++calls;
      sender.EditOptions().Credentials.Password = "s\"e:cret";
    };
    EXPECT_EQ(corrected.GetResponse()->ReadAsString(), std::string(area) + " area\n");
    EXPECT_EQ(calls, 1);

    TVxHttpWebRequest wrong(Format("http://127.0.0.1:%d/%s/index.txt", server.Port(), area));
    // Without a handler nothing can correct the password, so the server's 401 reaches the caller
    // as an exception.
    wrong.EditOptions().Credentials = {.UserName = "ann", .Password = "wrong"};
    try {
      (void)wrong.GetResponse();
      ADD_FAILURE() << "a wrong password passed";
    } catch (const HttpException& error) {
      EXPECT_EQ(error.StatusCode(), 401);
    }
  }
  TVxConnectionPoolManager::Clear();
}

// The server's certificate names a list on a plain nginx, which the check downloads once.
TEST(CrlDownload, ARevokedServerIsRefusedThroughARealDownloadAndThenTheCache) {
  InstallHttpServices();
  const TempDir home;
  // The home folder is remembered before it is replaced and put back at the end. Meanwhile the
  // cache of lists goes to the temporary folder, so the user's own is neither read nor filled.
  const std::string real_home = GetHomeDir();
  ::setenv("HOME", home.Path().c_str(), 1);

  const test::Pki pki;
  const Nginx lists(nullptr);
  // The certificates contain this address, so the server for the list has to be running, with its
  // port known, before they are issued.
  const std::string url = Format("http://127.0.0.1:%d/root.crl", lists.Port());
  const test::Identity root = pki.Root("Root");
  const test::CertificateOptions options{.extensions = {"crlDistributionPoints=URI:" + url}};
  // Both leaves share the root and the address of the list and differ only in whether the list
  // names them.
  const test::Identity good = pki.Leaf(root, "localhost", options);
  const test::Identity revoked = pki.Leaf(root, "localhost", options);
  const std::string list = lists.Folder() / "www/root.crl";
  // The list names only the revoked leaf and is converted to DER before it is placed in the web
  // folder.
  test::RunProgram({"openssl", "crl", "-in", pki.Crl(root, {.revoked = {revoked}}), "-outform",
                    "DER", "-out", list});

  auto storage = std::make_shared<TVxMemoryStorage>();
  auto certificate = std::make_shared<TVxCertificate>();
  certificate->Load(ToBytes(test::ReadFile(root.certificate)));
  // The certificate is given an item name before it is added to the storage.
  certificate->SetItemName("root");
  storage->Certificates().Add(certificate);

  // Each call starts a server with the given identity and uses no connection group, so the
  // certificate is checked in a new handshake every time.
  const auto fetch = [&](const test::Identity& identity) {
    const Nginx server(&identity);
    TVxHttpWebRequest request(Format("https://localhost:%d/small.txt", server.Port()));
    // Trust comes from the root in the storage, not from accepting self-signed certificates as in
    // the tests above.
    request.EditOptions().SSLOptions.Storage = storage;
    request.EditOptions().SSLOptions.TrustStorageCertificates = true;
    request.SetReadWriteTimeout(20);
    return request.GetResponse()->ReadAsString();
  };
  // The first round finds the list on the server. By the second the file is gone, so a correct
  // verdict on both leaves has to come from the cache.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "downloaded" : "cached");
    EXPECT_EQ(fetch(good), "small file\n");
    try {
      (void)fetch(revoked);
      ADD_FAILURE() << "a revoked certificate passed";
    } catch (const Exception& error) {
      // Without its first letter the word matches in either case.
      EXPECT_THAT(error.Message(), HasSubstr("evoked")) << error.Message();
    }
    // In the second round the file is already gone, which remove reports by its result and not by
    // throwing.
    std::filesystem::remove(list);  // From now on only the cache has it.
  }
  // Looked at while HOME still points to the temporary folder, where the downloaded list must have
  // left something on disk.
  EXPECT_FALSE(std::filesystem::is_empty(home / "CRL"));
  ::setenv("HOME", real_home.c_str(), 1);
}

}  // namespace
}  // namespace tazmir
