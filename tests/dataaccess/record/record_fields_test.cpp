/*
 * Checks that field values survive the trip between their forms: a Variant, the client's bytes and
 * the bytes stored in the record. Most tests put one field between two neighbours and write it as
 * a Variant or as client bytes, then read it back either way. A refused write must leave the old
 * value, and no write may touch the neighbours. The last tests cover structured types, whose
 * attributes are found by path and whose values live in an object outside the record.
 */
#include "dataaccess/record/record_fields.h"

#include <gtest/gtest.h>

#include <map>

#include "one_row_data.h"
#include "runtime/format.h"
#include "runtime/utility.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"
#include "values/blob.h"

namespace tazmir {
namespace {

using test::FromHex;
using test::ToHex;

// One field between two neighbours, which a write must leave alone.
class Cell {
 public:
  explicit Cell(TDataType type, size_t length = 0, bool utf8 = false) {
    // The stored description refers to the constructor's arguments, so the data must not be opened
    // again after construction.
    data.OpenWith([&] {
      data.AddField("before", dtAnsiString, 2);
      field = &data.AddField("value", type, length);
      if (utf8) field->ReserveUtf8();
      data.AddField("after", dtInt32);
    });
    data.PutRecordFieldAsVariant(data.FieldByName("before"), data.Row(), "ab");
    // The value -1 sets every bit, so a stray zero byte from the field before it would show.
    data.PutRecordFieldAsVariant(data.FieldByName("after"), data.Row(), -1);
  }
  ~Cell() {
    EXPECT_EQ(data.GetRecordFieldAsVariant(data.FieldByName("before"), data.Row()), "ab");
    EXPECT_EQ(data.GetRecordFieldAsVariant(data.FieldByName("after"), data.Row()), -1);
  }

  void Put(const Variant& value) { data.PutRecordFieldAsVariant(*field, data.Row(), value); }
  Variant Get() { return data.GetRecordFieldAsVariant(*field, data.Row()); }
  void PutClient(ByteView value) { data.PutFieldData(*field, data.Row(), value); }
  TBytes GetClient(size_t size) {
    // The filler makes bytes that the read did not write recognisable.
    TBytes buffer(size, 0xEE);
    data.GetFieldData(*field, data.Row(), buffer);
    return buffer;
  }

  test::OneRowData data;
  TFieldDesc* field = nullptr;
};

struct Case {
  TDataType type;
  size_t length;
  Variant written;
  Variant read;
  std::string_view client;       // In hexadecimal, as Python's struct packs it.
  std::string_view stored = "";  // Where it differs.
};

std::vector<Case> Cases() {
  // Day zero is 30 December 1899 and the fraction counts away from zero, so this is stored as
  // -1.5. Its date part reads as -1 and its time part as 0.5. The client gets day 693593 for the
  // date and 43200000 milliseconds for the time.
  const TDateTime noon = EncodeDateTime({1899, 12, 29}, {12});
  const TSQLTimeStamp stamp{9999, 12, 31, 23, 59, 59, 999999};
  // An empty client form skips the byte checks, but the value still makes the round trip. Small
  // integers widen to 2 bytes, so -128 becomes 80ff. The 65536 shows that a boolean tests the
  // whole number, since its low 16 bits are zero. TCurrency counts ten-thousandths, so 15000 is
  // 1.5.
  std::vector<Case> cases = {
      {dtInt8, 0, -128, int8_t{-128}, "80ff"},
      {dtUInt8, 0, "255", uint8_t{255}, "ff00"},
      {dtInt16, 0, -32768.0, int16_t{-32768}, "0080"},
      {dtUInt16, 0, 65535, uint16_t{65535}, "ffff"},
      {dtInt32, 0, u"2147483647", INT32_MAX, "ffffff7f"},
      {dtUInt32, 0, UINT32_MAX, UINT32_MAX, "ffffffff00000000", "ffffffff"},
      {dtInt64, 0, "5000000000", int64_t{5'000'000'000}, "00f2052a01000000"},
      {dtInt64, 0, INT64_MIN, INT64_MIN, "0000000000000080"},
      {dtUInt64, 0, "18446744073709551615", UINT64_MAX, "ffffffffffffffff"},
      {dtBoolean, 0, 65536, true, "0100"},
      {dtBoolean, 0, "false", false, "0000"},
      {dtSingle, 0, 1.5, 1.5, "000000000000f83f", "0000c03f"},
      {dtDouble, 0, "-2.5", -2.5, "00000000000004c0"},
      {dtExtended, 0, 1, 1.0, "0000000000000080ff3f"},
      {dtCurrency, 0, TCurrency{15000}, 1.5, "000000000000f83f"},
      {dtBCD, 0, 12.34, TCurrency{123400}, "08e2010000000000"},
      {dtFmtBCD, 0, "-1.25", StrToBcd("-1.25"),
       "03821250000000000000000000000000000000000000000000000000000000000000"},
      {dtDate, 0, noon, TDateTime{-1}, "59950a00", "000000000000f8bf"},
      {dtTime, 0, noon, TDateTime{0.5}, "002e9302", "000000000000f8bf"},
      {dtDateTime, 0, noon, noon, "0000953a5c40cb42", "000000000000f8bf"},
      {dtSQLTimeStamp, 0, stamp, stamp, "0f270c001f0017003b003b003f420f00"},
      {dtSQLTimeStampOffset, 0, stamp, stamp, "0f270c001f0017003b003b003f420f0000000000"},
      {dtBytes, 3, TBytes{1, 2, 3}, TBytes{1, 2, 3}, "010203"},
      {dtGuid, 0, "", "{00000000-0000-0000-0000-000000000000}", "00"},
      {dtGuid, 99, std::string(50, 'A'), std::string(38, 'A'), ""},
      {dtBlob, 0, TBytes{0, 255}, TBytes{0, 255}, ""},
      {dtBlob, 0, TBytes(), TBytes(), ""},
      {dtMemo, 0, u"é😀", "é😀", ""},
      {dtWideMemo, 0, "é😀", u"é😀", ""},
      {dtVariant, 0, stamp, stamp, ""},
  };
  // The length limits UTF-8 bytes and never splits a character: "aé" has 3 bytes, so with 2 only
  // "a" fits.
  for (TDataType type : {dtAnsiString, dtAnsiStringRef}) {
    cases.push_back({type, 2, "", "", "00"});
    cases.push_back({type, 2, "aé", "a", "6100"});
    cases.push_back({type, 3, u"aéb", "aé", "61c3a900"});
  }
  // Here the length limits UTF-16 units. "a😀" needs 3 and loses the whole pair, while "😀b" keeps
  // the pair and loses the b.
  for (TDataType type : {dtWideString, dtWideStringRef}) {
    cases.push_back({type, 2, "", u"", "0000"});
    cases.push_back({type, 2, u"a😀", u"a", "61000000"});
    cases.push_back({type, 2, "😀b", u"😀", "3dd800de0000"});
  }
  // The client form starts with a 2-byte length, which the stored content does not include.
  for (TDataType type : {dtVarBytes, dtVarBytesRef}) {
    cases.push_back({type, 2, TBytes(), TBytes(), "0000"});
    cases.push_back({type, 2, TBytes{7, 0}, TBytes{7, 0}, "02000700", "0700"});
  }
  return cases;
}

TEST(RecordFields, EveryTypeGoesThroughItsThreeForms) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Format("type %d, client form %s", ToUnderlying(c.type), c.client));
    Cell cell(c.type, c.length);
    EXPECT_EQ(cell.Get(), Null);
    EXPECT_FALSE(cell.data.GetChanged(*cell.field, cell.data.Row()));
    cell.Put(c.written);
    EXPECT_EQ(cell.Get(), c.read);
    EXPECT_TRUE(cell.data.GetChanged(*cell.field, cell.data.Row()));

    TBytes client(cell.field->GetClientSize());
    const size_t length = cell.data.GetFieldData(*cell.field, cell.data.Row(), client).Length;
    if (!c.client.empty()) {
      const size_t size = c.client.size() / 2;
      EXPECT_EQ(ToHex(cell.GetClient(size)), c.client);
      // One byte too few must be refused, not answered with a shortened value.
      EXPECT_THROW(cell.GetClient(size - 1), ERangeError);

      const std::string_view stored = c.stored.empty() ? c.client : c.stored;
      const uint8_t* content = cell.data.Row().Value(*cell.field).Content();
      // Some types have no content in this form to compare. Empty bytes are left out because their
      // client form holds just the length.
      if (content && c.read != TBytes()) {
        EXPECT_EQ(ToHex({content, stored.size() / 2}), stored);
      }
    }

    // The buffer is as large as the field allows, so text is cut to its real length before it goes
    // back. Wide text counts units of 2 bytes.
    if (c.read.IsText() && cell.field->HasValueLen()) {
      client.resize(IsWideStringType(c.type) ? 2 * length : length);
    }
    Cell other(c.type, c.length);
    other.PutClient(client);
    EXPECT_EQ(other.Get(), c.read);

    cell.Put(Null);
    EXPECT_TRUE(cell.data.GetFieldData(*cell.field, cell.data.Row(), client).IsBlank);
    // Nulling the first cell must not disturb the second, even for values held outside the record.
    EXPECT_EQ(other.Get(), c.read);
  }
}

TEST(RecordFields, DayNumbersArePythonsOrdinals) {
  // The range leaves out its end, so 3652059, the last day of 9999, is added. The three days
  // around 693594 cover the change of sign at day zero.
  const std::string lines = test::RunPython(R"(
from datetime import date
for n in [*range(1, 3652059, 9973), 693593, 693594, 693595, 3652059]:
    d = date.fromordinal(n)
    print(d.year, d.month, d.day, d.toordinal()))");
  Cell cell(dtDate);
  for (const std::string& line : test::Split(lines)) {
    const auto words = test::Split(line, ' ');
    const auto number = [&](size_t index) { return std::stoi(words.at(index)); };
    // At 18:00, rounding to the nearest day would give a wrong date, and before day zero the
    // fraction runs the other way.
    cell.Put(EncodeDateTime({number(0), number(1), number(2)}, {18}));
    ASSERT_EQ(LoadUnaligned<int32_t>(cell.GetClient(4).data()), number(3)) << line;
  }
}

TEST(RecordFields, ARefusedValueLeavesTheFieldAsItWas) {
  // Most of these are out of range: 1e39 exceeds a single, and 1e18 in ten-thousandths exceeds 64
  // bits. Others, such as true for an integer, are of a kind that is not converted.
  const std::pair<TDataType, Variant> unfit[] = {
      {dtInt8, 128},
      {dtUInt8, -1},
      {dtInt16, "40000"},
      {dtInt32, "5000000000"},
      {dtInt32, true},
      {dtUInt32, "-1"},
      {dtUInt64, TCurrency{1}},
      {dtInt64, 1e19},
      {dtSingle, 1e39},
      {dtDouble, TBytes{1}},
      {dtBCD, 1e18},
      {dtBoolean, TDateTime{1}},
  };
  for (const auto& [type, value] : unfit) {
    SCOPED_TRACE(ToUnderlying(type));
    Cell cell(type);
    cell.Put(1);
    const Variant before = cell.Get();
    EXPECT_RAISES(cell.Put(value), EConvertError, "Cannot convert type");
    EXPECT_EQ(cell.Get(), before);
  }
  EXPECT_RAISES(Cell(dtInt32).Put("x"), EConvertError, "\"x\" is an invalid integer");

  // The first two types are limited by the declared length of 2. The third is limited only by what
  // a 16-bit length can express.
  for (const auto& [type, room] :
       {std::pair(dtBytes, 2), {dtVarBytes, 2}, {dtVarBytesRef, 65535}}) {
    Cell cell(type, 2);
    cell.Put(TBytes(room, 1));
    EXPECT_THROW(cell.Put(TBytes(room + 1)), EAssertionFailed);
    EXPECT_THROW(cell.Put("a"), EAssertionFailed);
    EXPECT_EQ(cell.Get(), TBytes(room, 1));
  }
  // The prefix announces 5 bytes, but only 1 follows.
  EXPECT_THROW(Cell(dtVarBytes, 9).PutClient(FromHex("0500 01")), EAssertionFailed);
  // Day numbers start at 1, so 0 is not a date.
  EXPECT_THROW(Cell(dtDate).PutClient(FromHex("00000000")), EConvertError);
}

TEST(RecordFields, FixedCharTypesHaveNoValues) {
  Cell cell(dtAnsiFixedChar, 10);
  EXPECT_RAISES(cell.Put("a"), EConvertError, "Cannot convert type");
  EXPECT_RAISES(cell.PutClient(TBytes(8)), EConvertError, "Cannot convert type");
  // A new field is null, and reading null needs no conversion. The flag is cleared so that the
  // reads get as far as the type.
  cell.data.SetNull(*cell.field, cell.data.Row(), false);
  EXPECT_RAISES(cell.Get(), EConvertError, "Cannot convert type 5");
  EXPECT_RAISES(cell.GetClient(8), EConvertError, "Cannot convert type 5");
}

TEST(RecordFields, LongValuesAreWhole) {
  Cell cell(dtAnsiString, 3, /*utf8=*/true);
  // Each € takes 3 bytes, so 9 bytes must fit a field declared with length 3; the constructor's
  // utf8 flag reserves that room.
  cell.Put("€€€");
  EXPECT_EQ(cell.Get(), "€€€");
  EXPECT_NO_THROW(cell.GetClient(cell.field->GetClientSize()));
  // Size still follows the declared length: a 2-byte length, 3 characters and a terminator.
  EXPECT_EQ(cell.field->Size, 6);

  // A value passed from outside a record is not bound by a 16-bit length, whose limit is 65535.
  const TBytes outside(70000, 1);
  EXPECT_EQ(cell.data.GetFieldAsVariant({outside.data(), outside.size(), dtVarBytes}), outside);
}

TEST(RecordFields, ReadingTrimsPadsAndConvertsLineBreaks) {
  for (TDataType type : {dtAnsiString, dtWideStringRef}) {
    Cell cell(type, 6);
    const auto client_length = [&] {
      TBytes buffer(cell.field->GetClientSize());
      return cell.data.GetFieldData(*cell.field, cell.data.Row(), buffer).Length;
    };
    // Five characters. Trimming affects only fields marked Fixed, which leaves 3, and turning the
    // line break into two characters then makes 4.
    cell.Put("a\nb  ");
    cell.data.SetTrimFixedChar(true);
    EXPECT_EQ(client_length(), 5);
    cell.field->Fixed = true;
    EXPECT_EQ(client_length(), 3);
    EXPECT_EQ(cell.Get().To<std::string>(), "a\nb");
    cell.data.convert_eol = true;
    EXPECT_EQ(client_length(), 4);

    cell.data.SetEmptyStrToNull(true);
    cell.PutClient({});
    EXPECT_EQ(cell.Get(), Null);
  }
  Cell bytes(dtBytes, 4);
  bytes.PutClient(FromHex("0102030405"));
  bytes.PutClient(FromHex("0607"));
  // Five bytes were cut to the field's 4, then the 2 new ones were padded with zeros. The last
  // byte is filler, as the read wrote only 4.
  EXPECT_EQ(ToHex(bytes.GetClient(5)), "06070000ee");
}

TEST(RecordFields, OnlyTheClientsDoublesAreRoundedToScale) {
  Cell cell(dtDouble);
  cell.field->Scale = 2;
  // 0.125 is exact in binary, so this is a true tie, and it rounds away from zero to -0.13.
  cell.Put(-0.125);
  EXPECT_EQ(cell.Get(), -0.13);
  cell.PutClient(FromHex("000000000000c03f"));
  EXPECT_EQ(cell.Get(), 0.13);
  // The last argument turns rounding off.
  cell.data.PutRecordFieldAsVariant(*cell.field, cell.data.Row(), 0.125, true);
  EXPECT_EQ(cell.Get(), 0.125);
}

TEST(RecordFields, ABlobWithContentIsNotNull) {
  Cell cell(dtMemo);
  TBlob& blob = cell.data.GetBlob(*cell.field, cell.data.Row());
  blob.SetAsString("old");
  // Commit makes "old" the value that a read with the last argument set still returns after "new"
  // is written.
  blob.Commit();
  EXPECT_EQ(cell.Get(), "old");
  cell.Put("new");
  EXPECT_EQ(cell.data.GetRecordFieldAsVariant(*cell.field, cell.data.Row(), true), "old");
  cell.Put(Null);
  // The same blob is emptied, not replaced, so the reference taken above still holds.
  EXPECT_TRUE(blob.IsNull());
  EXPECT_RAISES(cell.data.GetBlob(cell.data.FieldByName("after"), cell.data.Row()), Exception,
                "Field is not BLOB");
}

TEST(RecordFields, AConstraintCanRejectAWrite) {
  // An absent value stands for null. The check throws before the write, so "a" stays. It is
  // declared before the cell because the field keeps only a pointer to it.
  struct NotNull : TValueConstraint {
    void Check(TRecordFields&, const TFieldDesc&, TRecordView,
               std::optional<ByteView> value) const override {
      if (!value) throw Exception("required");
    }
  } not_null;
  Cell cell(dtAnsiString, 1);
  cell.field->Constraint = &not_null;
  cell.PutClient(AsBytes("a"));
  EXPECT_THROW(cell.data.PutFieldData(*cell.field, cell.data.Row(), std::nullopt), Exception);
  EXPECT_EQ(cell.Get(), "a");
}

// PERSON, whose ADDRESSES are two objects with a CITY each.
Ref<TObjectType> PersonType() {
  auto address = MakeRef<TObjectType>();
  address->Attributes = {{.Name = "CITY", .DataType = dtAnsiString, .Length = 4}};
  auto addresses = MakeRef<TObjectType>();
  addresses->DataType = dtArray;
  addresses->Size = 2;
  // One attribute describes every element of the array, so a path's index does not change the type
  // it leads to.
  addresses->Attributes = {{.Name = "ELEMENT", .DataType = dtObject, .ObjectType = address}};
  auto person = MakeRef<TObjectType>();
  person->Attributes = {{.Name = "ADDRESSES", .DataType = dtArray, .ObjectType = addresses}};
  return person;
}

TEST(StructuredTypes, PathsLeadToAttributes) {
  const auto person = PersonType();
  // Paths ignore case and leading spaces, and the result uses the type's own spelling.
  EXPECT_EQ(person->GetAttributeChain(" addresses[2].city").AsString(), "ADDRESSES[2].CITY");
  EXPECT_EQ(person->AttributeByName("ADDRESSES[0]").DataType, dtObject);
  // In order: an empty path, a missing name, an index that is no number, an open bracket, an index
  // on a plain value and a member of one.
  for (const char* path : {"", "ADDRESSES.", "ADDRESSES[x]", "ADDRESSES[2", "ADDRESSES[2].CITY[2]",
                           "ADDRESSES[2].CITY.NAME"}) {
    EXPECT_EQ(person->FindAttribute(path), nullptr) << path;
  }
  EXPECT_RAISES(person->AttributeByName("age"), Exception, "Attribute age not found");
}

TEST(StructuredTypes, ChildValuesLiveInTheRootObject) {
  struct WithObjects : TTypeClasses {
    // Marks structured types as complex, so that the data counts and releases its references to
    // their objects.
    bool IsComplexDataType(TDataType type) const override { return IsStructuredType(type); }
  } with_objects;
  struct TextObject : TDBObject {
    TFieldValue GetAttributeValue(std::string_view path) const override {
      if (GetAttrIsNull(path)) return TDBObject::GetAttributeValue(path);
      const TBytes& text = *texts.at(std::string(path));
      // The view points into the map, so it is good only until this attribute is set again.
      return {{text.data(), text.size()}, false, {}};
    }
    bool GetAttrIsNull(std::string_view path) const override {
      const auto found = texts.find(std::string(path));
      return found == texts.end() || !found->second;
    }
    void SetAttributeValue(std::string_view path, std::optional<ByteView> value) override {
      texts[std::string(path)] = value ? std::optional(ToBytes(*value)) : std::nullopt;
    }
    std::map<std::string, std::optional<TBytes>> texts;
  };

  test::OneRowData data(with_objects);
  data.OpenWith([&] { data.InitObjectFields(*PersonType(), &data.AddField("P", dtObject)); });
  const TFieldDesc& city = data.FieldByName("p.addresses[1].city");
  // The root field holds no object yet, so the write has nowhere to go and is dropped without an
  // error.
  data.PutRecordFieldAsVariant(city, data.Row(), "lost");
  EXPECT_TRUE(data.GetNull(city, data.Row()));

  const auto object = MakeRef<TextObject>();
  TBytes pointer(sizeof(void*));
  // The client form of an object field is a pointer, stored as the base type so that the same type
  // can be read back.
  StoreUnaligned<TSharedObject*>(pointer.data(), object.get());
  data.PutFieldData(data.FieldByName("P"), data.Row(), pointer);
  data.PutRecordFieldAsVariant(city, data.Row(), "Oslo, Norway");
  data.SetNull(city, data.Row(), false);
  // The value is cut to the attribute's length of 4, and clearing the null flag did not alter it.
  EXPECT_EQ(object->texts.at("ADDRESSES[1].CITY"), ToBytes("Oslo"));
  EXPECT_EQ(data.GetRecordFieldAsVariant(city, data.Row()), "Oslo");
  data.SetNull(city, data.Row(), true);
  EXPECT_EQ(data.GetRecordFieldAsVariant(city, data.Row()), Null);

  data.Close();
  // Closing gave back the reference taken by the write, leaving only the test's own.
  EXPECT_EQ(object->RefCount(), 1);
}

}  // namespace
}  // namespace tazmir
