// Real proxies on 127.0.0.1. Each listens when its constructor returns and ends with the object.
// With a user name, a proxy serves only clients that log in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/files.h"
#include "support/process.h"

namespace tazmir::test {

// A program that listens on a port given on its command line. A port that another socket takes
// before the program binds it is given up for a new one.
class PortListener {
 public:
  explicit PortListener(const std::function<Command(uint16_t port)>& command,
                        Process::Stderr errors = Process::Stderr::kInherit);

  [[nodiscard]] uint16_t Port() const { return port_; }

 private:
  uint16_t port_ = 0;
  std::unique_ptr<Process> process_;
};

// An HTTP proxy that forwards requests, and opens CONNECT tunnels to any port.
class TinyProxy {
 public:
  explicit TinyProxy(const std::string& user = {}, const std::string& password = {});

  [[nodiscard]] uint16_t Port() const { return listener_.Port(); }

 private:
  TempDir folder_;
  PortListener listener_;
};

// A SOCKS 5 proxy.
class MicroSocks {
 public:
  explicit MicroSocks(const std::string& user = {}, const std::string& password = {});

  [[nodiscard]] uint16_t Port() const { return listener_.Port(); }

 private:
  PortListener listener_;
};

}  // namespace tazmir::test
