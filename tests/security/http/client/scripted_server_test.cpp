// The client against a server that says exactly what each test scripts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/errors.h"
#include "runtime/file_descriptor.h"
#include "runtime/format.h"
#include "runtime/stream.h"
#include "runtime/thread.h"
#include "security/http/client/web_request.h"
#include "security/http/connection/pool_manager.h"
#include "security/transport/socket_exception.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"
#include "support/tcp_peer.h"

namespace tazmir {
namespace {

using test::ScriptedPeer;
using test::TcpStream;
using testing::HasSubstr;
using testing::Not;

// ReadUntil returns the text up to and including this mark and leaves a body after it unread.
constexpr std::string_view kEndOfHead = "\r\n\r\n";

// Each peer has a port of its own, so two peers in one test count as two origins although both are
// on 127.0.0.1.
std::string Uri(const ScriptedPeer& peer, std::string_view path = "/") {
  return Format("http://127.0.0.1:%d%s", peer.Port(), path);
}

// Answers one request, a byte at a time if asked.
ScriptedPeer::Script Answer(std::string response, bool bytewise = false) {
  // The text moves into the closure because the script runs after Answer has returned. The request
  // is read before the answer is written, and the connection ends when the script returns, which
  // answers without a length rely on.
  return [response = std::move(response), bytewise](TcpStream& client) {
    client.ReadUntil(kEndOfHead);
    bytewise ? client.WriteBytewise(response) : client.Write(response);
  };
}

// The head of the request that the script received goes to `head`.
ScriptedPeer::Script Record(std::string& head, std::string response) {
  // Keeps a reference, so the string has to be declared before the peer and outlive it. The head
  // is stored before the answer is written, so it is complete by the time the client has the
  // answer.
  return [&head, response = std::move(response)](TcpStream& client) {
    head = client.ReadUntil(kEndOfHead);
    client.Write(response);
  };
}

// The time limit turns a client that waits for bytes that never come into a failed test instead of
// one that hangs.
std::string Fetch(const std::string& uri) {
  TVxHttpWebRequest request(uri);
  request.SetReadWriteTimeout(5);
  return request.GetResponse()->ReadAsString();
}

TEST(BadAnswers, NoneOfThemPassesForASuccess) {
  struct Case {
    std::string name;
    std::string response;
    std::string error;  // HttpException's message; empty for any exception.
    // Zero means that the status is not checked.
    int status = 0;
  };
  // A bit over 40000 bytes, so the hundred lines sent by the endless peer come to about 4 MB.
  const std::string long_line = "X-Long: " + std::string(40000, 'x') + "\r\n";
  // A status of 2000 must not be read as 200 with something after it. In the chunk without its
  // line end, the size 2 covers ab, and c stands where the CRLF belongs. Bodies and heads that are
  // cut short may fail with any exception, since the end of the connection may surface in several
  // ways.
  const Case cases[] = {
      {"no reason phrase", "HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n", "", 404},
      {"no reason phrase at all", "HTTP/1.1 500\r\n\r\n", "", 500},
      {"two-digit status", "HTTP/1.1 20 OK\r\n\r\n", "Protocol error: message is invalid"},
      {"four-digit status", "HTTP/1.1 2000 OK\r\n\r\n", "Protocol error: message is invalid"},
      {"letters for a status", "HTTP/1.1 2x0 OK\r\n\r\n", "Protocol error: message is invalid"},
      {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
       "Protocol error: message length is invalid"},
      {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
       "Protocol error: message length is invalid"},
      {"length with letters", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nab",
       "Protocol error: message length is invalid"},
      {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nab",
       "Protocol error: message length is invalid"},
      {"overflowing length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nab",
       "Protocol error: message length is invalid"},
      {"empty chunk size",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\nab\r\n0\r\n\r\n",
       "Protocol error: message length is invalid"},
      {"negative chunk size",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-2\r\nab\r\n0\r\n\r\n",
       "Protocol error: message length is invalid"},
      {"overflowing chunk size",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\nab\r\n0\r\n\r\n",
       "Protocol error: message length is invalid"},
      {"chunk without its line end",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
       "Protocol error: message is invalid"},
      {"chunked body cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
       ""},
      {"no end chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n", ""},
      {"head cut short", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", ""},
      {"no head", "", ""},
      {"not HTTP", "SMTP 220 ready\r\n\r\n", "Unknown protocol"},
      {"line feed in Location", "HTTP/1.1 302 Found\r\nLocation: /a\nX-Injected: 1\r\n\r\n", ""},
      {"only interim answers", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    // The second round splits the answer at each byte, so a parser that expects a whole line or
    // chunk in one read would fail there.
    for (const bool bytewise : {false, true}) {
      SCOPED_TRACE(c.name + (bytewise ? ", a byte at a time" : ""));
      const ScriptedPeer peer(Answer(c.response, bytewise));
      try {
        // Coming back from Fetch at all is the failure, whatever the body holds.
        const std::string body = Fetch(Uri(peer));
        ADD_FAILURE() << "passed, with the body " << body;
      } catch (const HttpException& error) {
        if (!c.error.empty()) {
          EXPECT_EQ(error.Message(), c.error);
        }
        if (c.status != 0) {
          EXPECT_EQ(error.StatusCode(), c.status);
        }
      } catch (const Exception& error) {
        // An exception of another kind is accepted only where the case expects no particular
        // message.
        EXPECT_TRUE(c.error.empty()) << error.Message();
      }
    }
  }
  // A head without end fails once it passes the limit, not when memory runs out.
  const ScriptedPeer endless([&long_line](TcpStream& client) {
    client.ReadUntil(kEndOfHead);
    client.Write("HTTP/1.1 200 OK\r\n");
    // The client gives up partway, so the later lines are written to a peer that no longer reads.
    for (int i = 0; i < 100; ++i) client.Write(long_line);
  });
  // The message tells the limit on the head apart from a timeout or a closed connection, which
  // would raise too.
  EXPECT_RAISES(Fetch(Uri(endless)), Exception, "Read string is too large to process");
}

TEST(GoodAnswers, ArriveWholeInOnePieceOrByteByByte) {
  struct Case {
    std::string name;
    std::string response;
    std::string body;
  };
  // The extension after the chunk size 3 and the trailer after the last chunk must not show up in
  // the body. A 204 has no body whatever its Content-Length says; a client that believed the 5
  // would wait for bytes that never come.
  const Case cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
      {"chunks",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
       "3;ext=1\r\nhel\r\n2\r\nlo\r\n0\r\nTrailer: t\r\n\r\n",
       "hello"},
      {"until close", "HTTP/1.0 200 OK\r\n\r\nhello", "hello"},
      {"interim answers first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </s>\r\n\r\n"
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
       "hello"},
      {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    for (const bool bytewise : {false, true}) {
      SCOPED_TRACE(c.name + (bytewise ? ", a byte at a time" : ""));
      const ScriptedPeer peer(Answer(c.response, bytewise));
      TVxHttpWebRequest request(Uri(peer));
      request.SetReadWriteTimeout(5);
      const auto response = request.GetResponse();
      // The text 204 occurs in one answer only, so searching for it is enough to tell the expected
      // status.
      EXPECT_EQ(response->StatusCode(), c.response.find("204") == std::string::npos ? 200 : 204);
      EXPECT_EQ(response->ReadAsString(), c.body);
      TBytes more(4);
      EXPECT_EQ(response->Read(more), 0);  // The end stays the end.
    }
  }
}

TEST(GoodAnswers, ABodyUntilCloseThatStallsIsAFailureAndNotItsEnd) {
  // The script keeps the connection open after ab by waiting for the client, so the time limit
  // ends the read and not a close.
  const ScriptedPeer peer([](TcpStream& client) {
    client.ReadUntil(kEndOfHead);
    client.Write("HTTP/1.0 200 OK\r\n\r\nab");
    client.ReadSome();  // Until the client gives up.
  });
  // Declared outside the block because the response is read after the request is gone. The
  // request's limit of 1 has to go on applying to it.
  std::unique_ptr<TVxHttpWebResponse> response;
  {
    TVxHttpWebRequest request(Uri(peer));
    request.SetReadWriteTimeout(1);
    response = request.GetResponse();
  }  // The response outlives its request.
  // Without a length only a close marks the end. Returning ab here would pass a cut body off as a
  // whole one.
  EXPECT_THROW((void)response->ReadAsString(), SocketException);
}

TEST(Pool, TakesBackOnlyConnectionsReadToTheirEnd) {
  // Connections left by earlier tests would upset the count of heads below, so the pool starts
  // empty.
  TVxConnectionPoolManager::Clear();
  std::vector<std::string> heads;
  // The first connection serves two requests; the server closes the second after its answer.
  const ScriptedPeer peer({[&heads](TcpStream& client) {
                             // Each script serves one connection. The two reads here succeed only
                             // if the second request comes over the connection that the first one
                             // used.
                             heads.push_back(client.ReadUntil(kEndOfHead));
                             client.Write("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\na");
                             heads.push_back(client.ReadUntil(kEndOfHead));
                             // The body is read whole, yet Connection: close forbids putting this
                             // connection back, so the third fetch has to open another.
                             client.Write(
                                 "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n"
                                 "\r\nb");
                           },
                           [&heads](TcpStream& client) {
                             heads.push_back(client.ReadUntil(kEndOfHead));
                             client.Write("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc");
                           },
                           [&heads](TcpStream& client) {
                             heads.push_back(client.ReadUntil(kEndOfHead));
                             client.Write("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nd");
                           }});
  // With read_all false, one byte of the three is taken and the response aborted. The two bytes
  // still on their way would otherwise be taken for the start of the next answer on that
  // connection.
  const auto fetch = [&](bool read_all) {
    TVxHttpWebRequest request(Uri(peer));
    // The same group on each fetch lets the requests share connections.
    request.EditOptions().ConnectionGroupName = "pool test";
    request.SetReadWriteTimeout(5);
    auto response = request.GetResponse();
    if (!read_all) {
      TBytes first(1);
      (void)response->Read(first);
      response->Abort();
      return std::string(AsText(first));
    }
    return response->ReadAsString();
  };
  EXPECT_EQ(fetch(true), "a");
  EXPECT_EQ(fetch(true), "b");   // On the same connection, which the server then ends.
  EXPECT_EQ(fetch(false), "a");  // On a new one, which is given up half read.
  EXPECT_EQ(fetch(true), "d");
  // Four requests over three connections: two on the first and one on each of the others.
  EXPECT_EQ(heads.size(), 4);
  TVxConnectionPoolManager::Clear();
}

TEST(Redirects, AnotherOriginGetsNoneOfTheCredentials) {
  std::string second_head;
  // The second peer has to exist first, since its port goes into the Location that the first one
  // sends.
  const ScriptedPeer second(Record(second_head, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  std::string first_head;
  const ScriptedPeer first(
      Record(first_head, Format("HTTP/1.1 302 Found\r\nLocation: %s\r\nSet-Cookie: s=1; Path=/\r\n"
                                "Content-Length: 0\r\n\r\n",
                                Uri(second, "/landing"))));

  TVxHttpWebRequest request(Uri(first, "/start"));
  TVxHttpRequestOptions& options = request.EditOptions();
  options.Credentials.UserName = "ann";
  options.Credentials.Password = "secret";
  options.Cookies = {"session=42"};
  // The caller's own Authorization field competes with the credentials. The first server gets the
  // Basic form made from the credentials, and the second must get neither.
  options.Headers.Add("Authorization", "Bearer token");
  options.Host = "example.test";
  EXPECT_EQ(request.GetResponse()->ReadAsString(), "ok");
  EXPECT_EQ(request.CurrentUri(), Uri(second, "/landing"));

  // The Base64 text is ann:secret.
  EXPECT_THAT(first_head, HasSubstr("Authorization: Basic YW5uOnNlY3JldA=="));
  EXPECT_THAT(first_head, HasSubstr("Cookie: session=42"));
  EXPECT_THAT(second_head, HasSubstr("GET /landing HTTP/1.1\r\n"));
  // The Host override was meant for the first server, so after the redirect the field is made from
  // the new address again.
  EXPECT_THAT(second_head, HasSubstr(Format("Host: 127.0.0.1:%d", second.Port())));
  // Cookie covers both the caller's session cookie and s=1, which the first answer set. The names
  // and values are searched for as well, in case one travels in some other field.
  for (const char* gone : {"Authorization", "Cookie", "ann", "secret", "example.test"}) {
    EXPECT_THAT(second_head, Not(HasSubstr(gone))) << gone;
  }
}

TEST(Redirects, RelativeLocationsAndSeeOther) {
  std::vector<std::string> heads;
  const auto answer = [&heads](std::string response) {
    return [&heads, response](TcpStream& client) {
      std::string head = client.ReadUntil(kEndOfHead);
      // Adds the body to the recorded head. The mark is 16 characters long, so the number starts
      // right after it, and stoi stops at the line end. A request without the field is taken to
      // have no body.
      const size_t length_at = head.find("Content-Length: ");
      if (length_at != std::string::npos)
        head += client.Read(std::stoi(head.substr(length_at + 16)));
      heads.push_back(head);
      client.Write(response);
    };
  };
  // Locations resolve against the address of the request they answer: next?q=1 from /dir/start
  // gives /dir/next?q=1, and from there ../done gives /done. Each answer is a script of its own,
  // so each hop comes over a new connection.
  const ScriptedPeer peer(
      {answer("HTTP/1.1 301 Moved\r\nLocation: next?q=1\r\nSet-Cookie: k=v; Path=/; HttpOnly\r\n"
              "Content-Length: 0\r\n\r\n"),
       answer("HTTP/1.1 303 See Other\r\nLocation: ../done\r\nContent-Length: 0\r\n\r\n"),
       answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")});

  TVxHttpWebRequest request(Uri(peer, "/dir/start"));
  request.EditOptions().Method = TVxRequestMethod::rmPOST;
  request.EditOptions().ContentLength = 4;
  // Four bytes, as ContentLength promises. They have to be kept after the first send, because the
  // 301 makes the client send them again.
  request.WriteBytes(AsBytes("data"));
  EXPECT_EQ(request.GetResponse()->ReadAsString(), "ok");

  ASSERT_EQ(heads.size(), 3);
  EXPECT_THAT(heads[0], HasSubstr("POST /dir/start HTTP/1.1"));
  EXPECT_THAT(heads[1], HasSubstr("POST /dir/next?q=1 HTTP/1.1"));  // 301 keeps the POST.
  // Only name and value go back to the server; Path and HttpOnly are instructions to the client.
  EXPECT_THAT(heads[1], HasSubstr("\r\nCookie: k=v\r\n"));
  EXPECT_THAT(heads[1], HasSubstr("data"));
  // A 303 turns the POST into a GET, so both the body and the length that described it have to go.
  EXPECT_THAT(heads[2], HasSubstr("GET /done HTTP/1.1"));
  EXPECT_THAT(heads[2], Not(HasSubstr("Content-Length")));
  EXPECT_THAT(heads[2], Not(HasSubstr("data")));
}

TEST(Redirects, UseProxyAndAnEmptyLocationAreFailures) {
  for (const char* response : {"HTTP/1.1 305 Use Proxy\r\nLocation: http://evil/\r\n\r\n",
                               "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n"}) {
    const ScriptedPeer peer(Answer(response));
    try {
      (void)Fetch(Uri(peer));
      ADD_FAILURE() << response;
    } catch (const HttpException& error) {
      // The status stands at offset 9, right after "HTTP/1.1 ". The failure must carry the status
      // that stopped the request, even where a Location was given.
      EXPECT_EQ(error.StatusCode(), std::string_view(response).substr(9, 3) == "305" ? 305 : 302);
    }
  }
}

TEST(Retries, ResendTheWholeChunkedBodyOnlyFromAStreamThatCanSeek) {
  std::vector<std::string> bodies;
  const auto answer = [&bodies](std::string response) {
    return [&bodies, response](TcpStream& client) {
      client.ReadUntil(kEndOfHead);
      // Reads the chunks up to and including the last one, so the recorded text shows how the body
      // was split.
      bodies.push_back(client.ReadUntil("0\r\n\r\n"));
      client.Write(response);
    };
  };
  const std::string bad_gateway = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
  const ScriptedPeer peer(
      {answer(bad_gateway), answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")});

  // The stream is moved to position 1 before it is handed over, so the body is bcde. A retry has
  // to go back to that position, not to the start of the stream, which would send the a as well.
  TMemoryStream source(TBytes{'a', 'b', 'c', 'd', 'e'});
  (void)source.Seek(1, TSeekOrigin::soBeginning);
  TVxHttpWebRequest request(Uri(peer));
  request.EditOptions().Method = TVxRequestMethod::rmPUT;
  // With blocks of 3 the four bytes go out as a chunk of 3 and one of 1.
  request.EditOptions().SendBlockSize = 3;
  request.SetSendChunked(true);
  request.SetRequestStream(&source);
  // Replaces the pause before a retry, so the test does not wait for it.
  request.RetryWait = [](const TVxCancellationToken&, std::chrono::milliseconds) {};
  EXPECT_EQ(request.GetResponse()->StatusCode(), 200);
  ASSERT_EQ(bodies.size(), 2);
  EXPECT_EQ(bodies[0], "3\r\nbcd\r\n1\r\ne\r\n0\r\n\r\n");
  EXPECT_EQ(bodies[1], bodies[0]);

  // A handler's chunks cannot be fetched again.
  bodies.clear();
  const ScriptedPeer once(answer(bad_gateway));
  TVxHttpWebRequest handler_request(Uri(once));
  handler_request.EditOptions().Method = TVxRequestMethod::rmPUT;
  handler_request.SetSendChunked(true);
  int calls = 0;
  // An empty result ends the body. Asked again for a retry, the handler would return empty at
  // once, and the server would get an empty body that looks complete.
  handler_request.SetOnGetNextChunk([&calls] { return ++calls == 1 ? TBytes{'x'} : TBytes{}; });
  handler_request.RetryWait = request.RetryWait;
  try {
    (void)handler_request.GetResponse();
    ADD_FAILURE() << "an empty body passed for the whole";
  } catch (const HttpException& error) {
    // The failure is the server's own 502, since no second attempt may be made.
    EXPECT_EQ(error.StatusCode(), 502);
  }
}

TEST(AllowedStatuses, LetTheStatusPassButNotANetworkFailure) {
  const ScriptedPeer peer(Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"));
  TVxHttpWebRequest request(Uri(peer));
  // scUnknown is allowed as well, to show that even this does not turn a missing answer into a
  // response.
  request.EditOptions().AllowedStatusCodes = {TVxHttpStatusCode::scNotFound,
                                              TVxHttpStatusCode::scUnknown};
  const auto response = request.GetResponse();
  EXPECT_EQ(response->StatusCode(), 404);
  EXPECT_EQ(response->ReadAsString(), "gone");

  // Reads the request and closes without a word, so there is no status that the list could allow.
  const ScriptedPeer silent([](TcpStream& client) { client.ReadUntil(kEndOfHead); });
  TVxHttpWebRequest failing(Uri(silent));
  failing.EditOptions().AllowedStatusCodes = request.Options().AllowedStatusCodes;
  EXPECT_ANY_THROW((void)failing.GetResponse());
}

TEST(Abort, EndsAWaitingReadForGood) {
  const ScriptedPeer peer([](TcpStream& client) {
    client.ReadUntil(kEndOfHead);
    client.ReadSome();  // Until the client goes.
  });
  TVxHttpWebRequest request(Uri(peer));
  // Far longer than the 10 seconds allowed below, so that a quick end can only come from the
  // abort.
  request.SetReadWriteTimeout(30);
  // The pause gives the request time to be sent and the read time to start waiting. The thread
  // uses the request by reference, so it is joined before the request goes.
  TThread aborter([&request] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    request.Abort();
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_ANY_THROW((void)request.GetResponse());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  aborter.Join();
  // An aborted request stays aborted: a second call raises at once instead of trying again.
  EXPECT_THROW((void)request.GetResponse(), OperationCanceledException);
}

}  // namespace
}  // namespace tazmir

namespace tazmir {
namespace {

TEST(Pool, AbortsDoNotUseUpItsPlaces) {
  TVxConnectionPoolManager::Clear();
  constexpr int kRequests = 200;  // Twice the places of a pool.
  // One script for each request, since an aborted connection is not used again. Ten bytes are
  // announced and two sent, so no body here can be read to its end.
  std::vector<ScriptedPeer::Script> scripts(kRequests, [](TcpStream& client) {
    client.ReadUntil(kEndOfHead);
    client.Write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab");
    client.ReadSome();  // Until the client gives up.
  });
  // The last script serves the request that checks the pool after all the aborts.
  scripts.push_back(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  const ScriptedPeer peer(std::move(scripts));

  for (int i = 0; i < kRequests; ++i) {
    TVxHttpWebRequest request(Uri(peer));
    request.EditOptions().ConnectionGroupName = "aborts";
    request.SetReadWriteTimeout(20);
    auto response = request.GetResponse();
    // Each way of giving up, from this thread and from another while a read waits.
    switch (i % 4) {
      case 0:
        request.Abort();
        break;
      case 1:
        response->Abort();
        break;
      // The abort may come before the read starts or while it waits; both must raise. The braces
      // end the thread's scope before the request and the response go.
      case 2: {
        TThread aborter([&request] { request.Abort(); });
        EXPECT_ANY_THROW((void)response->ReadAsString());
        break;
      }
      default: {
        TThread aborter([&response] { response->Abort(); });
        EXPECT_ANY_THROW((void)response->ReadAsString());
      }
    }
  }
  // Comes after twice as many aborts as the pool has places. Had they kept their places, none
  // would be left for this request.
  TVxHttpWebRequest last(Uri(peer));
  last.EditOptions().ConnectionGroupName = "aborts";
  EXPECT_EQ(last.GetResponse()->ReadAsString(), "ok");

  // Nor do connections that never come about.
  const uint16_t refusing = test::FreePort();
  for (int i = 0; i < kRequests; ++i) {
    TVxHttpWebRequest request(Format("http://127.0.0.1:%d/", refusing));
    request.EditOptions().ConnectionGroupName = "aborts";
    // The type matters: once the places had run out, the failure would no longer be that of a
    // refused connection.
    EXPECT_THROW((void)request.GetResponse(), SocketException);
  }
  TVxConnectionPoolManager::Clear();
}

}  // namespace
}  // namespace tazmir

namespace tazmir {
namespace {

// Creating the socket is not enough, since IPv6 may be known to the system while ::1 has no
// interface. Binding shows that the address is there; the port stays zero, so the system picks a
// free one.
bool HasIpv6Loopback() {
  const int descriptor = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (descriptor < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(descriptor);
  return bound;
}

TEST(Ipv6, ABracketedAddressIsConnectedWithoutItsBrackets) {
  if (!HasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  // The server sends the head it received back as the body, so the test can inspect it. It prints
  // its port only once it listens, flushed so that the line arrives at once, and the last recv
  // holds the connection open until the client has finished.
  test::Process server({test::kSystemPython, "-c", R"py(
import socket, sys
s = socket.socket(socket.AF_INET6)
s.bind(("::1", 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
head = b""
while not head.endswith(b"\r\n\r\n"):
    head += c.recv(1)
c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n%s" % (len(head), head))
c.recv(1)
)py"});
  // If the server ended without printing, the port is empty and the request below fails instead of
  // the test reading a missing value.
  const std::string port = server.ReadLine().value_or("");
  TVxHttpWebRequest request("http://[::1]:" + port + "/six");
  request.EditOptions().IPVersion = TIPVersion::ivIPv6;
  request.SetReadWriteTimeout(10);
  const std::string head = request.GetResponse()->ReadAsString();
  // The brackets are back in the Host field, although the connection was made to the bare address.
  EXPECT_THAT(head, HasSubstr("GET /six HTTP/1.1\r\nHost: [::1]:" + port + "\r\n"));
}

}  // namespace
}  // namespace tazmir

namespace tazmir {
namespace {

// The most that is kept of the body of a failed answer, in bytes.
constexpr size_t kMebibyte = size_t{1} << 20;

// The status, the text and the body that a failed request raised with.
struct TFailure {
  int status = 0;
  std::string message;
  std::string body;
};

// An unexpected success is reported as a test failure and gives an empty result, which then fails
// the caller's checks too. Exceptions other than HttpException pass through.
TFailure FailureOf(TVxHttpWebRequest& request) {
  try {
    const auto response = request.GetResponse();
    ADD_FAILURE() << "passed with the status " << response->StatusCode();
  } catch (const HttpException& error) {
    return {error.StatusCode(), error.Message(), error.ServerMessage()};
  }
  return {};
}

TEST(ErrorBodies, AreKeptWholeUpToAMebibyteAndCutThereBetweenCharacters) {
  const auto with_length = [](const std::string& body) {
    return Format("HTTP/1.1 500 Oops\r\nContent-Length: %d\r\n\r\n", body.size()) + body;
  };
  // Splits the body into two chunks with their sizes in hex, so the bound is reached inside the
  // second one and the client has to count across chunks.
  const auto in_two_chunks = [](const std::string& body) {
    const size_t half = body.size() / 2;
    return Format(
        "HTTP/1.1 500 Oops\r\nTransfer-Encoding: chunked\r\n\r\n%x\r\n%s\r\n%x\r\n%s\r\n0\r\n\r\n",
        half, body.substr(0, half), body.size() - half, body.substr(half));
  };
  const std::string most(kMebibyte, 'a');
  // A two-byte character that the bound would split.
  const std::string across = std::string(kMebibyte - 1, 'a') + "\xC3\xA9" + "b";
  struct Case {
    std::string name;
    std::string response;
    std::string kept;
  };
  // In the text with é, its two bytes are the last within the bound and the first beyond it.
  // Cutting at the bound would leave a lone C3, so one byte less is kept.
  const Case cases[] = {
      {"a mebibyte by length", with_length(most), most},
      {"a mebibyte in chunks", in_two_chunks(most), most},
      {"a byte more by length", with_length(most + "b"), most},
      {"a byte more in chunks", in_two_chunks(most + "b"), most},
      {"a character across the bound by length", with_length(across),
       across.substr(0, kMebibyte - 1)},
      {"a character across the bound in chunks", in_two_chunks(across),
       across.substr(0, kMebibyte - 1)},
      // Its end is the end of the connection, so it is not waited for.
      {"until close", "HTTP/1.0 500 Oops\r\n\r\nbody", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptedPeer peer(Answer(c.response));
    TVxHttpWebRequest request(Uri(peer));
    request.SetReadWriteTimeout(5);
    const TFailure failure = FailureOf(request);
    EXPECT_EQ(failure.status, 500);
    EXPECT_EQ(failure.message, "Oops");
    // Compares by hand because EXPECT_EQ would print both texts, a mebibyte each, on failure.
    EXPECT_TRUE(failure.body == c.kept) << failure.body.size() << " bytes kept";
  }
}

// What a request that failed came to in a child process of its own, where the peak of memory grows
// by what the request took and nothing else.
struct TFailureInChild {
  // Stays 0 if the request raised nothing, and becomes -1 if it raised something other than
  // HttpException.
  int status = 0;
  size_t kept = 0;
  bool kept_the_start = false;  // Whole copies of the block, and nothing else.
  long peak_growth_kib = 0;
};

// The peak never goes down, so only the difference between two readings says what a request took,
// and an earlier, higher peak in the same process would hide it.
long PeakMemoryKib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The child is forked before the peer's thread starts, so that no lock can be held in it by a
// thread that it does not have. It learns the peer's port from a pipe, and starts no thread.
TFailureInChild FailInChild(const ScriptedPeer::Script& script,
                            const std::function<void(TVxHttpWebRequest&, uint16_t port)>& setup,
                            std::string_view block) {
  // Ordinary memory is copied by fork, so the child's results would be lost. A shared mapping lets
  // the parent read what the child wrote, even after the child has ended.
  void* shared = ::mmap(nullptr, sizeof(TFailureInChild), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw std::runtime_error("no shared memory");
  auto& outcome = *static_cast<TFailureInChild*>(shared);
  // Cleared before the fork, so a child that dies early leaves zeros.
  outcome = {};
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
  TFileDescriptor reader(ends[0]);
  TFileDescriptor writer(ends[1]);

  const pid_t child = ::fork();
  if (child == 0) {
    // Closes the child's copy of the writing end. While it stayed open, the read below would never
    // see the end of the pipe if the parent went away without writing.
    writer = TFileDescriptor();
    uint16_t port = 0;
    // _exit skips destructors and exit handlers, which belong to the parent's test run. The 1
    // shows up in the status that the parent checks.
    if (::read(reader.get(), &port, sizeof port) != sizeof port) ::_exit(1);
    TVxHttpWebRequest request;
    setup(request, port);
    request.SetReadWriteTimeout(20);
    // Read after the setup, so that only the request itself counts.
    const long before = PeakMemoryKib();
    try {
      (void)request.GetResponse();
    } catch (const HttpException& error) {
      const std::string& kept = error.ServerMessage();
      outcome.status = error.StatusCode();
      outcome.kept = kept.size();
      // The length has to be a multiple of the block, and then each piece is compared with it. An
      // empty text would pass as well, which is why callers check kept too.
      outcome.kept_the_start = kept.size() % block.size() == 0;
      for (size_t at = 0; at < kept.size(); at += block.size()) {
        outcome.kept_the_start =
            outcome.kept_the_start && kept.compare(at, block.size(), block) == 0;
      }
    } catch (...) {
      outcome.status = -1;
    }
    outcome.peak_growth_kib = PeakMemoryKib() - before;
    ::_exit(0);
  }
  // Only the child reads from the pipe.
  reader = TFileDescriptor();
  {
    // The block keeps the peer alive until waitpid returns. Until the port arrives, the child
    // waits in its read, so it cannot connect before the peer listens.
    const ScriptedPeer peer(script);
    const uint16_t port = peer.Port();
    EXPECT_EQ(::write(writer.get(), &port, sizeof port), sizeof port);
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    // Zero means that the child reached its last _exit; a signal or the early _exit(1) gives
    // another value.
    EXPECT_EQ(status, 0);
  }
  // Copied before the unmapping, because outcome refers into the mapped memory.
  const TFailureInChild result = outcome;
  ::munmap(shared, sizeof(TFailureInChild));
  return result;
}

TEST(ErrorBodies, OneOf64MebibytesCostsLittleMemory) {
  constexpr size_t kBodySize = 64 * kMebibyte;
  std::string block(65536, ' ');
  // 65536 is not a multiple of 26, so the alphabet breaks off at each block's end. A lost or
  // doubled piece shifts the pattern and fails the comparison, which a single repeated letter
  // would not.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  const auto direct = [](TVxHttpWebRequest& request, uint16_t port) {
    request.SetRequestUri(Format("http://127.0.0.1:%d/", port));
  };
  // What a body as long as the bound costs, the sanitizers' bookkeeping included.
  const TFailureInChild kept_whole =
      FailInChild(Answer(Format("HTTP/1.1 500 Oops\r\nContent-Length: %d\r\n\r\n%s", kMebibyte,
                                test::Repeat(block, kMebibyte / block.size()))),
                  direct, block);
  // This run is the yardstick for the memory of the others, so the test stops here if it did not
  // keep the whole body.
  ASSERT_EQ(kept_whole.kept, kMebibyte);

  const std::string length = Format("Content-Length: %d\r\n", kBodySize);
  const std::string chunked = "Transfer-Encoding: chunked\r\n";
  struct Case {
    std::string name;
    std::string head;
    bool chunks;
    bool ends;  // An endless body comes until the server gives up, short of its end.
    bool from_proxy;
  };
  // The endless answer by length announces 10 to the power of 18 bytes, and the one in chunks
  // never sends its last chunk. Both stop after 64 MiB, so a client that read on to the end would
  // miss it.
  const Case cases[] = {
      {"by length", "HTTP/1.1 500 Oops\r\n" + length, false, true, false},
      {"in chunks", "HTTP/1.1 500 Oops\r\n" + chunked, true, true, false},
      {"endless by length", "HTTP/1.1 500 Oops\r\nContent-Length: 1000000000000000000\r\n", false,
       false, false},
      {"endless in chunks", "HTTP/1.1 500 Oops\r\n" + chunked, true, false, false},
      {"from a proxy that refuses CONNECT",
       "HTTP/1.1 407 Proxy Authentication Required\r\n" + length, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What the client leaves unread is dropped, fast, once it has closed.
    const auto answer = [&](TcpStream& client) {
      client.ReadUntil(kEndOfHead);
      client.Write(c.head + "\r\n");
      // The size line reads 10000, which is 65536 in hex.
      const std::string chunk = Format("%x\r\n%s\r\n", block.size(), block);
      for (size_t sent = 0; sent < kBodySize; sent += block.size()) {
        client.Write(c.chunks ? chunk : block);
      }
      if (c.chunks && c.ends) client.Write("0\r\n\r\n");
    };
    // Nothing has to listen at the target address, since the proxy's 407 ends the request before
    // anything is sent on.
    const auto through_proxy = [](TVxHttpWebRequest& request, uint16_t port) {
      request.SetRequestUri("http://127.0.0.1:1/");
      request.EditOptions().Proxy = {.Address = "127.0.0.1", .Port = port};
    };
    const TFailureInChild failure = c.from_proxy ? FailInChild(answer, through_proxy, block)
                                                 : FailInChild(answer, direct, block);
    EXPECT_EQ(failure.status, c.from_proxy ? 407 : 500);
    // Each of these bodies is longer than the bound, so exactly a mebibyte is left of it, 16
    // blocks.
    EXPECT_EQ(failure.kept, kMebibyte);
    EXPECT_TRUE(failure.kept_the_start);
    // The margin is an eighth of the body: 65536 KiB / 8 = 8192 KiB over the yardstick. A client
    // that held the whole body would exceed it many times over.
    EXPECT_LT(failure.peak_growth_kib, kept_whole.peak_growth_kib + kBodySize / 1024 / 8);
  }
}

TEST(ErrorBodies, TheConnectionOfACutOneIsNotUsedAgain) {
  TVxConnectionPoolManager::Clear();
  std::string after_the_error;
  std::string second_head;
  ScriptedPeer peer(
      {[&after_the_error](TcpStream& client) {
         client.ReadUntil(kEndOfHead);
         // Twice the bound, so a mebibyte is still unread when the client cuts the body.
         client.Write(Format("HTTP/1.1 500 Oops\r\nContent-Length: %d\r\n\r\n", 2 * kMebibyte));
         client.Write(std::string(2 * kMebibyte, 'x'));
         // If the client used this connection again, the head of the second request would land
         // here and not with the second script.
         after_the_error = client.ReadUntil(kEndOfHead);  // Nothing, once the client has closed.
       },
       Record(second_head, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfresh")});
  // Makes a new request on each call. They share a group, so only the state of the connection can
  // keep the second from using the first one's.
  const auto request = [&peer] {
    auto request = std::make_unique<TVxHttpWebRequest>(Uri(peer));
    request->EditOptions().ConnectionGroupName = "cut error body";
    request->SetReadWriteTimeout(5);
    return request;
  };
  EXPECT_EQ(FailureOf(*request()).body.size(), kMebibyte);
  EXPECT_EQ(request()->GetResponse()->ReadAsString(), "fresh");
  // The peer's thread may still be storing after_the_error when the second answer arrives, so it
  // has to end before the strings are read.
  peer.Join();
  EXPECT_EQ(after_the_error, "");
  EXPECT_THAT(second_head, HasSubstr("GET / HTTP/1.1\r\n"));
  TVxConnectionPoolManager::Clear();
}

}  // namespace
}  // namespace tazmir
