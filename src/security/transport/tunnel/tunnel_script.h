// How the tunnel addresses its script, and how it reads the answers. Those begin with a flag, "OK:"
// or "ER:", and what is wrong with one raises HttpException.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// Each is the letter that the query names it by.
enum class TTunnelAction : char {
  kConnect = 'c',
  kCheck = 't',
  kRead = 'r',
  kWrite = 'w',
  kWait = 's',
  kKeepAlive = 'l',
  kClose = 'x',
};

// The addresses of one tunnel, which a random identifier tells from all others.
class TTunnelAddresses {
 public:
  TTunnelAddresses(std::string_view script_url, std::string_view hostname, int port);

  [[nodiscard]] std::string For(TTunnelAction action, int tunnel_port) const;

 private:
  std::string script_url_;
  std::string target_query_;
};

// Raises only for an answer that is too short to have a flag.
[[nodiscard]] bool HasSuccessFlag(ByteView answer);

// What follows "OK:". Any other answer raises, with the script's own text if it has one.
ByteView CheckScriptResponse(ByteView answer);

struct TConnectAnswer {
  int TunnelPort = 0;
  std::chrono::milliseconds KeepAliveInterval{0};  // Safely short of the script's patience.
};

// Of the answer to a check, without its flag. The time-out is in seconds.
[[nodiscard]] TConnectAnswer ParseConnectAnswer(ByteView payload, int receive_timeout);

}  // namespace tazmir
