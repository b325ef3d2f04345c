#pragma once

#include <string>

#include "security/transport/vio_tcp.h"
#include "support/tcp_peer.h"

namespace tazmir::test {

inline constexpr const char* kLoopback = "127.0.0.1";

// Bytes in which a lost, doubled or moved block shows.
inline std::string Noise(size_t size) {
  std::string data(size, '\0');
  uint32_t state = 1;
  for (char& byte : data) {
    state = state * 1664525 + 1013904223;
    byte = static_cast<char>(state >> 24);
  }
  return data;
}

inline std::string ReadText(TCRVio& vio, size_t count) {
  TBytes bytes(count);
  bytes.resize(vio.Read(bytes));
  return std::string(AsText(bytes));
}

// Connects `vio` and returns the other end.
inline TcpStream ConnectToPeer(TCRVioTcp& vio) {
  TcpListener listener;
  vio.SetHostname(kLoopback);
  vio.SetPort(listener.Port());
  vio.Connect();
  return listener.Accept();
}

inline void ListenOnLoopback(TCRVioTcp& vio) {
  vio.SetBindAddress(kLoopback);
  vio.Bind();
  vio.Listen(5);
}

}  // namespace tazmir::test
