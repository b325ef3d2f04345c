#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "security/http/connection/connection_parameters.h"

namespace tazmir {
namespace {

TVxSecureConnectionParameters Key() {
  TVxSecureConnectionParameters key{.Hostname = "proxy.test",
                                    .Port = 3128,
                                    .TargetHostname = "server.test",
                                    .TargetPort = 443,
                                    .IsSecure = true,
                                    .ConnectionGroupName = "group"};
  key.ProxyOptions.Hostname = "proxy.test";
  key.ProxyOptions.Port = 3128;
  key.ProxyOptions.Username = "ann";
  key.ProxyOptions.Password = "Secret";
  return key;
}

TEST(PoolKey, AConnectionServesOnlyWhatItWasMadeFor) {
  using Change = std::function<void(TVxSecureConnectionParameters&)>;
  const std::pair<const char*, Change> different[] = {
      {"target host", [](auto& k) { k.TargetHostname = "other.test"; }},
      {"target port", [](auto& k) { k.TargetPort = 8443; }},
      {"no TLS", [](auto& k) { k.IsSecure = false; }},
      {"unverified", [](auto& k) { k.SSLOptions.TrustServerCertificate = true; }},
      {"server name", [](auto& k) { k.SSLOptions.ServerName = "other.test"; }},
      {"protocols", [](auto& k) { k.SSLOptions.Protocols = {TVxSSLProtocol::spTls12}; }},
      {"proxy password case", [](auto& k) { k.ProxyOptions.Password = "secret"; }},
      {"proxy user case", [](auto& k) { k.ProxyOptions.Username = "Ann"; }},
      {"group", [](auto& k) { k.ConnectionGroupName = "another"; }},
  };
  for (const auto& [name, change] : different) {
    TVxSecureConnectionParameters other = Key();
    change(other);
    EXPECT_FALSE(Key().Equals(other)) << name;
    EXPECT_FALSE(other.Equals(Key())) << name;
  }
  const std::pair<const char*, Change> same[] = {
      {"host case", [](auto& k) { k.TargetHostname = "Server.TEST"; }},
      {"group case", [](auto& k) { k.ConnectionGroupName = "GROUP"; }},
      {"time-out", [](auto& k) { k.Timeout = 99; }},
  };
  for (const auto& [name, change] : same) {
    TVxSecureConnectionParameters other = Key();
    change(other);
    EXPECT_TRUE(Key().Equals(other)) << name;
  }
}

}  // namespace
}  // namespace tazmir
