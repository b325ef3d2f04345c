/*
 * Checks how JSON fills C++ objects through their tables of published properties, how such objects
 * are written again, and how single values turn into variants. Three small classes supply the
 * properties: TNode can link to itself, TAll adds nearly all supported kinds, and TOdd has some
 * that can be read but not written. Tests of the JSONObjects fixture run twice, once straight from
 * the text and once through a parsed tree, so both deserializers must agree unless a test branches
 * on the parameter. Error messages are compared word for word.
 */
#include "runtime/format.h"
#include "security/json/documents.h"
#include "security/json/object/object_deserializer.h"
#include "security/json/object/object_serializer.h"
#include "security/json/object/published.h"
#include "security/json/text/text_writer.h"

namespace tazmir::test {
namespace {

using enum TVarType;

enum class TColor { Red, Green, Blue };

struct TNode : TSerializedObject {
  // Declared here and defined below the class, because the description needs the addresses of
  // members of a complete type.
  static const TSerializedClass kClass;
  const TSerializedClass& Class() const override { return kClass; }

  int32_t Id = 0;
  Ref<TNode> Next;
};
// The order of this table is the order in which the properties are written.
constexpr std::array kNodeProperties = {Published<&TNode::Id>("Id"),
                                        Published<&TNode::Next>("Next")};
// With constinit the description is ready before any dynamic initialization, so other classes can
// point to it without depending on the order of start-up.
constinit const TSerializedClass TNode::kClass = DescribeClass<TNode>("TNode", kNodeProperties);

struct TAll : TNode {
  static const TSerializedClass kClass;
  const TSerializedClass& Class() const override { return kClass; }

  uint8_t Byte = 0;
  uint32_t Word = 0;
  int64_t Long = 0;
  TColor Color = TColor::Red;
  bool Flag = false;
  float Single = 0;
  double Real = 0;
  TCurrency Money;
  TDateTime When;
  std::string Name;
  std::u16string Wide;
  IntegerNullable MaybeLong;
  DoubleNullable MaybeReal;
  BooleanNullable MaybeFlag;
  StringNullable MaybeName;
  DateTimeNullable MaybeWhen;
  TIntArrNullable MaybeInts;
  std::vector<int32_t> Ints;
  std::vector<int64_t> Longs;
  std::vector<double> Reals;
  std::vector<bool> Flags;
  std::vector<std::string> Names;
  // The list has to exist and know its item class before reading, since the reader fills it and
  // does not create it.
  std::unique_ptr<TSerializedList> Nodes = std::make_unique<TSerializedList>(TNode::kClass);
};
constexpr std::array kAllProperties = {
    Published<&TAll::Byte>("Byte"),           Published<&TAll::Word>("Word"),
    Published<&TAll::Long>("Long"),           Published<&TAll::Color, TColor::Blue>("Color"),
    Published<&TAll::Flag>("Flag"),           Published<&TAll::Single>("Single"),
    Published<&TAll::Real>("Real"),           Published<&TAll::Money>("Money"),
    Published<&TAll::When>("When"),           Published<&TAll::Name>("Name"),
    Published<&TAll::Wide>("Wide"),           Published<&TAll::MaybeLong>("MaybeLong"),
    Published<&TAll::MaybeReal>("MaybeReal"), Published<&TAll::MaybeFlag>("MaybeFlag"),
    Published<&TAll::MaybeName>("MaybeName"), Published<&TAll::MaybeWhen>("MaybeWhen"),
    Published<&TAll::MaybeInts>("MaybeInts"), Published<&TAll::Ints>("Ints"),
    Published<&TAll::Longs>("Longs"),         Published<&TAll::Reals>("Reals"),
    Published<&TAll::Flags>("Flags"),         Published<&TAll::Names>("Names"),
    Published<&TAll::Nodes>("Nodes")};
// The parent's properties come first in the output: Id and Next stand before Byte.
constinit const TSerializedClass TAll::kClass =
    DescribeClass<TAll>("TAll", kAllProperties, &TNode::kClass);

// Properties that do not survive a round trip.
struct TOdd : TSerializedObject {
  static const TSerializedClass kClass;
  const TSerializedClass& Class() const override { return kClass; }

  std::vector<TDateTime> Dates;
  std::vector<IntegerNullable> Maybes;
  char Letter = 0;
};
// Writing stops at the first property that fails, so Maybes hides the failure of Letter as long as
// it has elements.
constexpr std::array kOddProperties = {Published<&TOdd::Dates>("Dates"),
                                       Published<&TOdd::Maybes>("Maybes"),
                                       Published<&TOdd::Letter>("Letter")};
constinit const TSerializedClass TOdd::kClass = DescribeClass<TOdd>("TOdd", kOddProperties);

// The text and the tree deserializer.
class JSONObjects : public testing::TestWithParam<bool> {
 protected:
  // The parameter picks the deserializer: true reads the text directly, false parses it into a
  // tree first. The result is checked to be a T, and Retain gives the caller a typed reference
  // that keeps the object alive once the local one is gone.
  template <class T = TAll>
  Ref<T> Read(std::string_view text) {
    const auto object = GetParam() ? TTextToObjectDeserializer::ToObject(text, &T::kClass)
                                   : TJSONToObjectDeserializer::ToObject(*Parse(text), &T::kClass);
    return Ref<T>::Retain(&CheckedCast<T>(*object));
  }
};
INSTANTIATE_TEST_SUITE_P(, JSONObjects, testing::Bool(),
                         [](const auto& test) { return test.param ? "FromText" : "FromTree"; });

// This must match the writer's output to the letter, as it is both input and expected result.
// -9007199254740993 is -(2^53 + 1), which a double cannot hold, so it shows that 64-bit integers
// do not pass through floating point. 4294967296 does the same for 32-bit integers.
constexpr std::string_view kEveryProperty =
    R"({"Id":-1,"Next":{"Id":2,"Next":null},"Byte":255,"Word":4294967295,"Long":-9007199254740993,)"
    R"("Color":2,"Flag":true,"Single":0.25,"Real":1E20,"Money":12.3456,)"
    R"("When":"1899-12-29T06:00:00.000","Name":"a\"\u0001","Wide":"é😀","MaybeLong":7,)"
    R"("MaybeReal":0.5,"MaybeFlag":false,"MaybeName":"","MaybeWhen":"2021-03-04T05:06:07.000",)"
    R"("MaybeInts":[1],"Ints":[1,-2],"Longs":[4294967296],"Reals":[1.5],"Flags":[true,false],)"
    R"("Names":["a","b"],"Nodes":[{"Id":3,"Next":null},{"Id":4,"Next":null}]})";

TEST_P(JSONObjects, EveryKindOfPropertyIsReadAndWritten) {
  constexpr std::string_view kText = kEveryProperty;
  const Ref<TAll> all = Read(kText);
  // Day 0 is 1899-12-30, so the 29th is day -1. The time of day is a fraction that counts forward
  // even on negative days: 6:00 is a quarter, which gives -1.25 and not -0.75.
  EXPECT_EQ(all->When.days, -1.25);
  EXPECT_EQ(all->Wide, u"é😀");
  EXPECT_EQ(all->Color, TColor::Blue);
  EXPECT_EQ(TObjectSerializer::ObjectToJSON(all.get()), kText);

  // An object read from {} keeps its defaults. Nullable properties are then written as null, even
  // the nullable array, while a plain empty vector is written as [].
  const std::string blank = TObjectSerializer::ObjectToJSON(Read("{}").get());
  EXPECT_NE(blank.find(R"("MaybeWhen":null,"MaybeInts":null,"Ints":[])"), std::string::npos);
  EXPECT_EQ(TObjectSerializer::ObjectToJSON(Read(blank).get()), blank);
}

// Each proper prefix lacks at least the closing brace, so none may yield an object. The cut is
// made by bytes and can fall inside a multi-byte character, a number or an escape.
TEST_P(JSONObjects, NoTruncationPassesForAnObject) {
  for (size_t size = 1; size < kEveryProperty.size(); ++size) {
    EXPECT_THROW(Read(kEveryProperty.substr(0, size)), JSONException) << size;
  }
}

TEST_P(JSONObjects, LaterMembersBuildOnEarlierOnes) {
  // Names may stand without quotes and match in any case. Unknown members are skipped whole, so
  // the id of 9 inside one does not reach the object.
  const Ref<TAll> all = Read(R"({
      unknown:[null,{"$numberLong":"1"},{id:9}], ID:5, ints:[1,2,3], ints:[4], ints:[],
      names:[a], names:[[b],c], next:{}, next:null, maybeName:x, maybeName:null, maybeInts:[1],
      maybeInts:null, maybeLong:{value:6}, when:"1899-12-31T12:00:00.999+05:00"})");
  EXPECT_EQ(all->Id, 5);
  // A later array replaces the numbers, so [4] drops 1, 2 and 3, but an empty one leaves them as
  // they were.
  EXPECT_EQ(all->Ints, std::vector{4});
  // Strings are added to those already there, and nested arrays are flattened: [a] and then
  // [[b],c] give a, b, c.
  EXPECT_EQ(all->Names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(all->Next);
  EXPECT_TRUE(all->MaybeName.IsNull());
  EXPECT_TRUE(all->MaybeInts.IsNull());
  // A nullable number may also come as an object with a member named value.
  EXPECT_EQ(all->MaybeLong.Value(), 6);
  // Noon on 1899-12-31 is day 1 plus a half. The milliseconds and the offset of five hours in the
  // text have no effect.
  EXPECT_EQ(all->When.days, 1.5);
}

TEST_P(JSONObjects, AValueMustSuitItsProperty) {
  // The type of the first pair settles that of the others, which is why only it is spelled out.
  // The message names TAll even for Id, which TNode declares, so it reports the class being read
  // and not the one that declares the property.
  for (const auto& [name, value] : {std::pair{"Name", "1"},
                                    {"Id", "x"},
                                    {"Id", "null"},
                                    {"Id", "[1]"},
                                    {"Id", "{}"},
                                    {"Byte", "256"},
                                    {"Word", "-1"},
                                    {"Color", "3"},
                                    {"Flag", "1"},
                                    {"Money", "1e30"},
                                    {"MaybeWhen", "1"},
                                    {"Next", "1"},
                                    {"Ints", "[[1,2],[3]]"},
                                    {"Ints", "[null]"},
                                    {"Names", "[1]"},
                                    {"Nodes", "[null]"}}) {
    EXPECT_RAISES(Read(Format("{%s:%s}", name, value)), JSONException,
                  Format("Data mismatch for property TAll.%s", name));
  }
  // The null removes the list, and the array after it then finds nothing to fill.
  EXPECT_RAISES(Read("{nodes:null,nodes:[{}]}"), JSONException,
                "Property TAll.Nodes is not initialized");
  EXPECT_RAISES(Read("{ints:[{}]}"), JSONException, "JSON deserializer internal error");
  // A fraction for an integer, or a date without a time, fails in the conversion and so raises
  // another exception than the mismatches above. As a variant, a date alone is accepted.
  EXPECT_THROW(Read("{id:1.5}"), EConvertError);
  EXPECT_THROW(Read(R"({when:"2021-03-04"})"), EConvertError);
  EXPECT_RAISES(Read("[]"), Exception, "JSON is not an object declaration");
  // The message tells which bracket was left open last. The second text shows that a skipped
  // member still has to be well formed.
  EXPECT_RAISES(Read("{id:1,name"), JSONException, "Invalid Object");
  EXPECT_RAISES(Read("{unknown:[1"), JSONException, "Invalid Array");
}

// The tree can hand $numberLong to a string property as its JSON text, whereas $minkey is refused
// on both ways, with different messages.
TEST_P(JSONObjects, OnlyATreePassesExtendedFormsOn) {
  constexpr std::string_view kText = R"({name:{"$minkey":1}})";
  if (GetParam()) {
    EXPECT_RAISES(Read(kText), JSONException, "JSON deserializer internal error");
  } else {
    EXPECT_RAISES(Read(kText), JSONException, "Data mismatch for property TAll.Name");
    EXPECT_EQ(Read(R"({name:{"$numberLong":"5"}})")->Name, R"({"$numberLong":"5"})");
  }
}

TEST_P(JSONObjects, SomePropertiesCannotBeWritten) {
  const Ref<TOdd> odd = Read<TOdd>(R"({dates:["1899-12-31T12:00:00",2],maybes:[7]})");
  // A date may also be given as a number of days, so 2 becomes day 2.
  EXPECT_EQ(odd->Dates, (std::vector<TDateTime>{{1.5}, {2}}));
  EXPECT_EQ(odd->Maybes.at(0).Value(), 7);
  EXPECT_RAISES(TObjectSerializer::ObjectToJSON(odd.get()), JSONException,
                "Can not serialize TOdd.Maybes");
  // An empty vector of nullables passes, so writing now gets as far as Letter.
  odd->Maybes.clear();
  EXPECT_RAISES(TObjectSerializer::ObjectToJSON(odd.get()), JSONException,
                "Can not serialize TOdd.Letter");
}

TEST(JSONObjectLists, HoldObjectsOnly) {
  TSerializedList list = TTextToObjectDeserializer::ToList("[{id:1},{}]", TNode::kClass);
  // An empty reference in the list is written as {}, unlike a default node, whose properties are
  // written out.
  list.Items.emplace_back();
  EXPECT_EQ(TObjectSerializer::ListToJSON(list.Items),
            R"([{"Id":1,"Next":null},{"Id":0,"Next":null},{}])");
  for (const char* text : {"{}", "[1]", ""}) {
    EXPECT_RAISES(TTextToObjectDeserializer::ToList(text, TNode::kClass), JSONException,
                  "JSON is not an object array declaration");
  }
}

TEST(JSONObjectSerializer, RefusesACircle) {
  const auto node = MakeRef<TNode>();
  // The node now holds a reference to itself. The serializer has to notice this, or it would
  // recurse without end.
  node->Next = node;
  EXPECT_RAISES(TObjectSerializer::ObjectToJSON(node.get()), JSONException,
                "Can not serialize TNode.Next");
  // Breaks the circle, as otherwise the count would not reach zero and the node would leak.
  node->Next = nullptr;
}

std::string VariantText(const Variant& value) {
  TJSONTextWriter writer;
  TObjectSerializer::WriteVariant(writer, value);
  return writer.GetText();
}

// The target class matters only for varSharedObject, so the other types can leave it null.
Variant ToVariant(std::string_view text, TVarType type, const TSerializedClass* target = nullptr) {
  return TJSONToObjectDeserializer::JSONValueToVariant(*Parse(text), type, target);
}

// Reading is told the type of the original variant, so the comparison covers type and value. A
// 64-bit 5 is written as $numberLong, because a plain 5 would look like a smaller integer.
TEST(JSONVariants, AreWrittenAndReadBack) {
  for (const auto& [value, text] : std::initializer_list<std::pair<Variant, const char*>>{
           {Null, "null"},
           {true, "true"},
           {-42, "-42"},
           {uint32_t{4294967295}, "4294967295"},
           {int64_t{5}, R"({"$numberLong":"5"})"},
           {UINT64_MAX, "18446744073709551615"},
           {0.5, "0.5"},
           {TDateTime{1.5}, R"("1899-12-31T12:00:00.000")"},
           {"a\"", R"("a\"")"},
       }) {
    EXPECT_EQ(VariantText(value), text);
    EXPECT_TRUE(ToVariant(text, value.VarType()) == value) << text;
  }
  constexpr std::string_view kNode = R"({"Id":1,"Next":null})";
  EXPECT_EQ(VariantText(ToVariant(kNode, varSharedObject, &TNode::kClass)), kNode);
  // An array asked for as a string becomes its JSON text in the writer's spelling, so the space
  // after the comma is gone.
  EXPECT_TRUE(ToVariant("[1, 2]", varString) == Variant("[1,2]"));
  EXPECT_TRUE(ToVariant(R"("1899-12-31")", varDate) == Variant(TDateTime{1}));
}

// A number that does not fit is reported like one of the wrong type: 4294967295 is a Number where
// an Int32 was expected, and so is 1.5 for an Int64.
TEST(JSONVariants, NameTheClassThatWasExpected) {
  struct Case {
    const char* text;
    TVarType type;
    const char* found;
    const char* expected;
  };
  for (const Case& c : {Case{R"("1")", varInteger, "AnsiString", "Int32"},
                        {"4294967295", varInteger, "Number", "Int32"},
                        {"1.5", varInt64, "Number", "Int64"},
                        {"true", varDouble, "Boolean", "Double"},
                        {"soon", varDate, "AnsiString", "DateTime"},
                        {"[]", varBoolean, "Array", "Boolean"},
                        {"{}", varOleStr, "Object", "String"},
                        {"1", varSharedObject, "Number", "Object"}}) {
    EXPECT_RAISES(ToVariant(c.text, c.type), InvalidDataException,
                  Format("Unexpected JSON token type 'TCRJSON%s'. Expected a TCRJSON%s type",
                         c.found, c.expected));
  }
  // Without a target class the fault lies in the call and not in the data, so the exception is of
  // another type.
  EXPECT_RAISES(ToVariant("{}", varSharedObject), ArgumentException,
                "Can not deserialize the nil class");
}

}  // namespace
}  // namespace tazmir::test
