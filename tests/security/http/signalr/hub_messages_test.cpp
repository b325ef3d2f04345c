/*
 * Checks the text form of hub messages and the rules that their construction enforces. Each text
 * is compared whole, so a change in spacing, member order or the marking of nulls fails here.
 */
#include "security/http/signalr/hub_messages.h"

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(HubMessages, TextForms) {
  // Text in arguments and items stands bare, while ids, targets and errors are quoted. A
  // completion without a result has no Result member, as for id 3, but a null result still shows
  // one, as for id 5.
  const std::pair<std::string, const char*> kCases[] = {
      {TVxInvocationMessage("1", "Send", {"a", Null}).ToString(),
       R"(InvocationMessage { InvocationId: "1", Target: "Send", Arguments: [ a, <null> ], StreamIds: [  ] })"},
      {TVxStreamInvocationMessage("2", "Feed", {}, {"s", "t"}).ToString(),
       R"(StreamInvocation { InvocationId: "2", Target: "Feed", Arguments: [  ], StreamIds: [ s, t ] })"},
      {TVxCompletionMessage::Empty("3").ToString(),
       R"(Completion { InvocationId: "3", Error: <null> })"},
      {TVxCompletionMessage::WithError("4", "no").ToString(),
       R"(Completion { InvocationId: "4", Error: "no" })"},
      {TVxCompletionMessage::WithResult("5", Null).ToString(),
       R"(Completion { InvocationId: "5", Error: <null>, Result: <null> })"},
      {TVxCompletionMessage::WithResult("6", 7).ToString(),
       R"(Completion { InvocationId: "6", Error: <null>, Result: 7 })"},
      {TVxStreamItemMessage("8", "x").ToString(), R"(StreamItem { InvocationId: "8", Item: x })"},
  };
  for (const auto& [text, expected] : kCases) EXPECT_EQ(text, expected);
}

TEST(HubMessages, Rules) {
  EXPECT_RAISES(TVxCompletionMessage("1", "x", 1, true), ArgumentException, kErrorAndResult);
  // An invocation needs a target, so an empty one is refused.
  EXPECT_THROW(TVxInvocationMessage("1", "", {}), ArgumentException);
  // Compares addresses, not contents: each call has to return the same object.
  EXPECT_EQ(&TVxPingMessage::Instance(), &TVxPingMessage::Instance());
}

}  // namespace
}  // namespace tazmir
