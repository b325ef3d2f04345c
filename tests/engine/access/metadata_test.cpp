/*
 * Asks for descriptions of tables, columns, indexes and constraints by two routes and compares
 * them with a small known schema. The metadata class takes a kind and named restrictions, while
 * the schema browser adds patterns with wildcards. Failures in the middle of an answer must leave
 * no engine handle behind. A last test covers the naming of log files, which needs no database.
 */
#include <filesystem>

#include "engine/access/log_files.h"
#include "engine/access/schema_browser.h"
#include "engine/host/errors.h"
#include "engine/provider_fixture.h"
#include "foundation/text/strings.h"

namespace tazmir::test {
namespace {

// The names a_1 and ab1 are chosen for patterns: an unescaped underscore stands for any one
// character, so "a_1" fits both tables.
class MetaData : public ProviderTest {
 protected:
  MetaData() {
    Start(R"(CREATE TABLE a_1(id INT PRIMARY KEY, name String(20) NOT NULL DEFAULT 'é' UNIQUE);
             CREATE TABLE ab1(price Decimal(9, 2) UNIQUE, owner INT REFERENCES a_1);
             CREATE VIEW v AS SELECT 1)");
  }

  // `restrictions` are "name=value", separated by ";".
  Texts Ask(std::string_view kind, std::string_view restrictions = {}) {
    TRestrictions values;
    for (std::string_view item : SplitByDelimiters(restrictions, ";")) {
      // Cuts the name off the front of item, which leaves the value for the next line.
      const std::string_view name = ExtractFirstWord(item, "=");
      values.Add(name, item);
    }
    return RowsOf(metadata_->QueryMetaData(&connection_, nullptr, kind, values));
  }

  std::unique_ptr<TCRMetaData> metadata_ = connection_.Provider().MetaDataClass();
};

TEST_F(MetaData, AnswersEveryKindThatTheEngineHas) {
  // Names are trimmed, as " v " shows, and a constraint type may be a list in lower case. Index
  // columns come only with UNIQUE=1; without it the answer is empty, not an error.
  const struct {
    std::string_view kind;
    std::string_view restrictions;
    Texts rows;  // After the catalog and the schema.
  } cases[] = {
      {"Tables", "", {"a_1,1", "ab1,1", "v,2"}},
      {"Tables", "TABLE_NAME= v ", {"v,2"}},
      {"Columns",
       "TABLE_NAME=a_1",
       {"a_1,id,1,INT,0,null,null,1,null", "a_1,name,2,String(20),20,null,null,0,'é'"}},
      {"Columns", "COLUMN_NAME=price", {"ab1,price,1,Decimal(9, 2),0,9,2,1,null"}},
      {"Indexes", "TABLE_NAME=a_1", {"a_1,null,null,PK_a_1,1", "a_1,null,null,UQ_a_1_name,1"}},
      {"IndexColumns", "TABLE_NAME=a_1", {}},
      {"IndexColumns", "TABLE_NAME=a_1;UNIQUE=1", {"a_1,standin,main,PK_a_1,id,1,null"}},
      {"IndexColumns", "TABLE_NAME=ab1;UNIQUE=1", {"ab1,standin,main,UQ_ab1_price,price,1,null"}},
      {"Constraints", "CONSTRAINT_NAME=PK_a_1", {"a_1,PK_a_1,PRIMARY KEY,null,null,null"}},
      {"Constraints", "CONSTRAINT_TYPE=CHECK", {}},
      {"ConstraintColumns",
       "TABLE_NAME=ab1;CONSTRAINT_TYPE=foreign key, unique",
       {"ab1,UQ_ab1_price,price,1", "ab1,FK_ab1_owner,owner,1"}},
  };
  for (auto [kind, restrictions, rows] : cases) {
    // All these rows begin with the same catalog and schema, so the table leaves them out.
    for (std::string& row : rows) row.insert(0, "standin,main,");
    EXPECT_EQ(Ask(kind, restrictions), rows) << kind << " " << restrictions;
  }
  EXPECT_EQ(Ask("").size(), 6u);
  EXPECT_EQ(Ask("Restrictions", "METADATA_NAME=Tables"), Texts{"tables,TABLE_NAME"});
}

TEST_F(MetaData, FailsCleanly) {
  EXPECT_RAISES(Ask("Procedures"), Exception, "Unsupported metadata kind");
  // Eight texts are read before the ninth fails, so rows are already being collected when the
  // error comes. The open handles must still be released.
  engine_.Fail("GetFieldAsString", "lost", /*spared=*/8);
  EXPECT_RAISES(Ask("Columns"), EAdoNetError, "lost");
  EXPECT_EQ(SpareHandles(), 0);

  // Status 0 reports success although no table is handed over, and that has to read as no rows.
  engine_.Fail("GetConnectionSchema3", nullptr, 0, /*status=*/0);  // Succeeds without a table.
  EXPECT_EQ(Ask("Tables"), Texts{});

  connection_.Disconnect();
  EXPECT_RAISES(Ask("Tables"), Exception, "Connection is not connected");
}

TEST_F(MetaData, BrowserRestrictsByNamesAndFiltersByPatterns) {
  using Name = TAdoNetSchemaBrowser::TTableName;
  const TAdoNetSchemaBrowser browser(connection_);
  const auto names = [](const TAdoNetSchemaBrowser::Reader& reader) {
    Texts found;
    while (reader->Read()) found.push_back(reader->GetString(reader->GetColumnIndex("Name")));
    return found;
  };
  // The backslash makes the underscore literal, so a_1 alone fits, and the pattern for the schema
  // resolves to its real name.
  EXPECT_EQ(browser.ResolveTableName("%", "a\\_1"), (Name{"main", "a_1"}));
  // Unescaped, the name also fits ab1, and the answer is an empty name. That differs from nullopt,
  // the answer when nothing fits, as for a schema beginning with x.
  EXPECT_EQ(browser.ResolveTableName("", "a_1"), Name{});
  EXPECT_EQ(browser.ResolveTableName("x%", "v"), std::nullopt);

  EXPECT_EQ(names(browser.GetColumns("main", "a_1")), (Texts{"id", "name"}));
  // Both patterns must hold: of the columns in the two tables, only name and price end in "e".
  EXPECT_EQ(names(browser.GetTableColumnObjects("", "a%", "%e", true, true, "Columns")),
            (Texts{"name", "price"}));
  EXPECT_EQ(names(browser.GetPrimaryKeyColumns("", "a_1")), Texts{"id"});
  EXPECT_EQ(names(browser.GetForeignKeyColumns("", "ab1", "", "")), Texts{"owner"});
  // Although the engine has no procedures, the browser answers with an empty reader that can be
  // read like the others.
  EXPECT_EQ(names(browser.GetProcedureParameters("", "p%", "x", true, false)), Texts{});
}

TEST(LogFiles, AreNamedByADigestInTheTemporaryFolder) {
  const TempDir temp;
  const std::string before = std::filesystem::temp_directory_path();
  // The folder gets a trailing slash, which must not appear twice in the result.
  setenv("TMPDIR", (temp / "").c_str(), 1);
  // The name is the MD5 digest of "abc" in upper case. An empty text gets no file name at all.
  EXPECT_EQ(GetLogFileName("x", "abc"),
            "file://" + temp / "Tazmir/x\\900150983CD24FB0D6963F7D28E17F72.txt");
  EXPECT_EQ(GetLogFileName("x", ""), "");
  // The environment belongs to the whole process, so later tests need the earlier folder back.
  // Both checks above are EXPECTs, which do not leave the test early.
  setenv("TMPDIR", before.c_str(), 1);
}

}  // namespace
}  // namespace tazmir::test
