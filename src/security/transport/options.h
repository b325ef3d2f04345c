// How a connection reaches its server. These are plain settings: they validate nothing, connect
// nothing, and are copied by assignment.
//
// Equals() is the comparison of the connection pool's key, and leaves some settings out.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tazmir {

// svNoSocks means an HTTP proxy, reached with CONNECT.
enum class TCRSocksVersion { svNoSocks, svSocks4, svSocks5 };

enum class TCRProxyType { ptAll, ptHttp, ptHttps, ptFtp, ptSocks };

// By TCRProxyType. Each is the start of an environment variable's name, as in "http_proxy".
inline constexpr std::array<std::string_view, 5> ProxyTypeNames = {"all", "http", "https", "ftp",
                                                                   "socks"};

struct TProxyOptions {
  std::string Hostname;  // Empty for no explicit proxy.
  int Port = 0;
  std::string Username;
  std::string Password;
  TCRSocksVersion SocksVersion = TCRSocksVersion::svNoSocks;
  bool ResolveDNS = true;          // SOCKS 5 resolves the target's name on this side.
  bool UseSystemSettings = false;  // Look for a proxy in the environment.

  // The user of the transport talks to an HTTP proxy itself, so the transport must not.
  bool IgnoreHttpProxy = false;

  // Whether the transport's last connect went through a proxy from the environment.
  bool SystemProxyFound = false;

  // Which of the environment's proxies is wanted; ptSocks when not set. Copies of the options
  // outlive whoever set it, so it must capture by value.
  std::function<TCRProxyType()> OnGetProxyType;

  // Leaves out ResolveDNS, SystemProxyFound and OnGetProxyType.
  [[nodiscard]] bool Equals(const TProxyOptions& other) const;
};

enum class THttpAuthenticationType { atBasic, atBearerToken };

// A tunnel through a script on a web server.
//
// Its owner may attach proxy options of its own. The attachment never travels: a new copy has none,
// and assignment copies the proxy settings across only when both sides have one.
class THttpOptions {
 public:
  bool Enabled = false;
  std::string Url;
  std::string Username;
  std::string Password;
  std::string Token;
  THttpAuthenticationType AuthenticationType = THttpAuthenticationType::atBasic;
  bool TrustServerCertificate = false;

  // Raises ArgumentException when none are attached.
  [[nodiscard]] TProxyOptions& GetProxyOptions() const;
  [[nodiscard]] bool HasProxyOptions() const { return proxy_.options != nullptr; }

  // They stay the caller's and must outlive the attachment. Null detaches.
  void SetProxyOptions(TProxyOptions* options) { proxy_.options = options; }

  // Leaves out Enabled and the proxy options.
  [[nodiscard]] bool Equals(const THttpOptions& other) const;

 private:
  struct TAttachment {
    TAttachment() = default;
    TAttachment(const TAttachment&) {}
    TAttachment& operator=(const TAttachment& source);

    TProxyOptions* options = nullptr;
  };

  TAttachment proxy_;
};

struct TSSLOptions {
  bool Enabled = false;
  std::string CA;
  std::string Cert;
  std::string Key;
  std::string KeyPassword;
  std::string Cipher;
  bool IgnoreServerCertificateValidity = false;
  bool IgnoreServerCertificateConstraints = false;
  bool IgnoreServerCertificateInsecurity = false;
  bool TrustServerCertificate = false;

  bool operator==(const TSSLOptions&) const = default;
  [[nodiscard]] bool Equals(const TSSLOptions& other) const { return *this == other; }
};

// Carried for I/O handlers; no built-in transport opens an SSH tunnel.
struct TSSHOptions {
  bool Enabled = false;
  std::string Hostname;
  int Port = 0;
  std::string Username;
  std::string Password;
  std::string ClientKey;
  std::string ClientKeyPassword;
  std::string ServerKey;
  std::string Path;
};

}  // namespace tazmir
