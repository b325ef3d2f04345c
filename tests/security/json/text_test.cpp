/*
 * Checks the JSON text reader and writer from several sides. Random trees travel to Python and
 * back, tables pair an input with its rewritten text or its error message, and a few tests drive
 * TJSONTextReader and TJSONTextWriter call by call. Most checks go through Parse and TextOf, so a
 * failure there can come from either direction; the direct tests tell the two apart. Reading by
 * hand needs SetText or SetStream first, then BeginRead, then tags.
 */
#include <cmath>

#include "security/json/documents.h"
#include "security/json/text/text_reader.h"
#include "security/json/text/text_writer.h"
#include "support/files.h"
#include "support/process.h"

namespace tazmir::test {
namespace {

using enum TCRJSONTag;

// Both Python runs start with this text, and the fixed seed makes them build the same TREES, so
// the second run can compare without being sent the originals. At depth 0 only kinds 0 to 4 can be
// drawn, which ends the recursion. text() gives at least one character because the reader refuses
// an empty member name.
constexpr char kRandomTrees[] = R"py(
import json, random, sys
random.seed(19)
LETTERS = [chr(c) for c in range(32)] + list('"\\/ u0{}[],:\x7f\xe9\u2028\uffff\U0001F600\U0010FFFF')
def text(): return "".join(random.choices(LETTERS, k=random.randint(1, 12)))
def tree(depth):
    kind = random.randrange(7 if depth else 5)
    if kind == 5: return [tree(depth - 1) for _ in range(random.randrange(5))]
    if kind == 6: return {text(): tree(depth - 1) for _ in range(random.randrange(5))}
    return [None, random.random() < 0.5, random.randint(-10**25, 10**25),
            random.uniform(-1, 1) * 10.0 ** random.randint(-30, 30), text()][kind]
TREES = [{"".join(LETTERS): ["", "".join(LETTERS)]}] + [[tree(4), tree(4)] for _ in range(200)]
)py";

TEST(JSONText, RandomTreesTravelToPythonAndBack) {
  // Each tree is printed twice: indented with non-ASCII characters escaped, then on one line with
  // them raw. A zero byte can separate the texts because json.dumps escapes control characters
  // inside strings.
  const auto texts = Split(RunPython(std::string(kRandomTrees) + R"py(
for each in TREES:
    for text in json.dumps(each, indent=1), json.dumps(each, ensure_ascii=False):
        sys.stdout.buffer.write(text.encode() + b"\0")
)py"),
                           '\0');
  // One fixed tree and 200 random ones, two texts each, make 402. The exact count matters because
  // the loop reads texts[i + 1].
  ASSERT_EQ(texts.size(), 402u);
  std::string written;
  for (size_t i = 0; i < texts.size(); i += 2) {
    const JSONValuePtr tree = Parse(texts[i]);
    EXPECT_TRUE(tree->IsEqual(*Parse(texts[i + 1]))) << texts[i];
    // Python reads one document per line, so this relies on the writer escaping line breaks inside
    // strings.
    written += TextOf(tree) + '\n';
  }
  EXPECT_EQ(RunPython(std::string(kRandomTrees) +
                          "print([json.loads(line) for line in sys.stdin.buffer] == TREES)",
                      written),
            "True\n");
}

// The comparison is byte for byte, so kEveryKind has to stay in the exact form the writer
// produces: its spacing, letter case and escapes.
TEST(JSONText, EveryKindIsWrittenAsItWasRead) { EXPECT_EQ(TextOf(Parse(kEveryKind)), kEveryKind); }

TEST(JSONText, ReadsMoreThanItWrites) {
  for (const auto& [text, written] : std::initializer_list<std::pair<const char*, const char*>>{
           {"", ""},
           {" } ", ""},
           {"/* no */ 1", ""},
           {"'a'", ""},
           {"and", ""},
           {"1 2", "1"},
           {"\xEF\xBB\xBF[1]", "[1]"},
           {"{,a:b 2:TRUE,c:NULL,}", R"({"a":"b","2":true,"c":null})"},
           {"[+1 -Inf,+Inf,1e+5]", "[+1,-Inf,+Inf,1e+5]"},
           {R"(["\\","\q\u12","\ud83d","\ude00\ud83d\u0041"])", R"(["\\","\\q\\u12","�","��A"])"},
           {R"({"\u0061\/":"\u001e"})", R"({"a/":"\u001E"})"},
           {R"({ "$NUMBERLONG" : "5" })", R"({"$numberLong":"5"})"},
           {R"({"a":1,"$numberLong":"x"})", R"({"a":1,"$numberLong":"x"})"},
           {R"({"$oid":"abcdefabcdefabcdefabcdef"})", R"({"$oid":"ABCDEFABCDEFABCDEFABCDEF"})"},
           {R"({"$binary":"\u002f\/8=","$type":"0"})", R"({"$binary":"//8=","$type":"0"})"},
           {R"({"$date":"0001-01-01"})", R"({"$date":"0001-01-01 00:00:00.000"})"},
           {R"({"$date":"1899-12-29 6:00:01"})", R"({"$date":"1899-12-29 06:00:01.000"})"},
       }) {
    EXPECT_EQ(TextOf(Parse(text)), written) << text;
  }
}

TEST(JSONText, RefusesWhatIsMalformed) {
  // The message tells which kind of value was being read. A quote directly after the digits in
  // 1"b" spoils the number, although the table above accepts members parted by a blank alone.
  // 9223372036854775808 is one more than an Int64 holds, 4294967295 is too big for a signed 32-bit
  // t, and the two $oid texts fail on a G and on having 23 digits instead of 24.
  for (const auto& [text, message] : std::initializer_list<std::pair<const char*, const char*>>{
           {R"({"a",1})", "Invalid Object"},
           {R"({"a":1])", "Invalid Object"},
           {R"({"":1})", "Invalid value"},
           {R"({"a":})", "Invalid value"},
           {"[:]", "Invalid value"},
           {"[1}", "Invalid Array"},
           {R"(["a\"])", "Invalid Array"},
           {R"({"a":1"b":2})", "Invalid Number"},
           {"[1.]", "Invalid Number"},
           {"[1e]", "Invalid Number"},
           {"[- 1]", "Invalid Number"},
           {R"({"$oid":"0123456789ABCDEF0123456G"})", "Invalid ObjectId"},
           {R"({"$oid":"0123456789ABCDEF0123456"})", "Invalid ObjectId"},
           {R"({"$numberLong":5})", "Invalid Int64"},
           {R"({"$numberLong":"0x10"})", "Invalid Int64"},
           {R"({"$numberLong":"9223372036854775808"})", "Invalid Int64"},
           {R"({"$date":"03-04"})", "Invalid DateTime"},
           {R"({"$date":"2021-02-30"})", "Invalid DateTime"},
           {R"({"$timestamp":{"t":4294967295,"i":1}})", "Invalid TimeStamp"},
           {R"({"$minkey":1.0})", "Invalid Key"},
           {R"({"$undefined":false})", "Invalid Undefined"},
           {R"({"$regex":"a"})", "Invalid Regex"},
           {R"({"$binary":"","$type":0})", "Invalid Binary"},
           {R"({"$ref":"#/a"})", "Invalid DBPointer"},
           {R"({"$numberDecimal":"1","b":2})", "Invalid Decimal128"},
           {R"([{"$scope":"x"},{"a":1}])", "Invalid JavaScript"},
           {R"({"$code":"x","$scope":{"$minkey":1}})", "Invalid JavaScript"},
       }) {
    EXPECT_RAISES(Parse(text), JSONException, message) << text;
  }
  // A raw control character is reported by the parser itself, with its code in the message, not as
  // an invalid kind of value.
  EXPECT_RAISES(Parse("[\x01]"), Exception, "Parser: The unknown symbol $01  '\x01'");
  EXPECT_THROW(TJSONTextReader().BeginRead(), ArgumentException);
}

TEST(JSONText, EveryTruncationFails) {
  // Starts at 1 because empty text is no error, and stops before the full size, which parses.
  for (size_t size = 1; size < kEveryKind.size(); ++size) {
    const auto message = MessageOf<JSONException>([&] { Parse(kEveryKind.substr(0, size)); });
    EXPECT_TRUE(message.starts_with("Invalid ")) << size;
  }
}

TEST(JSONText, NestingIsLimited) {
  // nested(2) is "[[]]".
  const auto nested = [](size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // 512 levels is the deepest nesting accepted; one more is refused.
  EXPECT_EQ(TextOf(Parse(nested(512))), nested(512));
  EXPECT_RAISES(Parse(nested(513)), JSONException, "Invalid Array");
  EXPECT_RAISES(Parse(std::string(100'000, '[')), JSONException, "Invalid Array");
  // These texts are never closed and would fail in any case. What counts is that 100,000 levels
  // end in an exception and don't exhaust the stack, also when the nesting runs through $scope.
  for (std::string_view level : {"{a:", R"({"$code":"","$scope":{a:)"}) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += level;
    EXPECT_RAISES(Parse(text), JSONException, "Invalid Object");
  }
}

TEST(JSONTextReader, SkipValueKeepsTheMembersAfterIt) {
  for (std::string value : {"1e5", R"("}")", "null", "[]", R"({"a":[1,{"b":"]"}],"c":2})",
                            R"({"$numberLong":"5"})", R"({"$timestamp":{"t":1,"i":2}})"}) {
    TJSONTextReader reader;
    // The text begins where a member's value would, without the opening brace. After SkipValue the
    // reader must stand right before ",next}", so brackets inside strings, as in "}" or "]", must
    // not be counted.
    reader.SetText(value + ",next}");
    reader.BeginRead();
    reader.ReadTag();
    reader.SkipValue();
    EXPECT_TRUE(reader.ReadValueSeparator()) << value;
    EXPECT_EQ(reader.ReadTag(), jtString);
    reader.SkipValue();
    EXPECT_EQ(reader.ReadTag(), jtObjectEnd) << value;
  }
}

TEST(JSONTextReader, KeepsToItsPartOfAStreamAndNotesPositions) {
  TMemoryStream stream(ToBytes(R"(...{"a": [1]}1234)"));
  stream.SetPosition(3);
  TJSONTextReader reader;
  // The part runs from position 3 for 12 bytes. The object takes 10 of them, so the second value
  // is "12" and the remaining "34" stays unread, with the stream at 15.
  reader.SetStream(stream, 12);
  reader.BeginRead();
  const JSONValuePtr root = TJSONDeserializer::FromReader(reader);
  EXPECT_EQ(TextOf(TJSONDeserializer::FromReader(reader)), "12");
  EXPECT_EQ(stream.Position(), 15);

  const auto& array = *Find(root, "a").As<TCRJSONArray>();
  EXPECT_EQ(array.SourceStream, &stream);
  // The start is taken right after the colon at 7, so it includes the blank at 8 before the
  // bracket at 9. The end is one past the closing bracket at 11.
  EXPECT_EQ(array.StartPosition, 8);
  EXPECT_EQ(array.EndPosition, 12);
}

TEST(JSONTextWriter, HoldsCommasBackWithoutSeeking) {
  // With Seek throwing, the writer can't go back to erase a comma, so it has to hold each one
  // until something follows.
  class ForwardStream : public TMemoryStream {
    int64_t Seek(int64_t, TSeekOrigin) override { throw EStreamError("cannot seek"); }
  } stream;
  TJSONTextWriter writer(stream);
  writer.WriteObjectBegin();
  writer.WriteName("a");
  writer.WriteArrayBegin();
  // Separators are asked for before and after each value: doubled ones must merge, and those next
  // to a bracket must vanish. No call stands between WriteArrayEnd and WriteName("b"), yet a comma
  // appears there.
  for (double value : {0.5, 1e-6, 1e14, 1e20, 1.0 / 3, -HUGE_VAL, std::nan("")}) {
    writer.WriteValueSeparator();
    writer.WriteDouble(value);
    writer.WriteValueSeparator();
  }
  writer.WriteArrayEnd();
  writer.WriteName("b");
  writer.WriteDecimal128("\"/");
  writer.WriteValueSeparator();
  writer.WriteObjectEnd();
  EXPECT_EQ(AsText(stream.Bytes()),
            R"({"a":[0.5,1E-6,100000000000000,1E20,0.333333333333333,-Inf,Nan],)"
            R"("b":{"$numberDecimal":"\"/"}})");
}

TEST(JSONSerializer, AppendsTextToAStream) {
  TMemoryStream stream;
  TJSONSerializer::ToStream(Parse("[1]").get(), stream);
  TJSONSerializer::ToStream(Parse("{}").get(), stream);
  EXPECT_EQ(AsText(stream.Bytes()), "[1]{}");
}

TEST(JSONSerializer, RefusesWhatIsNoValueInsideATree) {
  JSONValuePtr misfits[] = {nullptr, std::make_unique<TCRJSONPair>("b", Parse("1")),
                            std::make_unique<TCRJSONBytes>()};
  for (JSONValuePtr& misfit : misfits) {
    // Written alone, a misfit gives empty text; as a member it raises. This check has to come
    // before the move below.
    EXPECT_EQ(TextOf(misfit), "");
    const JSONValuePtr root = Parse("{}");
    root->As<TCRJSONObject>()->AddPair("a", std::move(misfit));
    EXPECT_RAISES(TextOf(root), JSONException, "Invalid value");
    EXPECT_RAISES(ToBson(root), JSONException, "Invalid value");
  }
  EXPECT_RAISES(TCRJSONRegex().GetAsString(), JSONException, "Invalid value");
  EXPECT_RAISES(TCRJSONDateTime({253'402'300'800'000}).GetAsString(), JSONException,
                "Invalid DateTime");
}

}  // namespace
}  // namespace tazmir::test
