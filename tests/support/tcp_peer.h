// The other end of a TCP connection, made of plain blocking sockets on 127.0.0.1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/file_descriptor.h"
#include "runtime/thread.h"

namespace tazmir::test {

// One connection, closed when this goes. A read that gets nothing for a minute raises.
class TcpStream {
 public:
  explicit TcpStream(TFileDescriptor socket);
  [[nodiscard]] static TcpStream ConnectTo(int port);

  // These come up short when the other side closes or resets.
  std::string ReadSome();
  std::string Read(size_t count);
  std::string ReadUntil(std::string_view end);  // With `end`, and nothing after it.
  std::string ReadToEnd() { return Read(SIZE_MAX); }

  // What a side that has closed does not take is dropped.
  void Write(std::string_view data);

  // A packet for each byte, though the reader may still get several at once.
  void WriteBytewise(std::string_view data);

  // Sends back what arrives, until the other side ends.
  void Echo();

  void EndWriting();
  void Close() { socket_ = {}; }
  void Reset();

 private:
  std::string Receive(size_t most);

  TFileDescriptor socket_;
};

// Listens on a free port.
class TcpListener {
 public:
  explicit TcpListener(int backlog = 64);

  [[nodiscard]] uint16_t Port() const { return port_; }

  // Raises after Stop, which is for any thread, and after a minute without a client.
  [[nodiscard]] TcpStream Accept();
  void Stop();

 private:
  TFileDescriptor socket_;
  uint16_t port_;
};

// Serves a client with each script in turn, on a thread, and closes the connection after it.
//
//   ScriptedPeer peer([](TcpStream& client) {
//     EXPECT_EQ(client.ReadUntil("\r\n\r\n"), request);
//     client.Write(response);
//   });
class ScriptedPeer {
 public:
  using Script = std::function<void(TcpStream&)>;

  explicit ScriptedPeer(Script script) : ScriptedPeer(std::vector{std::move(script)}) {}
  explicit ScriptedPeer(std::vector<Script> scripts);

  // Waits for the scripts. One that raised or never got its client fails the test.
  ~ScriptedPeer();

  [[nodiscard]] uint16_t Port() const { return listener_.Port(); }

  // Waits until every script has run.
  void Join() { thread_.Join(); }

 private:
  TcpListener listener_;
  TThread thread_;
};

}  // namespace tazmir::test
