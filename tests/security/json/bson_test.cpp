/*
 * Checks how JSON trees turn into BSON and back, and how decimal texts turn into 128-bit decimals.
 * Expected bytes come either from a Python process, which prints one line per case for the test to
 * compare by index, or from hex written by hand. The trees are built from text with the helpers of
 * documents.h, written to a memory stream and read back from one. Cases that must fail check the
 * exception's message too, so a change of wording breaks them. Running these tests needs a Python
 * that has the bson package.
 */
#include <array>
#include <limits>

#include "runtime/date_text.h"
#include "runtime/format.h"
#include "security/json/bson/decimal128.h"
#include "security/json/documents.h"
#include "security/json/object/object_deserializer.h"
#include "support/files.h"
#include "support/process.h"

namespace tazmir::test {
namespace {

// Each pair holds a JSON text and the Python expression for the same value. The JSON must be
// spelled exactly as the serializer prints it, because the text read back from Python's bytes is
// compared with it; hence the object id has capitals here although Python gets small letters.
TEST(Bson, BytesEqualThoseOfPython) {
  // The array of eleven elements is there for its keys: BSON names elements by decimal index, so
  // the last one has the two-digit key "10". In the timestamp, -2 and 2**32-2 are the same 32
  // bits, once signed and once unsigned.
  const std::vector<std::pair<std::string, std::string>> kValues = {
      {R"("é\u0000")", R"("\xe9\0")"},
      {"[-1.5,2147483647,-2147483648,true,false,null]", "[-1.5,2**31-1,-2**31,True,False,None]"},
      {R"([0,1,2,3,4,5,6,7,8,9,{"é":[]}])", R"([*range(10),{"\xe9":[]}])"},
      {R"({"$numberLong":"5"})", "Int64(5)"},
      {R"({"$oid":"0123456789ABCDEF01234567"})", R"(ObjectId("0123456789abcdef01234567"))"},
      {R"({"$date":"1969-12-31 18:00:00.001"})", "datetime(1969,12,31,18,0,0,1000)"},
      {R"({"$date":"1899-12-29 06:00:00.000"})", "datetime(1899,12,29,6)"},
      {R"({"$date":"0001-01-01 00:00:00.001"})", "datetime(1,1,1,0,0,0,1000)"},
      {R"({"$date":"9999-12-31 23:59:59.999"})", "datetime(9999,12,31,23,59,59,999000)"},
      {R"({"$code":"f"})", R"(Code("f"))"},
      {R"({"$code":"f","$scope":{"x":1}})", R"(Code("f",{"x":1}))"},
      {R"({"$regex":"^a","$options":"im"})", R"(Regex("^a","im"))"},
      {R"({"$timestamp":{"t":1,"i":-2}})", "Timestamp(1,2**32-2)"},
      {R"({"$binary":"","$type":"0"})", R"(b"")"},
      {R"({"$binary":"AQID","$type":"128"})", R"(Binary(b"\1\2\3",128))"},
      {R"([{"$minkey":1},{"$maxkey":1}])", "[MinKey(),MaxKey()]"},
      {R"({"$numberDecimal":"-1.50"})", R"(Decimal128("-1.50"))"},
  };
  std::string script =
      "from bson import *\nfrom bson import encode\nfrom datetime import datetime\n";
  // BSON needs a document at the root, so both sides wrap the value in a member named v. All cases
  // go into one script, which starts Python only once.
  for (const auto& value : kValues)
    script += Format("print(encode({'v':%s}).hex())\n", value.second);
  const auto theirs = Split(RunPython(script));
  // A Python error in the middle of the script would leave fewer lines, and the loop below would
  // then pair values with missing results.
  ASSERT_EQ(theirs.size(), kValues.size());
  for (size_t i = 0; i < theirs.size(); ++i) {
    const std::string text = R"({"v":)" + kValues[i].first + "}";
    EXPECT_EQ(ToHex(ToBson(Parse(text))), theirs[i]) << text;
    EXPECT_EQ(TextOf(FromBson(FromHex(theirs[i]))), text);
  }
}

// This goes one way only: our bytes are decoded by Python, which turns undefined into None and the
// old pointer type into a DBRef. Since those results no longer show the original types, the last
// check reads the bytes back with our own reader.
TEST(Bson, PythonReadsTheTypesThatItNeverWrites) {
  const std::string_view text =
      R"({"u":{"$undefined":true},"p":{"$ref":"c","$id":"0123456789ABCDEF01234567"}})";
  const TBytes bytes = ToBson(Parse(text));
  EXPECT_EQ(
      RunPython("import bson,sys; print(bson.decode(sys.stdin.buffer.read()))", AsText(bytes)),
      "{'u': None, 'p': DBRef('c', ObjectId('0123456789abcdef01234567'))}\n");
  EXPECT_EQ(TextOf(FromBson(bytes)), text);
}

TEST(Bson, NumbersTakeTheWidthTheyNeed) {
  // A bare number is written as its value alone, four bytes here, without a length, type or name
  // around it.
  EXPECT_EQ(ToHex(ToBson(Parse("-1"))), "ffffffff");
  // 2147483648 is one more than a signed 32-bit integer holds, so it becomes a 64-bit one and
  // reads back as $numberLong. The root array returns as an object with the keys "0" and "1",
  // because a root document does not say that it was an array.
  EXPECT_EQ(TextOf(FromBson(ToBson(Parse("[2147483648,1e0]")))),
            R"({"0":{"$numberLong":"2147483648"},"1":1})");
  // The tag outweighs the size of the value: 1 would fit in four bytes but takes eight.
  EXPECT_EQ(ToHex(ToBson(std::make_unique<TCRJSONNumber>("1", TCRJSONTag::jtInt64))),
            "0100000000000000");
}

// Writing either succeeds or changes nothing. In the first case the member a is valid and comes
// before the bad one, so a writer that sent its output straight to the stream would leave part of
// a document behind. The last number is 2^63, one above the largest 64-bit integer.
TEST(Bson, ATreeWithoutABinaryFormLeavesTheStreamAlone) {
  TMemoryStream stream(ToBytes("what was there"));
  for (const auto& [text, message] :
       {std::pair{R"({"a":1,"b\u0000":1})", "Invalid value"},
        {R"([{"$regex":"\u0000","$options":""}])", "Invalid value"},
        {R"([{"$regex":"","$options":"\u0000"}])", "Invalid value"},
        {R"([{"$numberDecimal":"12abc"}])", "Invalid Decimal128"},
        {"[9223372036854775808]", R"("9223372036854775808" is an invalid integer)"}}) {
    const JSONValuePtr tree = Parse(text);
    EXPECT_RAISES(TJSONSerializer::ToBinaryStream(tree.get(), stream), Exception, message);
    EXPECT_EQ(AsText(stream.Bytes()), "what was there");
  }
  // A successful write replaces the old contents: five bytes remain of a stream that held
  // fourteen.
  TJSONSerializer::ToBinaryStream(Parse("{}").get(), stream);
  EXPECT_EQ(ToHex(stream.Bytes()), "0500000000");
}

TEST(Bson, DocumentsAreReadOneAfterTheOther) {
  // The stream holds a document of 5 bytes, one of 8 and a stray ff. The second starts at 5 and
  // ends at 5 + 8 = 13, where the stream must stop, with the ff unread.
  TMemoryStream stream(FromHex("0500000000 08000000 0a6100 00 ff"));
  EXPECT_EQ(TJSONDeserializer::FromBinaryStream(stream)->Size(), 5);
  const JSONValuePtr second = TJSONDeserializer::FromBinaryStream(stream);
  EXPECT_EQ(TextOf(second), R"({"a":null})");
  EXPECT_EQ(second->As<TCRJSONObject>()->StartPosition, 5);
  EXPECT_EQ(second->As<TCRJSONObject>()->EndPosition, 13);
  EXPECT_EQ(stream.Position(), 13);
}

TEST(Bson, EveryTruncationFails) {
  const TBytes whole = ToBson(Parse(kEveryKind));
  // The first check leaves the length prefix as it was, so it promises more bytes than there are.
  // The second sets the prefix to the shortened size, so that the reader has to notice the damage
  // inside the document.
  for (size_t size = 0; size < whole.size(); ++size) {
    TBytes part = ToBytes(ByteView(whole).first(size));
    EXPECT_RAISES(FromBson(part), JSONException, "Invalid Object") << size;
    // Below four bytes there is no room for the prefix, and storing it would write past the end of
    // the buffer.
    if (size < 4) continue;
    StoreLittleEndian(part.data(), static_cast<int32_t>(size));
    EXPECT_RAISES(FromBson(part), JSONException, "Invalid Object") << size;
  }
}

// Each case but those for unknown types and the empty name has one false length or a terminator in
// the wrong place. The smallest document is 5 bytes, four of length and a zero, so 4 is refused. A
// string's length counts its closing zero, so 0 is refused, as is 2 for the bytes 78 78, which end
// without one. A nested document that claims 8 bytes but closes after 5 must not swallow the next
// member.
TEST(Bson, RefusesFalseLengthsAndUnknownTypes) {
  for (const auto& [hex, message] : std::initializer_list<std::pair<const char*, const char*>>{
           {"ffffff7f 00", "Invalid Object"},
           {"00000080 00", "Invalid Object"},
           {"04000000 00", "Invalid Object"},
           {"06000000 00 00", "Invalid Object"},
           {"0c000000 026100 00000000 00", "Invalid Object"},
           {"0e000000 026100 ffffff7f 7800 00", "Invalid Object"},
           {"0e000000 026100 02000000 7878 00", "Invalid Object"},
           {"0d000000 056100 ffffffff 00 00", "Invalid Object"},
           {"0d000000 056100 ffffff7f 00 00", "Invalid Object"},
           {"10000000 036100 08000000 00 0a6200 00", "Invalid Object"},
           {"19000000 0f6100 11000000 0100000000 0500000000 0a6200 00", "Invalid Object"},
           {"0d000000 0e6100 0100000000 00", "Invalid Object"},
           {"10000000 046100 08000000 0e3000 00 00", "Invalid Array"},
           {"07000000 0a00 00", "Invalid value"},
           {"08000000 146100 00",
            "Internal error in TJSONBinaryReader.ReadTag.\r\nInvalid Tag: 20"},
       }) {
    EXPECT_RAISES(FromBson(FromHex(hex)), Exception, message) << hex;
  }
}

// A date-time is any count of milliseconds since 1970; only the years 1 to 9999 have a text and a
// TDateTime, which Python's datetime gives for each count.
TEST(Bson, EveryDateTimeReadsAndWritesBackUnchanged) {
  // The counts come in pairs around the limits: -62135596800000 is the first millisecond of year 1
  // and 253402300799999 the last of year 9999, each beside its neighbour outside the range. The
  // extremes of int64_t show that nothing overflows on the way.
  constexpr std::array<int64_t, 10> kCounts = {std::numeric_limits<int64_t>::min(),
                                               std::numeric_limits<int64_t>::min() + 1,
                                               -62'135'596'800'001,
                                               -62'135'596'800'000,
                                               -21'600'000,
                                               -1,
                                               0,
                                               253'402'300'799'999,
                                               253'402'300'800'000,
                                               std::numeric_limits<int64_t>::max()};
  std::string counts;
  for (const int64_t count : kCounts) counts += Format("%d ", count);
  const auto theirs = Split(RunPython(R"py(
import struct, sys
from datetime import datetime, timedelta
for count in map(int, sys.stdin.read().split()):
    try:
        text = (datetime(1970, 1, 1) + timedelta(milliseconds=count)).isoformat(" ", "milliseconds")
    except OverflowError:
        text = "none"
    print((struct.pack("<i", 16) + b"\x09v\x00" + struct.pack("<q", count) + b"\x00").hex(), text)
)py",
                                      counts));
  ASSERT_EQ(theirs.size(), kCounts.size());
  for (size_t i = 0; i < kCounts.size(); ++i) {
    TBytes bytes = FromHex("10000000 097600 0000000000000000 00");
    // The count starts at offset 7, after four bytes of length, one of type and two for the name
    // "v" with its zero.
    StoreLittleEndian(bytes.data() + 7, kCounts[i]);
    // Only the first space separates the hex from the text, as a date-time text contains a space
    // itself.
    const std::string hex = theirs[i].substr(0, theirs[i].find(' '));
    const std::string text = theirs[i].substr(hex.size() + 1);
    ASSERT_EQ(ToHex(bytes), hex) << kCounts[i];

    const JSONValuePtr tree = FromBson(bytes);
    // This must hold for counts without a text too, so the tree has to keep the count and not a
    // converted date.
    EXPECT_EQ(ToHex(ToBson(tree)), hex);
    TCRJSONValue& date = Find(tree, "v");
    if (text == "none") {
      // Reading such a count is no error; only asking for its text or its TDateTime is.
      EXPECT_RAISES(TextOf(tree), JSONException, "Invalid DateTime") << hex;
      EXPECT_RAISES(TJSONToObjectDeserializer::JSONValueToVariant(date, TVarType::varDate, nullptr),
                    InvalidDataException, "Invalid DateTime");
    } else {
      EXPECT_EQ(TextOf(tree), Format(R"({"v":{"$date":"%s"}})", text));
      const Variant value =
          TJSONToObjectDeserializer::JSONValueToVariant(date, TVarType::varDate, nullptr);
      EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value.To<TDateTime>()), text);
    }
  }
}

// The limit is 512 levels, counting the root. The second tree puts an object around the 512
// arrays, which makes 513 and fails on an array.
TEST(Bson, NestingIsLimited) {
  JSONValuePtr tree = Parse(std::string(512, '[') + std::string(512, ']'));
  EXPECT_NE(FromBson(ToBson(tree)), nullptr);
  const JSONValuePtr deeper = Parse("{}");
  deeper->As<TCRJSONObject>()->AddPair("a", std::move(tree));
  EXPECT_RAISES(FromBson(ToBson(deeper)), JSONException, "Invalid Array");
}

// The fixed seed gives the same 2000 random texts on each run, with exponents gathered around zero
// and both ends of the range. Python prints the text, the 16 bytes and its own spelling of the
// value, or "refused" where it raises an arithmetic error. The plus after E is removed because our
// spelling has none.
TEST(Decimal128, AgreesWithPython) {
  const auto lines = Split(RunPython(R"py(
import random
from bson import Decimal128
random.seed(128)
texts = ["0", "-0", "0.00", "1E3", "1E-7", "0.000001", ".5", "5.", "+00012.50", "inf", "-INFINITY",
         "NaN", "1E6111", "1E6112", "1E6144", "1E6145", "1E-6176", "1E-6177", "10E-6177", "1E-20000",
         "0E9999", "0E-20000", "9" * 34, "9" * 35, "9" * 34 + "E6111", "1" + "0" * 48]
for _ in range(2000):
    digits = str(random.getrandbits(random.randint(1, 118))) + "0" * random.randrange(4)
    point = random.randrange(len(digits))
    exponent = random.choice([0, 6111, -6176]) + random.randint(-40, 40)
    texts.append(f"{random.choice('+-')}{digits[:point]}.{digits[point:]}e{exponent}")
for text in texts:
    try:
        value = Decimal128(text)
        print(text, value.bid.hex(), str(value).replace("E+", "E"))
    except ArithmeticError:
        print(text, "refused")
)py"));
  ASSERT_GT(lines.size(), 2000u);
  for (const std::string& line : lines) {
    const std::string text = line.substr(0, line.find(' '));
    const std::optional<TDecimal128> value = Decimal128FromString(text);
    std::string ours = "refused";
    if (value) {
      TBytes bytes(sizeof *value);
      // The struct's memory is compared with Python's bytes as it stands, so the low half must
      // come first and both halves must be little-endian.
      StoreUnaligned(bytes.data(), *value);
      ours = ToHex(bytes) + ' ' + Decimal128ToString(*value);
    }
    EXPECT_EQ(text + ' ' + ours, line);
  }
}

TEST(Decimal128, RefusesOtherTextsAndPrintsOversizedCoefficientsAsZero) {
  for (const char* text : {"", "-", ".", "1e", "e1", "1.2.3", "12abc", "info", " 1", "1e1.0",
                           "1e99999999999999999999999"}) {
    EXPECT_FALSE(Decimal128FromString(text)) << text;
  }
  // The low half comes first. A coefficient has at most 34 digits, so 10^34 is the first that is
  // too large, and it counts as zero.
  EXPECT_EQ(Decimal128ToString({0x378D8E6400000000, 0x3041ED09BEAD87C0}), "0");  // 10^34
  // Here the two bits after the sign are set, which moves the exponent field two bits down. It
  // holds 6179, and 6179 - 6176 = 3; the coefficient is too large in this form, so sign and
  // exponent remain around a zero.
  EXPECT_EQ(Decimal128ToString({1, 0xEC11800000000000}), "-0E3");
  // The sign, the signalling bit and the payload of 1 do not show in the text.
  EXPECT_EQ(Decimal128ToString({1, 0xFE00000000000000}), "NaN");
}

}  // namespace
}  // namespace tazmir::test
