// A peer that breaks the course of its own handshake, against our client and our server.
//
// Both ends are protocol engines, joined in memory. The hostile one is our own handshake with its
// messages dropped, repeated, swapped or cut into records of one byte on their way out, so that its
// transcript, and with it its Finished, always matches what it sent. Only the other end's sense of
// what may come next can stop it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "runtime/utility.h"
#include "security/tls/component/client_options.h"
#include "security/tls/connection/protocol_engine.h"
#include "security/tls/handshake/client_handshake.h"
#include "security/tls/handshake/server_handshake.h"
#include "security/tls/peers.h"

namespace tazmir::test {
namespace {

using enum TVxAlertDescription;
using enum TVxHandshakeType;
using enum TVxSSLCipherAlgorithm;
using enum TVxSSLProtocol;

// The last applies to every message, the others to the script's target alone.
enum class Fault {
  kNone,
  kDrop,
  kRepeat,
  kSwapWithNext,
  kWarningsBefore,
  kChangeCipherSpecsBefore,
  kHeaderAlone,
  kOneBytePerRecord
};

constexpr std::array<uint8_t, 1> kChangeCipherSpec = {1};

// Below TLS 1.3 the change_cipher_spec counts as a message; in TLS 1.3 it is left alone, as a peer
// may send it or not.
struct SentMessage {
  int flight;
  TVxHandshakeType type;
};

struct Script {
  Fault fault = Fault::kNone;
  size_t target = 0;       // The place of the message among all that the end sends.
  int records = 0;         // For kWarningsBefore, kChangeCipherSpecsBefore and kHeaderAlone.
  uint32_t announced = 0;  // The body size that the header says, for kHeaderAlone.
  int flight = 0;          // Counts the deliveries to the end.
  std::vector<SentMessage> sent;
};

// The header of a message that announces `size` bytes of body.
TBytes HeaderOf(TVxHandshakeType type, uint32_t size) {
  return {HandshakeTypeCodes.at(ToUnderlying(type)), static_cast<uint8_t>(size >> 16),
          static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
}

template <class Layer>
class ScriptedLayer final : public Layer {
 public:
  ScriptedLayer(TRecordLayer& records, const TVxSecurityOptions& options, Script& script)
      : Layer(records, options), script_(script) {}

  // One record under the present keys, whatever the handshake thinks of it, and however large.
  void ForceRecord(TVxContentType type, ByteView content) {
    this->records_.SetMaxFragmentLength(std::max(content.size(), kMaxFragmentLength));
    this->records_.SplitAndSend(type, content);
  }

 private:
  void Send(THandshakeMessage message) override {
    Next(message.HandshakeType(), [this, message] { Pass(message); });
  }

  void SendChangeCipherSpec() override {
    if (this->IsTls13()) return Layer::SendChangeCipherSpec();
    Next(htChangeCipherSpec, [this] { Layer::SendChangeCipherSpec(); });
  }

  void Next(TVxHandshakeType type, const std::function<void()>& send) {
    const size_t place = script_.sent.size();
    script_.sent.push_back({script_.flight, type});
    if (held_) {
      send();
      std::exchange(held_, nullptr)();
    } else if (place != script_.target) {
      send();
    } else {
      switch (script_.fault) {
        case Fault::kDrop:
          break;
        case Fault::kRepeat:
          send();
          send();
          break;
        case Fault::kSwapWithNext:
          held_ = send;
          break;
        case Fault::kWarningsBefore:
          for (int i = 0; i < script_.records; ++i) {
            this->records_.SendAlert(TVxAlertLevel::alWarning, adUserCanceled);
          }
          send();
          break;
        case Fault::kChangeCipherSpecsBefore:
          for (int i = 0; i < script_.records; ++i) {
            this->records_.SplitAndSend(TVxContentType::ctChangeCipherSpec, kChangeCipherSpec);
          }
          send();
          break;
        case Fault::kHeaderAlone:
          SendHeader(type);
          break;
        default:
          send();
      }
    }
  }

  // The message's header, cut into `records` records, and none of its body.
  void SendHeader(TVxHandshakeType type) {
    const TBytes header = HeaderOf(type, script_.announced);
    const size_t piece = (header.size() + script_.records - 1) / script_.records;
    for (size_t start = 0; start < header.size(); start += piece) {
      this->records_.SplitAndSend(
          TVxContentType::ctHandshake,
          ByteView(header).subspan(start, std::min(piece, header.size() - start)));
    }
  }

  void Pass(THandshakeMessage message) {
    if (script_.fault != Fault::kOneBytePerRecord) return Layer::Send(std::move(message));
    const ByteView bytes = message.Complete();
    Append(this->transcript_, bytes);
    for (const uint8_t& byte : bytes)
      this->records_.SplitAndSend(TVxContentType::ctHandshake, ByteView(&byte, 1));
  }

  Script& script_;
  std::function<void()> held_;
};

struct Scenario {
  const char* name;
  TVxSSLProtocol protocol;
  TVxSSLCipherAlgorithm suite;
  bool with_retry;  // The server takes no x25519, for which the client's first key share is.
};

constexpr Scenario kScenarios[] = {
    {"TLS 1.2 ECDHE", spTls12, caECDHE_RSA_AES_128_GCM_SHA256, false},
    {"TLS 1.2 RSA", spTls12, caRSA_AES_128_GCM_SHA256, false},
    {"TLS 1.3", spTls13, caAES_128_GCM_SHA256, false},
    {"TLS 1.3 with a retry", spTls13, caAES_128_GCM_SHA256, true},
};

// One end of a connection, and what became of it.
struct End {
  std::unique_ptr<TProtocolEngine> engine;
  Script script;
  std::function<void(TVxContentType, ByteView)> force_record;  // For a scripted end.
  TRecordMessage input;
  std::string delivered;
  std::string error;
  std::optional<TVxAlertDescription> alert;

  [[nodiscard]] bool Failed() const { return !error.empty(); }
  [[nodiscard]] bool Established() const { return engine->Handshake().IsEstablished(); }
};

class ScriptedPeer : public testing::Test {
 protected:
  // The two ends of a connection, one of them hostile: only its handshake runs through a script.
  struct Ends {
    explicit Ends(TVxSSLConnectionEnd hostile_end) : hostile(hostile_end) {}
    Ends(const Ends&) = delete;
    Ends& operator=(const Ends&) = delete;

    // The handshake, with the hostile end following `script`.
    void Connect(const Scenario& scenario, Script script = {}) {
      bad.script = std::move(script);
      ScriptedPeer::Connect(client, server, scenario, hostile == TVxSSLConnectionEnd::ceClient,
                            hostile == TVxSSLConnectionEnd::ceServer);
    }

    // A handshake with no fault, for what the hostile end does once it is done. Gives what went
    // wrong, or nothing.
    [[nodiscard]] std::string Establish(const Scenario& scenario) {
      Connect(scenario);
      std::string errors = client.error + server.error;
      if (errors.empty() && !victim.Established()) errors = "not established";
      return errors;
    }

    // The end under test sent `alert` and took no connection.
    void ExpectRefused(TVxAlertDescription alert, const std::string& name) const {
      EXPECT_EQ(victim.alert, alert) << name << ": " << victim.error;
      EXPECT_FALSE(victim.Established()) << name;
    }

    const TVxSSLConnectionEnd hostile;
    End client;
    End server;
    // The hostile end, and the end under test.
    End& bad = hostile == TVxSSLConnectionEnd::ceClient ? client : server;
    End& victim = hostile == TVxSSLConnectionEnd::ceClient ? server : client;
  };

  // What each end sent in a good handshake, both ends scripted, and what went wrong, if anything.
  struct Courses {
    std::string error;
    std::vector<SentMessage> client;
    std::vector<SentMessage> server;

    [[nodiscard]] const std::vector<SentMessage>& Of(TVxSSLConnectionEnd end) const {
      return end == TVxSSLConnectionEnd::ceClient ? client : server;
    }
  };

  static Courses GoodCourses(const Scenario& scenario) {
    End client;
    End server;
    Connect(client, server, scenario, true, true);
    Courses courses{client.error + server.error, std::move(client.script.sent),
                    std::move(server.script.sent)};
    if (courses.error.empty() && !(client.Established() && server.Established())) {
      courses.error = "not established";
    }
    return courses;
  }

  struct Keys {
    TVxCertificateArray chain;
    TVxCertificatePtr root;
  };

  static void SetUpTestSuite() {
    const Pki pki;
    const Identity server_root = pki.Root("Root");
    const Identity client_root = pki.Root("Client Root");
    server_ = {Chain(pki.Leaf(server_root, "localhost", {.key = "RSA"})),
               Chain(server_root).front()};
    client_ = {
        Chain(pki.Leaf(client_root, "client", {.extensions = {"extendedKeyUsage=clientAuth"}})),
        Chain(client_root).front()};
  }

  // Each end demands the other's certificate, so that both send one with its CertificateVerify.
  static TVxSecurityOptions Options(TVxSSLConnectionEnd end, const Scenario& scenario) {
    const bool is_server = end == TVxSSLConnectionEnd::ceServer;
    const Keys& own = is_server ? server_ : client_;
    TVxSecurityOptions options;
    options.ConnectionEnd = end;
    options.Protocols = {scenario.protocol};
    options.CipherSuites = {scenario.suite};
    options.OnCertificateRequest = [chain = own.chain](const TVxDistinguishedNameList&) {
      return chain;
    };
    options.CACertificate = (is_server ? client_ : server_).root;
    if (is_server) {
      options.IsClientCertificateRequired = true;
      if (scenario.with_retry)
        options.SupportedKExNamedGroups = {TVxKExNamedGroupType::kex_secp256r1};
    } else {
      options.CertificateHostName = "localhost";
      const TVxSSLSecurityOptions defaults(options.ClientHelloExtensions);  // Fills them in.
    }
    return options;
  }

  // `scripted` ends run their handshake through a script.
  static void Connect(End& client, End& server, const Scenario& scenario, bool client_scripted,
                      bool server_scripted) {
    Open<TClientHandshakeLayer>(client, Options(TVxSSLConnectionEnd::ceClient, scenario),
                                client_scripted);
    Open<TServerHandshakeLayer>(server, Options(TVxSSLConnectionEnd::ceServer, scenario),
                                server_scripted);
    client.engine->StartHandshake();
    server.engine->StartHandshake();
    bool forced = false;
    for (int round = 0; round < 64; ++round) {
      const bool moved = Move(client, server) | Move(server, client);
      if (moved) continue;
      // When nothing moves, a scripted end speaks out of turn, once.
      if (forced) break;
      forced = true;
      for (End* end : {&client, &server})
        if (end->force_record)
          end->force_record(TVxContentType::ctApplicationData, AsBytes("the secret"));
    }
  }

  // The end's records go to the other end, which reads all that it can.
  static bool Move(End& from, End& to) {
    if (!from.engine->HasOutput()) return false;
    TBytes bytes;
    from.engine->TakeOutput(bytes);
    if (to.Failed()) return true;
    ++to.script.flight;
    to.input.Append(bytes);
    try {
      for (;;) {
        const TProtocolEngine::TResult result = to.engine->ProcessRecord(to.input);
        to.delivered.append(result.data.begin(), result.data.end());
        if (result.status != TVxSSLStatus::ssOK) break;
      }
    } catch (const EVxAlertError& error) {
      to.error = error.what();
      to.alert = error.Alert();
    } catch (const EVxError& error) {
      to.error = error.what();
    }
    return true;
  }

 private:
  static TVxCertificateArray Chain(const Identity& identity) {
    const auto storage = StorageOf(&identity);
    return {storage->Certificates().FindCertificate("own")};
  }

  template <class Layer>
  static void Open(End& end, TVxSecurityOptions options, bool scripted) {
    if (!scripted) {
      end.engine = std::make_unique<TProtocolEngine>(std::move(options));
      return;
    }
    end.engine = std::make_unique<TProtocolEngine>(
        std::move(options), [&end](TRecordLayer& records, const TVxSecurityOptions& options) {
          auto layer = std::make_unique<ScriptedLayer<Layer>>(records, options, end.script);
          end.force_record = [layer = layer.get()](TVxContentType type, ByteView content) {
            layer->ForceRecord(type, content);
          };
          return std::unique_ptr<THandshakeLayer>(std::move(layer));
        });
  }

  static inline Keys server_;
  static inline Keys client_;
};

// How the name of a case with a hostile end begins.
std::string CaseName(const Scenario& scenario, TVxSSLConnectionEnd hostile) {
  return Format("%s, hostile %s", scenario.name,
                hostile == TVxSSLConnectionEnd::ceServer ? "server" : "client");
}

std::string Describe(const Scenario& scenario, TVxSSLConnectionEnd hostile, Fault fault,
                     size_t place, const SentMessage& message) {
  static const char* const kFaults[] = {"none",
                                        "drop",
                                        "repeat",
                                        "swap with next",
                                        "warnings before",
                                        "change_cipher_specs before",
                                        "header alone",
                                        "bytewise"};
  return CaseName(scenario, hostile) +
         Format(", %s message %d (type %d, flight %d)", kFaults[static_cast<int>(fault)],
                static_cast<int>(place), static_cast<int>(message.type), message.flight);
}

TEST_F(ScriptedPeer, AGoodHandshakeSurvivesOneBytePerRecord) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    End client;
    End server;
    client.script.fault = server.script.fault = Fault::kOneBytePerRecord;
    Connect(client, server, scenario, true, true);
    ASSERT_EQ(client.error + server.error, "");
    ASSERT_TRUE(client.Established() && server.Established());
    EXPECT_EQ(server.delivered, "the secret");
    EXPECT_EQ(client.delivered, "the secret");
    server.delivered.clear();
    client.delivered.clear();
    client.engine->Send(AsBytes("ping"));
    server.engine->Send(AsBytes("pong"));
    Move(client, server);
    Move(server, client);
    EXPECT_EQ(server.delivered, "ping");
    EXPECT_EQ(client.delivered, "pong");
  }
}

// Every message that the end under test must see, dropped, sent twice or sent after the next.
TEST_F(ScriptedPeer, ABrokenFlightFailsAndDeliversNothing) {
  using enum TVxSSLConnectionEnd;
  for (const Scenario& scenario : kScenarios) {
    const Courses courses = GoodCourses(scenario);
    ASSERT_EQ(courses.error, "") << scenario.name;

    for (const TVxSSLConnectionEnd hostile : {ceClient, ceServer}) {
      const std::vector<SentMessage>& course = courses.Of(hostile);
      for (size_t place = 0; place < course.size(); ++place) {
        for (const Fault fault : {Fault::kDrop, Fault::kRepeat, Fault::kSwapWithNext}) {
          // A client that gets no request sends no certificate, which is a good handshake.
          if (fault == Fault::kDrop && course[place].type == htCertificateRequest) continue;
          const bool has_next =
              place + 1 < course.size() && course[place + 1].flight == course[place].flight;
          if (fault == Fault::kSwapWithNext && !has_next) continue;

          const std::string name = Describe(scenario, hostile, fault, place, course[place]);
          Ends ends(hostile);
          ends.Connect(scenario, {.fault = fault, .target = place});
          // Keys that changed early or late make the next record unreadable.
          EXPECT_THAT(ends.victim.alert,
                      testing::Optional(testing::AnyOf(adUnexpectedMessage, adBadRecordMac,
                                                       adDecodeError, adIllegalParameter)))
              << name << ": " << ends.victim.error;
          // A second Finished comes after a good one.
          if (fault != Fault::kRepeat || course[place].type != htFinished) {
            EXPECT_FALSE(ends.victim.Established()) << name;
          }
          EXPECT_EQ(ends.victim.delivered, "") << name;
        }
      }
    }
  }
}

// A peer may say a few things of no weight, but not without end. The fifth warning in a row, with
// no handshake message between, ends the handshake. TLS 1.3 ignores a change_cipher_spec after a
// hello, but counts it as an empty record: each end sends one of its own there, so 30 more make 31
// in a row, which pass, and 31 more make 32, which do not.
TEST_F(ScriptedPeer, AHandshakeTakesAFewRecordsOfNoWeightInARowAndNoMore) {
  using enum TVxSSLConnectionEnd;
  const struct {
    const char* name;
    Fault fault;
    bool tls13_only;
    int passing;  // One more fails.
  } floods[] = {
      // Before the second message that the end sends.
      {"warnings", Fault::kWarningsBefore, false, 4},
      // Before the message that follows the end's first hello.
      {"change_cipher_specs", Fault::kChangeCipherSpecsBefore, true, 30},
  };
  for (const auto& flood : floods) {
    for (const Scenario& scenario : kScenarios) {
      if (flood.tls13_only && scenario.protocol != spTls13) continue;
      for (const TVxSSLConnectionEnd hostile : {ceClient, ceServer}) {
        for (const int records : {flood.passing, flood.passing + 1}) {
          const std::string name =
              CaseName(scenario, hostile) + Format(", %d %s", records, flood.name);
          Ends ends(hostile);
          ends.Connect(scenario, {.fault = flood.fault, .target = 1, .records = records});
          if (records == flood.passing) {
            EXPECT_EQ(ends.client.error + ends.server.error, "") << name;
            EXPECT_TRUE(ends.victim.Established()) << name;
          } else {
            ends.ExpectRefused(adUnexpectedMessage, name);
          }
        }
      }
    }
  }
}

constexpr Scenario kRecordScenarios[] = {
    {"TLS 1.0 CBC", spTls1, caECDHE_RSA_AES_128_CBC_SHA, false},
    {"TLS 1.2", spTls12, caECDHE_RSA_AES_128_GCM_SHA256, false},
    {"TLS 1.3", spTls13, caAES_128_GCM_SHA256, false},
};

// Nor on an established connection: the fifth warning or the 32nd empty record in a row ends it,
// and data between starts the count anew.
TEST_F(ScriptedPeer, AConnectionTakesAFewWarningsOrEmptyRecordsInARow) {
  using enum TVxSSLConnectionEnd;
  const struct {
    const char* name;
    TVxContentType type;
    TBytes content;
    int limit;
  } floods[] = {
      {"warnings", TVxContentType::ctAlert, {1, static_cast<uint8_t>(adUserCanceled)}, 5},
      {"empty records", TVxContentType::ctApplicationData, {}, 32},
  };
  for (const Scenario& scenario : kRecordScenarios) {
    for (const TVxSSLConnectionEnd hostile : {ceClient, ceServer}) {
      for (const auto& flood : floods) {
        const std::string name = CaseName(scenario, hostile) + ", " + flood.name;
        Ends ends(hostile);
        ASSERT_EQ(ends.Establish(scenario), "") << name;
        ends.victim.delivered.clear();

        const auto send = [&](int count) {
          for (int i = 0; i < count; ++i) ends.bad.force_record(flood.type, flood.content);
        };
        send(flood.limit - 1);
        ends.bad.force_record(TVxContentType::ctApplicationData, AsBytes("data"));
        send(flood.limit - 1);
        Move(ends.bad, ends.victim);
        EXPECT_EQ(ends.victim.error, "") << name;
        EXPECT_EQ(ends.victim.delivered, "data") << name;
        send(1);
        Move(ends.bad, ends.victim);
        EXPECT_EQ(ends.victim.alert, adUnexpectedMessage) << name << ": " << ends.victim.error;
      }
    }
  }
}

// A peer may not make us hold more of one message than the longest that we take. A Certificate
// that announces more is refused as soon as its header is in, whether it came in one record or two,
// and from either end.
TEST_F(ScriptedPeer, ACertificateTooLongIsRefusedByItsHeader) {
  using enum TVxSSLConnectionEnd;
  for (const Scenario& scenario : kScenarios) {
    const Courses courses = GoodCourses(scenario);
    ASSERT_EQ(courses.error, "") << scenario.name;

    for (const TVxSSLConnectionEnd hostile : {ceServer, ceClient}) {
      const std::vector<SentMessage>& course = courses.Of(hostile);
      const auto certificate = std::ranges::find(course, htCertificate, &SentMessage::type);
      ASSERT_NE(certificate, course.end()) << scenario.name;
      for (const int records : {1, 2}) {
        const std::string name = CaseName(scenario, hostile) + Format(", %d records", records);
        Ends ends(hostile);
        ends.Connect(scenario, {.fault = Fault::kHeaderAlone,
                                .target = static_cast<size_t>(certificate - course.begin()),
                                .records = records,
                                .announced = kMaxReceivedHandshakeBodySize + 1});
        ends.ExpectRefused(adIllegalParameter, name);
      }
    }
  }
}

constexpr Scenario kEveryVersion[] = {
    {"SSL 3.0", spSsl3, caRSA_AES_128_CBC_SHA, false},
    {"TLS 1.0", spTls1, caECDHE_RSA_AES_128_CBC_SHA, false},
    {"TLS 1.1", spTls11, caECDHE_RSA_AES_128_CBC_SHA, false},
    {"TLS 1.2", spTls12, caECDHE_RSA_AES_128_GCM_SHA256, false},
    {"TLS 1.3", spTls13, caAES_128_GCM_SHA256, false},
};

// Nor after the handshake, however slowly the header comes. Here the peer announces a message of
// 16 MiB and sends it a byte a record, each after four warnings. Every handshake record starts the
// count of warnings in a row anew, so only the length can stop it, and with the fourth byte it
// does.
TEST_F(ScriptedPeer, AMessageTooLongIsRefusedByItsHeaderAfterTheHandshake) {
  using enum TVxSSLConnectionEnd;
  const TBytes warning = {1, static_cast<uint8_t>(adUserCanceled)};
  for (const Scenario& scenario : kEveryVersion) {
    for (const TVxSSLConnectionEnd hostile : {ceClient, ceServer}) {
      const std::string name = CaseName(scenario, hostile);
      Ends ends(hostile);
      ASSERT_EQ(ends.Establish(scenario), "") << name;

      // What the peer may send once the handshake is done: a key update, or a renegotiation.
      TVxHandshakeType type = hostile == ceClient ? htClientHello : htHelloRequest;
      if (scenario.protocol == spTls13) type = htKeyUpdate;
      TBytes message = HeaderOf(type, 0xFFFFFF);
      message.resize(64, 'a');
      size_t sent = 0;
      while (sent < message.size() && !ends.victim.Failed()) {
        for (int i = 0; i < 4; ++i) ends.bad.force_record(TVxContentType::ctAlert, warning);
        ends.bad.force_record(TVxContentType::ctHandshake, ByteView(message).subspan(sent++, 1));
        Move(ends.bad, ends.victim);
      }
      EXPECT_EQ(ends.victim.alert, adIllegalParameter) << name << ": " << ends.victim.error;
      EXPECT_EQ(sent, kHandshakeHeaderSize) << name;
    }
  }
}

// A record holds at most 2^14 bytes of content. In TLS 1.3 its type follows them, and then the
// padding.
TEST_F(ScriptedPeer, MoreContentThanARecordHoldsIsAnOverflow) {
  for (const Scenario& scenario : kRecordScenarios) {
    for (const size_t size : {kMaxFragmentLength, kMaxFragmentLength + 1}) {
      const std::string name = Format("%s, %d bytes", scenario.name, static_cast<int>(size));
      End client;
      End server;
      Connect(client, server, scenario, false, true);
      ASSERT_EQ(client.error + server.error, "") << name;
      client.delivered.clear();
      server.force_record(TVxContentType::ctApplicationData, TBytes(size, 'a'));
      Move(server, client);
      if (size == kMaxFragmentLength) {
        EXPECT_EQ(client.error, "") << name;
        EXPECT_EQ(client.delivered.size(), size) << name;
      } else {
        EXPECT_EQ(client.alert, adRecordOverflow) << name << ": " << client.error;
        EXPECT_EQ(client.delivered, "") << name;
      }
    }
  }
}

}  // namespace
}  // namespace tazmir::test
