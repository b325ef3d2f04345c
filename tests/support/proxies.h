// Real proxies on 127.0.0.1. Each listens when its constructor returns and ends with the object.
// With a user name, a proxy serves only clients that log in.
#pragma once

#include <cstdint>
#include <string>

#include "support/files.h"
#include "support/process.h"

namespace tazmir::test {

// An HTTP proxy that forwards requests, and opens CONNECT tunnels to any port.
class TinyProxy {
 public:
  explicit TinyProxy(const std::string& user = {}, const std::string& password = {});

  [[nodiscard]] uint16_t Port() const { return port_; }

 private:
  TempDir folder_;
  uint16_t port_ = FreePort();
  Process process_;
};

// A SOCKS 5 proxy.
class MicroSocks {
 public:
  explicit MicroSocks(const std::string& user = {}, const std::string& password = {});

  [[nodiscard]] uint16_t Port() const { return port_; }

 private:
  uint16_t port_ = FreePort();
  Process process_;
};

}  // namespace tazmir::test
