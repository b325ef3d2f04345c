/*
 * Checks the value tree that parsing yields: paths and lookup, cloning, equality, assignment,
 * direct access to buffers, and computed text sizes. Trees are built with Parse and examined
 * through Find and TextOf, so most expectations are plain JSON text. Paths are the common thread:
 * they join names and zero-based indexes with dots, Find accepts them, and the size index lists
 * them.
 */
#include "security/json/documents.h"
#include "security/json/text/text_writer.h"

namespace tazmir::test {
namespace {

TEST(JSONValue, PathsFollowTheTree) {
  const JSONValuePtr root = Parse(R"({"x":[10,20,{"y":1}]})");
  auto& list = *Find(root, "x").As<TCRJSONArray>();
  const TCRJSONValue& y = Find(root, "y");
  EXPECT_EQ(y.Path(), "x.2.y");
  // The node directly above y has an empty path, so a path can't be put together from
  // Parent()->Path().
  EXPECT_EQ(y.Parent()->Path(), "");

  // The later SetPath on the root wins over this one, so "stale" must not show up in y's path.
  // Removing element 0 then moves y's object from index 2 to 1.
  list.SetPath("stale");
  root->SetPath("root");
  list.RemoveElement(list.Child(0));
  EXPECT_EQ(y.Path(), "root.x.1.y");
  EXPECT_EQ(&Find(root, "ROOT.X.1.Y"), &y);

  JSONValuePtr copy = list.Child(1)->Clone();
  // A clone keeps the path it was copied with until it is added; as the third element it becomes
  // root.x.2.
  EXPECT_EQ(Find(copy, "y").Path(), "root.x.1.y");
  list.AddElement(std::move(copy));
  EXPECT_EQ(Find(root, "root.x.2").Parent(), &list);
  EXPECT_RAISES(list.AddElement(nullptr), JSONException, "Invalid value");
}

TEST(JSONValue, FindsByPathOrByTheFirstMemberOfAName) {
  const JSONValuePtr root = Parse(kEveryKind);
  // Lookup ignores case and takes a full path or a bare member name, so "v" finds scoped.scope.v.
  // Parts of special values, such as re.regex, answer to the full path only, which is why "regex"
  // alone finds nothing below.
  for (const auto& [name, text] : {std::pair{"X", "{}"},
                                   {"LIST.0", "1"},
                                   {"scoped.code", "x"},
                                   {"v", "1"},
                                   {"scoped.scope.v", "1"},
                                   {"re.regex", "^/"},
                                   {"re.options", "xi"},
                                   {"ts.t", "-1"},
                                   {"ts.i", "-2"},
                                   {"bin.type", "128"},
                                   {"ptr.ref", "a/\"b"}}) {
    EXPECT_EQ(Find(root, name).GetAsString(), text) << name;
  }
  for (const char* name : {"", "regex", "list.3"}) {
    EXPECT_EQ(TCRJSONValue::FindValue(root.get(), name), nullptr) << name;
  }

  const JSONValuePtr twins = Parse(R"({"Id":1,"id":2})");
  auto& object = *twins->As<TCRJSONObject>();
  // "Id" and "id" match alike, so FindPair returns the first one and the second remains.
  object.RemovePair(object.FindPair("id"));
  EXPECT_EQ(TextOf(twins), R"({"id":2})");
}

TEST(JSONValue, CloneIsDeepAndKeepsClasses) {
  int first = 0;
  int second = 0;
  JSONValuePtr root =
      TJSONDeserializer::FromText(kEveryKind, {&first, TJSONStringType::jsWideString});
  EXPECT_EQ(Find(root, "list.0").UserData(), &first);
  const JSONValuePtr copy = root->Clone(&second);
  EXPECT_TRUE(copy->IsEqual(*root));
  // Destroys the source first, so the checks below would fail if the copy still leaned on its
  // nodes.
  root.reset();
  EXPECT_EQ(TextOf(copy), kEveryKind);
  EXPECT_EQ(Find(copy, "s").ClassName(), "TCRJSONWideString");
  EXPECT_EQ(Find(copy, "n").As<TCRJSONNumber>()->Kind, TCRJSONTag::jtDouble);
  // The new user data reaches nested parts too, not just the root.
  EXPECT_EQ(Find(copy, "ts.i").UserData(), &second);
}

TEST(JSONValue, EqualityLooksAtValuesNamesAndOrder) {
  // Each left text must equal a second parse of itself and differ from its partner. 1 and 1.0
  // differ because the kind of number counts.
  for (const auto& [a, b] :
       {std::pair{"1", "2"},
        {"1", "1.0"},
        {"1", R"("1")"},
        {"true", "false"},
        {"[1]", "[1,1]"},
        {"{a:1}", "{A:1}"},
        {"{a:1,b:2}", "{b:2,a:1}"},
        {"null", R"({"$undefined":true})"},
        {R"({"$numberLong":"1"})", R"({"$numberLong":"2"})"},
        {R"({"$binary":"AQ==","$type":"0"})", R"({"$binary":"Ag==","$type":"0"})"},
        {R"({"$code":"x","$scope":{a:1}})", R"({"$code":"x","$scope":{a:2}})"}}) {
    EXPECT_TRUE(Parse(a)->IsEqual(*Parse(a))) << a;
    EXPECT_FALSE(Parse(a)->IsEqual(*Parse(b))) << a;
  }
}

TEST(JSONValue, AssignCopiesWhatBothHaveOrNothingAtAll) {
  const JSONValuePtr target = Parse(R"({"a":1,"b":[1,2],"c":"kept","d":"text"})");
  // Members are matched by name, so order doesn't matter and "extra" is dropped. Arrays are
  // matched by index: [7] onto [1,2] gives [7,2]. The number 4 is converted to text, as "d" is a
  // string.
  target->Assign(*Parse(R"({"extra":0,"d":4,"b":[7],"a":2})"));
  constexpr std::string_view kAssigned = R"({"a":2,"b":[7,2],"c":"kept","d":"4"})";
  EXPECT_EQ(TextOf(target), kAssigned);
  // The failure sits in the last element, after "a" and b[0] could have been assigned. The
  // unchanged text below shows that nothing is written unless the whole assignment fits.
  EXPECT_THROW(target->Assign(*Parse(R"({"a":3,"b":[8,"no number"]})")), EInvalidCast);
  EXPECT_EQ(TextOf(target), kAssigned);
}

TEST(JSONValue, ScalarsCanBeFilledInPlace) {
  TCRJSONWideString wide;
  // Size counts characters of JSON text, so an empty string has its two quotes though it has no
  // buffer yet.
  EXPECT_EQ(wide.Size(), 2);
  EXPECT_EQ(wide.GetValuePtr(), nullptr);
  wide.SetLength(1);
  *static_cast<char16_t*>(wide.GetValuePtr()) = u'é';
  EXPECT_EQ(wide.GetValue(), "é");

  TCRJSONBytes bytes;
  bytes.SetSize(2);
  static_cast<uint8_t*>(bytes.GetValuePtr())[1] = 7;
  // The untouched first byte is 0, so SetSize clears what it adds.
  EXPECT_EQ(bytes.GetValue(), (TBytes{0, 7}));
  EXPECT_RAISES(TCRJSONArray().GetValuePtr(), Exception, "Cannot access ValuePtr");
}

// Like a new TDateTime, a new date-time node is 1899-12-30.
TEST(JSONValue, ANewDateTimeIsDayZero) {
  const TCRJSONDateTime date;
  EXPECT_EQ(date.GetAsString(), R"({"$date":"1899-12-30 00:00:00.000"})");
  EXPECT_TRUE(Parse(R"({"$date":"1899-12-30"})")->IsEqual(date));
}

TEST(JSONValue, TextSizeIsExactWithoutEscapesAndListsThePaths) {
  const JSONValuePtr root = Parse(
      R"({"a":[null,false,"xy"],"t":{"$timestamp":{"t":10,"i":2}},"c":{"$code":"x","$scope":{}},)"
      R"("l":{"$numberLong":"12"},"b":{"$binary":"AQID","$type":"0"},"m":{"$minkey":1}})");
  TJSONIndex index;
  // Escapes lengthen the written text, so the exact match is claimed only for a tree without them,
  // like this one.
  EXPECT_EQ(TJSONTextWriter::CalcSize(*root, &index), std::ssize(TextOf(root)));
  std::string paths;
  for (const auto& [path, node] : index) {
    EXPECT_EQ(node->Path(), path);
    paths += path + ' ';
  }
  // Parts come before the value that holds them, and the root itself is not listed.
  EXPECT_EQ(paths, "a.0 a.1 a.2 a t.t t.i t c.code c.scope c l b m ");
  // [null,false,"xy"] has 4 + 5 + 4 characters of values, two commas and two brackets: 17.
  EXPECT_EQ(Find(root, "a").Size(), 17);
}

}  // namespace
}  // namespace tazmir::test
