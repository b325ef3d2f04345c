/*
 * Gives tests a TCP peer on loopback whose behaviour they control. The reads of TcpStream go
 * through Receive, which raises on a timeout and returns an empty string once the connection has
 * ended. TcpListener turns each accepted client into a TcpStream, and ScriptedPeer accepts one
 * client per script on its own thread and reports exceptions there as test failures.
 */
#include "support/tcp_peer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>

#include "runtime/exception.h"

namespace tazmir::test {
namespace {

constexpr size_t kBlockSize = 65536;
constexpr timeval kPatience{.tv_sec = 60};

TFileDescriptor NewSocket() {
  return TFileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

sockaddr_in Loopback(int port) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

template <class Value>
void SetOption(const TFileDescriptor& socket, int level, int option, const Value& value) {
  ::setsockopt(socket.get(), level, option, &value, sizeof value);
}

}  // namespace

TcpStream::TcpStream(TFileDescriptor socket) : socket_(std::move(socket)) {
  SetOption(socket_, SOL_SOCKET, SO_RCVTIMEO, kPatience);
  // Without TCP_NODELAY the kernel may hold back small writes and merge them, which would defeat
  // WriteBytewise.
  SetOption(socket_, IPPROTO_TCP, TCP_NODELAY, 1);
}

TcpStream TcpStream::ConnectTo(int port) {
  TFileDescriptor socket = NewSocket();
  const sockaddr_in address = Loopback(port);
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw Exception("The peer cannot connect: " + SysErrorMessage(errno));
  }
  return TcpStream(std::move(socket));
}

// The buffer is capped at kBlockSize, so the SIZE_MAX from ReadToEnd does not become an
// allocation. EAGAIN on this blocking socket means that the timeout ran out. Other errors, such as
// a reset, give an empty string just as an orderly end does.
std::string TcpStream::Receive(size_t most) {
  std::string data(std::min(most, kBlockSize), '\0');
  const ssize_t count =
      RetryOnInterrupt([&] { return ::recv(socket_.get(), data.data(), data.size(), 0); });
  if (count < 0 && errno == EAGAIN) throw Exception("The peer waited for data in vain");
  data.resize(std::max<ssize_t>(count, 0));
  return data;
}

std::string TcpStream::ReadSome() { return Receive(kBlockSize); }

std::string TcpStream::Read(size_t count) {
  std::string data;
  // One call may bring less than was asked for. For Read(100000) the first request is for 65536
  // bytes, and if all arrive the next is for 34464.
  while (data.size() < count) {
    const std::string more = Receive(count - data.size());
    if (more.empty()) break;
    data += more;
  }
  return data;
}

std::string TcpStream::ReadUntil(std::string_view end) {
  std::string data;
  while (!data.ends_with(end)) {
    // Reads a single byte at a time, so whatever follows `end` stays in the socket for the next
    // read.
    const std::string more = Receive(1);
    if (more.empty()) break;
    data += more;
  }
  return data;
}

void TcpStream::Write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t count = RetryOnInterrupt(
        [&] { return ::send(socket_.get(), data.data(), data.size(), MSG_NOSIGNAL); });
    if (count < 0) return;
    data.remove_prefix(count);
  }
}

void TcpStream::WriteBytewise(std::string_view data) {
  for (const char& byte : data) {
    Write({&byte, 1});
    std::this_thread::yield();
  }
}

void TcpStream::Echo() {
  for (std::string data = ReadSome(); !data.empty(); data = ReadSome()) Write(data);
}

void TcpStream::EndWriting() { ::shutdown(socket_.get(), SHUT_WR); }

void TcpStream::Reset() {
  // Lingering for zero seconds makes the close drop unsent data and send a reset instead of an
  // orderly end.
  SetOption(socket_, SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
  Close();
}

TcpListener::TcpListener(int backlog) : socket_(NewSocket()) {
  // Port 0 lets the kernel choose a free port, which getsockname writes back into `address`.
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  TAZMIR_CHECK(::bind(socket_.get(), generic, size) == 0);
  TAZMIR_CHECK(::listen(socket_.get(), backlog) == 0);
  TAZMIR_CHECK(::getsockname(socket_.get(), generic, &size) == 0);
  // On a listening socket the receive timeout limits how long accept waits.
  SetOption(socket_, SOL_SOCKET, SO_RCVTIMEO, kPatience);
  port_ = ntohs(address.sin_port);
}

TcpStream TcpListener::Accept() {
  TFileDescriptor client(
      RetryOnInterrupt([&] { return ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC); }));
  if (!client) throw Exception("The peer got no client");
  return TcpStream(std::move(client));
}

// Shutting the socket down wakes an Accept blocked on another thread, while the descriptor stays
// open for that thread.
void TcpListener::Stop() { ::shutdown(socket_.get(), SHUT_RDWR); }

// listener_ is declared before thread_, so it already listens when the thread starts, and a client
// can connect before its script's turn. A script that raises ends the loop, and the scripts after
// it do not run.
ScriptedPeer::ScriptedPeer(std::vector<Script> scripts)
    : thread_([this, scripts = std::move(scripts)] {
        try {
          for (const Script& script : scripts) {
            TcpStream client = listener_.Accept();
            script(client);
          }
        } catch (const std::exception& error) {
          ADD_FAILURE() << error.what();
        }
      }) {}

ScriptedPeer::~ScriptedPeer() {
  // Stopping drops a client that has connected but is not accepted yet, so only a test that has
  // failed already does without waiting.
  if (testing::Test::HasFailure()) listener_.Stop();
  // The thread uses listener_, so it must end before the members are destroyed.
  Join();
}

}  // namespace tazmir::test
