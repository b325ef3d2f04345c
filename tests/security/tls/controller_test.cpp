// A client controller over a transport of our own, which serves hand-built records.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "runtime/utility.h"
#include "security/tls/connection/secure_connection.h"
#include "security/tls/connection/secure_controller.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using namespace std::chrono_literals;

TBytes Record(uint8_t type, ByteView fragment) {
  TBytes record = {type, 3, 3, static_cast<uint8_t>(fragment.size() >> 8),
                   static_cast<uint8_t>(fragment.size())};
  Append(record, fragment);
  return record;
}

// A TLS 1.2 hello for RSA_WITH_AES_128_CBC_SHA, and at once the end of the server's flight.
TBytes HelloAndDone() {
  TBytes messages = {2, 0, 0, 38, 3, 3};
  messages.resize(messages.size() + 32, 0x11);
  Append(messages, TBytes{0, 0x00, 0x2F, 0, 14, 0, 0, 0});
  return Record(22, messages);
}

// Reads block until there is something to read or the transport is closed.
class Transport {
 public:
  TControllerEvents Events() {
    return {.OnReadData = [this](ByteSpan room) { return Read(room); },
            .OnWriteData =
                [this](ByteView data) {
                  const std::lock_guard lock(mutex_);
                  Append(written_, data);
                },
            .OnWaitForData = [](std::chrono::milliseconds) { return true; },
            .OnClose =
                [this] {
                  const std::lock_guard lock(mutex_);
                  closed_ = true;
                  changed_.notify_all();
                }};
  }

  void Serve(ByteView bytes) {
    const std::lock_guard lock(mutex_);
    Append(pending_, bytes);
    changed_.notify_all();
  }

  bool IsClosed() {
    const std::lock_guard lock(mutex_);
    return closed_;
  }

  TBytes Written() {
    const std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  size_t Read(ByteSpan room) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || !pending_.empty(); });
    const size_t count = std::min(room.size(), pending_.size());
    std::copy_n(pending_.begin(), count, room.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(count));
    return count;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  TBytes pending_;
  TBytes written_;
  bool closed_ = false;
};

TVxSecurityOptions Options() {
  TVxSecurityOptions options;
  options.Protocols = {TVxSSLProtocol::spTls12};
  options.CipherSuites = {TVxSSLCipherAlgorithm::caRSA_AES_128_CBC_SHA};
  options.CertificateHostName = "localhost";
  return options;
}

std::optional<TVxErrorCode> ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EVxError& error) {
    return error.ErrorCode();
  }
  return std::nullopt;
}

// A failure of the handshake tells the peer, closes the transport and leaves nothing to use.
TEST(Controller, AFailedHandshakeClosesTheConnection) {
  Transport transport;
  TSecureController controller(Options(), transport.Events());
  transport.Serve(HelloAndDone());
  EXPECT_EQ(ErrorOf([&] { controller.StartHandshake(); }), seUnexpectedPacketType);

  const TBytes written = transport.Written();
  const TBytes alert = Record(21, TBytes{2, 10});
  ASSERT_GE(written.size(), alert.size());
  EXPECT_TRUE(std::equal(alert.begin(), alert.end(), written.end() - alert.size()));
  EXPECT_TRUE(controller.IsClosed());
  EXPECT_TRUE(transport.IsClosed());
  EXPECT_FALSE(controller.GetSessionInfo().IsResumable);
  EXPECT_EQ(ErrorOf([&] { controller.Send(AsBytes("data")); }), seUnexpectedPacketType);
}

// A writer that waits for the handshake must not take a close for its end, nor for a time-out.
TEST(Controller, AWriterWaitingForTheHandshakeHearsOfAClose) {
  Transport transport;
  TSecureController controller(Options(), transport.Events());
  auto handshake =
      std::async(std::launch::async, [&] { return ErrorOf([&] { controller.StartHandshake(); }); });
  auto writer = std::async(std::launch::async,
                           [&] { return ErrorOf([&] { controller.Send(AsBytes("data")); }); });
  std::this_thread::sleep_for(100ms);
  controller.Close();
  EXPECT_EQ(writer.get(), seConnectionClosed);
  EXPECT_EQ(handshake.get(), seConnectionClosed);
}

// Over events the handshake reads for itself, whatever the options say about receiving, and a
// time-out of 0 is no time-out. A failed start of TLS closes the connection.
TEST(Connection, AFailedStartOverEventsClosesTheConnection) {
  Transport transport;
  const TControllerEvents events = transport.Events();
  bool closed = false;
  TSecureConnection connection(events.OnReadData, events.OnWriteData);
  connection.SetOnClose([&] { closed = true; });
  TVxSecurityOptions options = Options();
  options.AsyncReceive = options.AsyncStartTLS = true;
  connection.SetSecurityOptions(options);
  connection.SetTimeout(0);
  connection.SetIsSecure(true);

  auto start =
      std::async(std::launch::async, [&] { return ErrorOf([&] { connection.Connect(); }); });
  std::this_thread::sleep_for(50ms);
  transport.Serve(HelloAndDone());
  ASSERT_EQ(start.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(start.get(), seUnexpectedPacketType);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(connection.GetConnected());
}

}  // namespace
}  // namespace tazmir
