/*
 * Runs the JSON hub protocol and its handshake against fixed bytes and against a JavaScript client
 * run in node. The fixture puts text into a pipe and keeps what the pipe returns in `input_`; each
 * parse then takes one record off the front, up to its 0x1E terminator. The binder tells the
 * parser which types a target's arguments, results and stream items must have. Tests therefore
 * check both the message that comes out and what is left in `input_`.
 */
#include "security/http/signalr/hub_protocol.h"

#include "foundation/errors.h"
#include "runtime/stream.h"
#include "runtime/text.h"
#include "security/http/signalr/handshake.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using enum TVarType;

// Knows two targets: "Send" takes a string and an integer, and "Sum" takes its integers packed in
// one array. For other targets it returns nullopt, which is not the same as a list of no
// parameters.
struct TBinder : IVxInvocationBinder {
  std::optional<TParameters> GetParameterTypes(std::string_view target) override {
    if (target == "Send") return TParameters{{{varString}, {varInteger}}};
    if (target == "Sum") return TParameters{{{varInteger}}, /*PackedArguments=*/true};
    return std::nullopt;
  }
  TExtTypeInfo GetReturnType(std::string_view) override { return {varInteger}; }
  TExtTypeInfo GetStreamItemType(std::string_view) override { return {varInteger}; }
};

// A published client's JSON hub protocol, which scripts/install-packages test puts in place.
std::string Peer(const char* direction, std::string_view input) {
  // The program's error output is merged into its result, so a failing script shows up in the
  // comparison instead of vanishing.
  return test::RunProgram({"node", test::TestFile("security/http/signalr/peer.js"), direction,
                           test::TestFile("support/npm/node_modules")},
                          input, test::Process::Stderr::kIntoOutput);
}

// The sequence in `input_` comes from the pipe's buffer, so `pipe_` has to stay in place for as
// long as `input_` is parsed.
class HubProtocol : public testing::Test {
 protected:
  // Sets `input_` to the bytes, in the segments of a pipe.
  void Receive(std::string_view bytes) {
    pipe_.emplace();
    // One byte goes in at a time, so the pipe decides where segments end and a long input spans
    // several of them.
    for (const char c : bytes) pipe_->Writer().Append(AsBytes({&c, 1}));
    ReadPipe();
  }

  void ReadPipe() {
    // The writer is completed before the read, so the one Read has all the bytes to return.
    pipe_->Writer().Complete();
    input_ = pipe_->Reader().Read().Buffer;
  }

  std::unique_ptr<TVxHubMessage> Next() { return protocol_.TryParseMessage(input_, binder_); }

  std::unique_ptr<TVxHubMessage> Parse(const std::string& record) {
    Receive(record + "\x1E");
    return Next();
  }

  TVxJsonHubProtocol protocol_;
  TBinder binder_;
  std::optional<TVxPipe> pipe_;
  TVxReadOnlySequence input_;
};

TEST_F(HubProtocol, PeerReadsWhatWeWrite) {
  // The texts hold a quote and 0x1E, the byte that ends a record; unescaped, either would break
  // the framing or the JSON. The empty id means that no invocationId is written.
  TVxInvocationMessage call("", "Send", {"a\x1E\"é", 1.5, Null}, false, {"s"});
  call.Headers.Add("na\"me\x1E", "value");
  TMemoryStream output;
  for (const TVxHubMessage* message :
       std::initializer_list<const TVxHubMessage*>{&call, &TVxPingMessage::Instance()}) {
    protocol_.WriteMessage(*message, output);
  }
  // Packed arguments travel as one argument that is an array: 1 and 2 become [[1,2]], not [1,2].
  protocol_.WriteMessage(TVxInvocationMessage("1", "Sum", {1, 2}, /*packed_arguments=*/true),
                         output);
  protocol_.WriteMessage(TVxStreamItemMessage("2", true), output);
  protocol_.WriteMessage(TVxCompletionMessage::WithResult("3", 4), output);
  protocol_.WriteMessage(TVxCompletionMessage::WithError("4", "no"), output);
  protocol_.WriteMessage(TVxCloseMessage("bye"), output);
  const int64_t written = output.Size();
  EXPECT_RAISES(protocol_.WriteMessage(TVxHandshakeResponseMessage(0), output),
                InvalidOperationException, "Unsupported message type: TVxHandshakeResponseMessage");
  // A refused message must add nothing to the output, or the next record would follow a broken
  // one.
  EXPECT_EQ(output.Size(), written);

  // The records byte for byte, as the protocol lays them out.
  EXPECT_EQ(std::string(AsText(output.Bytes())),
            "{\"type\":1,\"headers\":{\"na\\\"me\\u001E\":\"value\"},\"target\":\"Send\","
            "\"arguments\":[\"a\\u001E\\\"\xC3\xA9\",1.5,null],\"streamIds\":[\"s\"]}\x1E"
            "{\"type\":6}\x1E"
            "{\"type\":1,\"invocationId\":\"1\",\"target\":\"Sum\",\"arguments\":[[1,2]]}\x1E"
            "{\"type\":2,\"invocationId\":\"2\",\"item\":true}\x1E"
            "{\"type\":3,\"invocationId\":\"3\",\"result\":4}\x1E"
            "{\"type\":3,\"invocationId\":\"4\",\"error\":\"no\"}\x1E"
            "{\"type\":7,\"error\":\"bye\"}\x1E");
  EXPECT_EQ(Peer("read", AsText(output.Bytes())),
            R"([{"type":1,"headers":{"na\"me\u001e":"value"},"target":"Send",)"
            R"("arguments":["a\u001e\"é",1.5,null],"streamIds":["s"]},{"type":6},)"
            R"({"type":1,"invocationId":"1","target":"Sum","arguments":[[1,2]]},)"
            R"({"type":2,"invocationId":"2","item":true},{"type":3,"invocationId":"3","result":4},)"
            R"({"type":3,"invocationId":"4","error":"no"},{"type":7,"error":"bye"}])");
}

TEST_F(HubProtocol, WeReadWhatPeerWrites) {
  // Written in our order of members, so that what we make of each record writes the same bytes.
  const std::string records = Peer("write", R"([
      {"type":1,"headers":{"h":"v"},"target":"Send","arguments":["\u001e)" +
                                                std::string(5000, 'x') + R"(",7]},
      {"type":1,"invocationId":"1","target":"Sum","arguments":[[1,2,3]]},
      {"type":2,"invocationId":"2","item":5}, {"type":3,"invocationId":"3"},
      {"type":4,"invocationId":"4","target":"Send","arguments":["",null],"streamIds":["a","b"]},
      {"type":5,"invocationId":"5"}, {"type":6}, {"type":7}])");
  // Adds the start of a record with no terminator, which has to stay unread after the complete
  // ones.
  Receive(records + R"({"type":)");
  // Makes sure that the input really is split, since the 5000 letters are there to carry a record
  // across a segment boundary.
  EXPECT_FALSE(input_.IsSingleSegment());

  TMemoryStream again;
  while (const auto message = Next()) protocol_.WriteMessage(*message, again);
  // The two sides differ in the case of the hex digits in the escape for 0x1E, so that is evened
  // out before comparing.
  EXPECT_EQ(ReplaceAll(AsText(again.Bytes()), "u001E", "u001e"), records);
  // The 8 bytes are the unfinished {"type": that was added after the records.
  EXPECT_EQ(input_.GetLength(), 8u);
}

TEST_F(HubProtocol, WaitsForTheWholeRecord) {
  Receive(R"({"type":6})");
  EXPECT_EQ(Next(), nullptr);
  // All 10 bytes of the JSON are still there: without the terminator, even a complete object is
  // not consumed.
  EXPECT_EQ(input_.GetLength(), 10u);
}

TEST_F(HubProtocol, PassesOverWhatItDoesNotKnow) {
  EXPECT_EQ(Parse(R"({"type":99})"), nullptr);
  EXPECT_TRUE(input_.IsEmpty());
  // The arguments come before the target and the type comes last, so the parser cannot bind or
  // choose a message until it has read the whole object. The nested "type" and the stray 5 must
  // not mislead it. The binder does not know "Other", so the message keeps no arguments.
  const auto message = Parse(R"({"x":{"type":[2]},"arguments":[1],"target":"Other",5,"type":1})");
  EXPECT_EQ(
      CheckedCast<TVxInvocationMessage>(*message).ToString(),
      R"(InvocationMessage { InvocationId: "", Target: "Other", Arguments: [  ], StreamIds: [  ] })");
}

TEST_F(HubProtocol, ValuesThatDoNotBindBecomeMessages) {
  // A value of the wrong type does not raise out of the parser: it gives a message that carries
  // the exception, and this returns that exception's text.
  const auto failure = [this](const std::string& call) {
    return CheckedCast<TVxInvocationBindingFailureMessage>(*Parse(R"({"type":1,)" + call + "}"))
        .BindingFailure->Message();
  };
  EXPECT_EQ(failure(R"("target":"Send","arguments":[1])"),
            "Invocation provides 1 argument(s) but target expects 2");
  EXPECT_TRUE(failure(R"("target":"Send","arguments":["a","b"])").starts_with("Error binding"));
  // "Sum" wants an array as its single argument, so a bare 1 does not bind.
  EXPECT_TRUE(failure(R"("target":"Sum","arguments":[1])").starts_with("Error binding"));
  // The id survives a failed item, so the failure can still be matched to its stream.
  EXPECT_EQ(CheckedCast<TVxStreamBindingFailureMessage>(
                *Parse(R"({"type":2,"invocationId":"9","item":{}})"))
                .Id,
            "9");
}

TEST_F(HubProtocol, RefusesBadRecords) {
  const std::pair<const char*, const char*> kCases[] = {
      {"[]", "Unexpected JSON token type 'jtArray'. Expected a JSON Object"},
      {R"({"type":6)", "Unexpected end when reading JSON"},
      {R"({"type" 6})", "Error reading JSON: \r\nInvalid value separator"},
      {R"({"Type":6})", "Missing required property 'type'. "},
      {R"({"type":"6"})", "Expected 'type' to be of type jtNumber"},
      {R"({"type":4,"target":"a"})", "Missing required property 'invocationId'. "},
      {R"({"type":1,"arguments":{}})", "Expected 'arguments' to be of type jtArray"},
      {R"({"headers":{"a":1}})", "Expected header 'a' to be of type jtString"},
      {R"({"type":3,"invocationId":"1","error":"x","result":1})", kErrorAndResult},
  };
  for (const auto& c : kCases) {
    EXPECT_RAISES(Parse(c.first), InvalidDataException, c.second);
    // The bad record is consumed even though parsing raised, so the next call does not meet it
    // again.
    EXPECT_TRUE(input_.IsEmpty());
  }
}

TEST_F(HubProtocol, ShakesHands) {
  pipe_.emplace();
  TVxHandshakeProtocol::WriteRequestMessage({"json", 1}, pipe_->Writer());
  TVxHandshakeProtocol::WriteResponseMessage(TVxHandshakeResponseMessage(2, "no"), pipe_->Writer());
  ReadPipe();
  EXPECT_EQ(AsText(input_.ToArray()),
            "{\"protocol\":\"json\",\"version\":1}\x1E{\"error\":\"no\",\"minorVersion\":2}\x1E");
  // Both records lie in one buffer. Each call takes exactly one, so the third finds nothing and
  // returns an empty optional rather than raising.
  EXPECT_EQ(TVxHandshakeProtocol::TryParseRequestMessage(input_)->Protocol, "json");
  EXPECT_EQ(TVxHandshakeProtocol::TryParseResponseMessage(input_)->Error, "no");
  EXPECT_FALSE(TVxHandshakeProtocol::TryParseResponseMessage(input_));

  // The first record lacks its version, and the second has the "type" member of a hub message
  // where a handshake answer is due.
  Receive("{\"protocol\":\"json\"}\x1E{\"type\":1}\x1E");
  EXPECT_RAISES(TVxHandshakeProtocol::TryParseRequestMessage(input_), InvalidDataException,
                R"(Missing required property 'version'. Message content: {"protocol":"json"})");
  EXPECT_RAISES(TVxHandshakeProtocol::TryParseResponseMessage(input_), InvalidDataException,
                "Expected a handshake response from the server");
}

}  // namespace
}  // namespace tazmir
