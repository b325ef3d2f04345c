/*
 * Checks how field values change type between the column, the record and the caller's buffer. The
 * fixture sets a rule for column "v", makes a table with one literal and opens it; the cases then
 * read through the mapping with Value, or past it with Stored, and write back with Put. They cover
 * which rule wins, lengths, losses and errors, with texts kept both in the record and in the heap.
 * The last cases let fields decrypt as they are fetched, first with a toy encryptor and then with
 * a real one.
 */
#include <algorithm>

#include "dataaccess/encryption/encryptor.h"
#include "query_fixture.h"
#include "runtime/utility.h"

namespace tazmir::test {
namespace {

class Mapping : public QueryTest<> {
 protected:
  // Opens a table of one column "v" and one row, and goes there.
  void OpenValue(std::string_view type, std::string_view literal) {
    // SQLite refuses to drop a table while a statement is still reading it, so the record set is
    // closed first.
    data.Close();
    db.Query("DROP TABLE IF EXISTS t");
    db.Query(Format("CREATE TABLE t(v %s)", type));
    db.Query(Format("INSERT INTO t VALUES (%s)", literal));
    Open("SELECT v FROM t");
    GoTo(1);
  }

  // Replaces the record set's earlier rules. It must run before OpenValue, because an open result
  // keeps the casts it was opened with.
  void Cast(TDataType type, TMapRule rule = {}) {
    data.MapRules().Clear();
    rule.FieldName = "v";
    data.MapRules().AddRule(rule, type);
  }

  template <class T>
  void Put(const T& value) {
    // Hands over the raw bytes of `value`, so T has to match the client form of the mapped type,
    // such as int32_t for dtInt32.
    data.PutFieldData(Field("v"), record,
                      ByteView(reinterpret_cast<const uint8_t*>(&value), sizeof value));
  }
  // Goes past the mapping and gives the value in the column's own type, where Value gives the
  // mapped one.
  Variant Stored() { return data.GetRecordFieldAsVariant(Field("v"), record); }
};

TEST_F(Mapping, ValuesAreReadAsTheMappedType) {
  const std::string long_text(70000, 'x');
  const std::string long_literal = "'" + long_text + "'";
  // The integer 258 is 0x0102, so its eight bytes start with 2 and 1, lowest first. The date drops
  // the half day of 45000.5. The long text of 70000 has more characters than 16 bits can count.
  const struct {
    std::string_view column, literal;
    TDataType cast;
    Variant expected;
  } cases[] = {
      {"INTEGER", "42", dtAnsiString, "42"},
      {"INTEGER", "42", dtAnsiStringRef, "42"},
      {"INTEGER", "42", dtWideStringRef, u"42"},
      {"INTEGER", "-5", dtInt8, int8_t{-5}},
      {"INTEGER", "42", dtVariant, int64_t{42}},
      {"INTEGER", "258", dtBytes, TBytes{2, 1, 0, 0, 0, 0, 0, 0}},
      {"INTEGER", "NULL", dtAnsiString, Null},
      {"DATETIME", "45000.5", dtDate, TDateTime{45000}},
      {"VARCHAR(9)", "'1.5'", dtSingle, 1.5},
      {"VARCHAR(9)", "'abc'", dtWideMemo, u"abc"},
      {"NVARCHAR(3)", "'日本語'", dtAnsiString, "日本語"},
      {"NVARCHAR(3)", "'日本語'", dtMemo, "日本語"},
      {"VARBINARY(4)", "x'00ff00'", dtBlob, TBytes{0, 255, 0}},
      {"VARBINARY(4)", "x'00ff00'", dtBytesRef, TBytes{0, 255, 0}},
      {"VARBINARY(4)", "x'00ff00'", dtVarBytesRef, TBytes{0, 255, 0}},
      {"BLOB", "x'6162'", dtMemo, "ab"},
      {"BLOB", long_literal, dtVarBytes, ToBytes(long_text)},
      {"TEXT", long_literal, dtAnsiString, long_text},
      {"NTEXT", "'日本語'", dtAnsiStringRef, "日本語"},
  };
  for (const bool in_place : {false, true}) {
    data.SetProp(prInlineStrings, in_place);
    for (const auto& [column, literal, cast, expected] : cases) {
      SCOPED_TRACE(Format("%s as %d", column, ToUnderlying(cast)));
      Cast(cast, {.IgnoreErrors = true});
      OpenValue(column, literal);
      // The message shows only the first 40 characters, since two of the cases hold 70000.
      EXPECT_TRUE(Value("v") == expected) << RowText(data, record).substr(0, 40);
    }
  }
}

TEST_F(Mapping, ClientBufferGetsTheClientForm) {
  const auto read = [&] {
    // The filler makes every byte that GetFieldData leaves alone show up, so a missing terminator
    // or tail is noticed.
    TBytes buffer(Field("v").GetClientSize(), 0xAA);
    data.GetFieldData(Field("v"), record, buffer);
    return buffer;
  };
  Cast(dtAnsiStringRef);
  OpenValue("NVARCHAR(3)", "'日本語'");
  EXPECT_STREQ(AsText(read()).data(), "日本語");
  // Counts characters: the same text takes 9 bytes in UTF-8.
  EXPECT_EQ(Field("v").GetLength(), 3u);

  const std::string long_text(5000, 'x');
  Cast(dtAnsiString, {.FieldLength = 5000});
  OpenValue("TEXT", "'" + long_text + "'");
  EXPECT_EQ(AsText(read()).data(), long_text);
  TBytes small(1024);
  // A buffer too small for the 5000 characters raises instead of receiving a cut text.
  EXPECT_THROW(data.GetFieldData(Field("v"), record, small), ERangeError);

  Cast(dtBytes);
  OpenValue("INTEGER", "1");
  const TBytes image = read();
  // The number 1 has one set byte and seven zero ones. The 24 zeros after them show that the rest
  // of the field is cleared and does not keep 0xAA.
  EXPECT_EQ(std::count(image.begin(), image.begin() + 32, 0), 31);

  Cast(dtBlob);
  OpenValue("VARBINARY(4)", "x'6162'");
  // A blob's client form is a pointer to it, not its content, and a byte buffer promises no
  // alignment for loading one.
  EXPECT_EQ(LoadUnaligned<TBlob*>(read().data())->GetAsString(), "ab");
}

TEST_F(Mapping, RecordWithoutItsBlobReadsAsNull) {
  for (const TDataType cast : {dtAnsiString, dtInt32, dtWideMemo}) {
    SCOPED_TRACE(ToUnderlying(cast));
    Cast(cast);
    OpenValue("TEXT", "'7'");
    // Empties the record after the row was read, so the blob with '7' is gone. Each cast must then
    // report a blank rather than convert.
    data.InitRecord(record);
    TBytes buffer(Field("v").GetClientSize());
    EXPECT_TRUE(data.GetFieldData(Field("v"), record, buffer).IsBlank);
  }
}

// The sanitizers watch the cells of every pair of types here.
TEST_F(Mapping, TextSurvivesEveryCastAndTheWayBack) {
  for (const auto column : {"VARCHAR(40)", "NVARCHAR(40)", "TEXT", "NTEXT"}) {
    // Loop and skip both rely on the numeric order of TDataType: a type added between these bounds
    // is tested without being named here.
    for (uint16_t id = ToUnderlying(dtAnsiString); id <= ToUnderlying(dtGuid); ++id) {
      const TDataType type{id};
      if (IsDateTimeType(type) || (type >= dtSQLTimeStamp && type <= dtBoolean)) continue;
      SCOPED_TRACE(Format("%s as %d", column, id));
      // A GUID comes back in braces and upper case, so the text is written that way to compare
      // equal.
      const std::string text = type == dtGuid ? "{00112233-4455-6677-8899-AABBCCDDEEFF}" : "12";
      Cast(type);
      OpenValue(column, "'" + text + "'");
      data.ReplaceComplexValues(record);

      const TFieldValue mapped = data.GetMappedFieldBuf(Field("v"), record);
      TBytes client(GetClientSize(mapped.DataType, mapped.Length));
      const size_t length = ReadClientForm(mapped, client);
      // The buffer has room for the longest value, so texts and bytes are cut to the length just
      // read. Wide lengths count units of two bytes: "12" keeps 4 bytes. Other types pass their
      // whole fixed size.
      if (mapped.DataType == dtBytes || IsStringType(mapped.DataType)) {
        client.resize(length * (IsWideStringType(mapped.DataType) ? 2 : 1));
      }
      data.PutFieldData(Field("v"), record, client);
      EXPECT_EQ(Stored().To<std::string>(), text);
    }
  }
}

TEST_F(Mapping, OpenResultKeepsItsCasts) {
  Cast(dtAnsiString, {.Format = "yyyy"});
  OpenValue("DATETIME", "45000");
  data.MapRules().Clear();
  // Day 45000 falls in 2023. The rule is gone by now, but the cast chosen at the open still
  // applies, while DataType goes on naming the column's own type.
  EXPECT_EQ(Value("v"), Variant("2023"));
  EXPECT_EQ(Field("v").DataType(), dtDateTime);
}

TEST_F(Mapping, NameWinsOverTypeAndRecordSetOverConnection) {
  constexpr uint16_t kInteger = TSQLiteRecordSet::kSQLiteTypeBase + ToUnderlying(dtInt64);
  DBTypeInfos().Add(kInteger, "INTEGER", false, false);
  const auto mapped_type = [&] {
    OpenValue("INTEGER", "1");
    return Field("v").GetDataType();
  };
  db.MapRules().AddRule({.DBType = kInteger}, dtInt8);
  EXPECT_EQ(mapped_type(), dtInt8);
  data.MapRules().AddRule({.DBType = kInteger}, dtInt16);
  EXPECT_EQ(mapped_type(), dtInt16);
  // A rule by field name on the connection beats the record set's rule by type, and the case of
  // the name does not count.
  db.MapRules().AddRule({.FieldName = "V"}, dtInt32);
  EXPECT_EQ(mapped_type(), dtInt32);
  // Disabling the record set's rules also shuts out the connection's, so the column's own type
  // returns.
  data.MapRules().Enabled = false;
  EXPECT_EQ(mapped_type(), dtInt64);

  data.MapRules().Enabled = true;
  // Both sides now have a rule by name and the record set's wins. Its target is the type the
  // column already has, so the field ends up with no rule at all.
  data.MapRules().AddRule({.FieldName = "v"}, dtInt64);
  EXPECT_EQ(mapped_type(), dtInt64);
  EXPECT_FALSE(Field("v").MapRule);
}

TEST_F(Mapping, LengthOfTextCountsCharacters) {
  for (const bool in_place : {false, true}) {
    data.SetProp(prInlineStrings, in_place);
    for (const char* column : {"VARCHAR(10)", "NVARCHAR(10)", "TEXT", "NTEXT"}) {
      SCOPED_TRACE(column);
      Cast(dtAnsiString, {.FieldLength = 3, .IgnoreErrors = true});
      OpenValue(column, "'é€😀x'");
      // These three characters take 2, 3 and 4 bytes in UTF-8, and the last one two units in
      // UTF-16. Counting bytes or units would cut inside a character.
      EXPECT_EQ(Value("v"), Variant("é€😀"));
    }
  }
}

TEST_F(Mapping, LossRaisesUnlessTheRuleIgnoresIt) {
  Cast(dtInt8);
  OpenValue("INTEGER", "300");
  // The name holds a format marker, which must appear unchanged in the message and not be filled
  // in.
  Field("v").Name = "100%s";
  EXPECT_RAISES(Value("v"), EDataMappingError, "Field: 100%s\r\nValue is out of range: 300");

  Cast(dtInt32);
  OpenValue("VARBINARY(4)", "x'0aff'");
  EXPECT_RAISES(Value("v"), EDataMappingError, "Field: v\r\nInvalid binary value: 0AFF");

  // The same kind of loss passes silently under IgnoreErrors: the text is cut to two characters.
  Cast(dtAnsiString, {.FieldLength = 2, .IgnoreErrors = true});
  OpenValue("TEXT", "'abcdef'");
  EXPECT_EQ(Value("v"), Variant("ab"));
}

TEST_F(Mapping, WritesConvertBackOrChangeNothing) {
  Cast(dtInt32);
  for (const bool in_place : {false, true}) {
    data.SetProp(prInlineStrings, in_place);
    OpenValue("VARCHAR(3)", "'7'");
    data.ReplaceComplexValues(record);
    Put(int32_t{123});
    // Five digits do not fit VARCHAR(3). The write fails before it touches the record, so the 123
    // from the line above is still there.
    EXPECT_RAISES(Put(int32_t{12345}), EDataMappingError, "Field: v\r\nValue is too long: 12345");
    EXPECT_EQ(Stored(), Variant("123"));
  }

  Cast(dtAnsiStringRef, {.Format = "yyyy-mm-dd"});
  OpenValue("DATETIME", "0");
  // Writing parses the text with the rule's own format, which turns this date into day 45000.
  data.PutFieldData(Field("v"), record, AsBytes(std::string_view("2023-03-15")));
  EXPECT_EQ(Stored(), Variant(TDateTime{45000}));

  Cast(dtSingle);
  OpenValue("REAL", "0");
  // The literal is a double, and that is what a dtSingle field takes from the client.
  Put(2.5);
  EXPECT_EQ(Stored(), Variant(2.5));
}

// An encrypted value is "#" and the clear one, in whatever units. One that starts with "!" is bad.
class TMarkEncryptor : public IValueEncryptor {
  Variant EncryptValue(ByteView, TDataType) override { return {}; }
  TDecryptedValue DecryptValue(ByteSpan value, TDataType kind) override {
    if (value[0] == '!') return {TCRDecryptedDataType::ddtError, 0};
    if (value[0] != '#') return {};
    // In wide text the mark fills two bytes, so both must go. The rest moves to the front of the
    // same buffer and the shorter size is returned.
    const size_t unit = kind == dtWideString || kind == dtWideMemo ? 2 : 1;
    CopyBytes(value.subspan(unit), value.data());
    return {TCRDecryptedDataType::ddtDecrypted, value.size() - unit};
  }
};

TEST_F(Mapping, EncryptedFieldsAreDecryptedAsTheyAreFetched) {
  TMarkEncryptor encryptor;
  data.SetEncryptor(&encryptor);
  // Names are matched without regard to case or blanks, and one that is not in the result does no
  // harm.
  data.SetProp(prEncryptedFields, "other; V");
  for (const auto type : {"VARCHAR(9)", "NVARCHAR(9)", "VARBINARY(9)", "BLOB", "TEXT", "NTEXT"}) {
    SCOPED_TRACE(type);
    // OpenValue pastes the literal between parentheses, so this one closes and reopens them to
    // insert four rows.
    OpenValue(type, "'#secret'), ('plain'), ('!bad'), (NULL");
    EXPECT_TRUE(data.GetDecryptedFlag(Field("v"), record));
    GoTo(2);
    EXPECT_FALSE(data.GetDecryptedFlag(Field("v"), record));
    data.SetToBegin();
    // The value that fails to decrypt reads as null, just like the real null after it.
    EXPECT_EQ(ReadRows(data), "secret|plain|NULL|NULL");
  }
  EXPECT_RAISES(OpenValue("REAL", "1"), Exception, "Data type can't be encrypted: 16");
}

// Each field encrypts its parameter's value as the fetch decrypts it.
TEST_F(Mapping, EncryptedParametersAreReadBackClear) {
  TCREncryptor encryptor;
  encryptor.SetPassword("pässword");
  data.SetEncryptor(&encryptor);
  data.SetProp(prEncryptedFields, "v");
  for (const bool in_place : {false, true}) {
    data.SetProp(prInlineStrings, in_place);
    for (const auto type :
         {"VARCHAR(200)", "NVARCHAR(200)", "VARBINARY(200)", "TEXT", "NTEXT", "BLOB"}) {
      SCOPED_TRACE(Format("%s in place %d", type, in_place));
      // The row with the null is there only to get the field's description, whose type and
      // EncryptMethod the parameter takes over.
      OpenValue(type, "NULL");
      TSQLiteCommand insert;
      insert.SetConnection(&db);
      insert.SetSQL("INSERT INTO t VALUES (:v)");
      TParamDesc& param = insert.Params().Items(0);
      param.EncryptValueProc = Field("v").EncryptMethod;
      param.SetDataType(Field("v").DataType());
      if (Field("v").IsBlob()) {
        const auto blob = MakeRef<TBlob>(Field("v").DataType() == dtWideMemo);
        blob->SetAsString("sëcret");
        param.SetObject(blob);
        param.SetNull(false);
      } else {
        param.SetValue(IsBytesType(Field("v").DataType()) ? Variant(ToBytes("sëcret")) : "sëcret");
      }
      insert.Execute();
      // Searches for the plain ASCII part of the text, so that its accented letter plays no role.
      // A count of 1 would mean it was stored in the clear.
      EXPECT_NE(db.Query("SELECT count(*) FROM t WHERE v LIKE '%cret%'"), "1");
      // Leaves out the null row that OpenValue put in.
      Open("SELECT v FROM t WHERE v IS NOT NULL");
      EXPECT_EQ(ReadRows(data), "sëcret");
    }
  }
}

}  // namespace
}  // namespace tazmir::test
