/*
 * Checks metadata queries with a small SQLite provider that implements only the column list. A
 * query names a kind and its restrictions; the provider runs its own SQL and copies each row into
 * the common result layout, which the tests read back as text. The parsers for restriction and
 * name lists are tested directly.
 */
#include "dataaccess/metadata/metadata.h"

#include <gtest/gtest.h>

#include <array>

#include "support/raises.h"
#include "support/sqlite_provider/sqlite_record_set.h"

namespace tazmir::test {
namespace {

class TSQLiteMetaData : public TCRMetaData {
 public:
  TSQLiteMetaData() : TCRMetaData(std::make_unique<TSQLiteRecordSet>()) {}

 private:
  TData& GetColumns(const TRestrictions& restrictions) override {
    // True for each row, so the WHERE clause is still valid when no table name is given.
    std::string condition = "1";
    AddCondition(condition, "t.name", restrictions.TryGetValue("TABLE_NAME").value_or(""));
    // Appending '' makes text of a value but leaves NULL as NULL, which is how a missing default
    // shows. cid counts from 0, positions from 1.
    RecordSet().SetSQL(
        "SELECT t.name || '', c.name || '', c.cid + 1, c.dflt_value || '' "
        "FROM sqlite_master t, pragma_table_info(t.name) c WHERE " +
        condition);
    RecordSet().Open();
    RecordSetHelper().AllocBuffer();
    BeginResult(TMetaDataLayouts::kColumns);
    while (RecordSetHelper().NextRecord()) {
      MemDataHelper().InitRecord();
      // Query columns 1 to 4 go to result columns 3, 4, 5 and 11; the others stay NULL from
      // InitRecord.
      CopyFieldValues(std::array{1, 2, 3, 4}, std::array{3, 4, 5, 11});
      MemDataHelper().AppendRecord();
    }
    return EndResult();
  }
};

class MetaData : public testing::Test {
 protected:
  MetaData() { db.Connect(); }

  std::string Ask(std::string_view kind, std::string_view name = "", std::string_view value = "") {
    TRestrictions restrictions;
    restrictions.Add(name, value);
    return ReadRows(metadata.QueryMetaData(&db, nullptr, kind, restrictions));
  }

  TSQLiteConnection db;
  TSQLiteMetaData metadata;
};

TEST_F(MetaData, ListsItsKindsAndTheirRestrictions) {
  EXPECT_EQ(Ask(" "),
            "Columns|ConstraintColumns|Constraints|IndexColumns|Indexes|MetaDataKinds|"
            "ProcedureParameters|Procedures|Restrictions|Tables");
  for (const auto name : {"METADATA_NAME", "METAINFO_NAME"}) {
    // The value is trimmed and matched in any case, and the rows repeat it in lower case.
    EXPECT_EQ(Ask("Restrictions", name, " Tables"),
              "tables,TABLE_CATALOG|tables,TABLE_SCHEMA|tables,TABLE_NAME|tables,TABLE_TYPE");
  }
  EXPECT_TRUE(Ask("restrictions").starts_with("Columns,TABLE_CATALOG|Columns,TABLE_SCHEMA|"));
  for (const auto kind : {"users", "nothing"}) {
    EXPECT_RAISES(Ask(kind), Exception, "Unsupported metadata kind");
  }
}

TEST_F(MetaData, ProviderCopiesTheRowsOfItsQuery) {
  const std::string widest(100, 'n');
  db.Query(R"(CREATE TABLE "O'Brien"(a DEFAULT 5, )" + widest + ")");
  db.Query("CREATE TABLE other(c)");
  // The apostrophe must be escaped in the condition, and the name of 100 characters must arrive
  // uncut.
  EXPECT_EQ(Ask(" COLUMNS ", "table_name", "O'Brien"),
            "NULL,NULL,O'Brien,a,1,NULL,NULL,NULL,NULL,NULL,5|NULL,NULL,O'Brien," + widest +
                ",2,NULL,NULL,NULL,NULL,NULL,NULL");
  EXPECT_EQ(metadata.QueryMetaData(&db, nullptr, "columns").GetRecordCount(), 3);
}

TEST(MetaDataLists, AreSplitAtCommasInAnyCase) {
  constexpr std::string_view kTypes[] = {"TABLE", "VIEW", "SYSTEM TABLE"};
  // An empty list selects every type. Name lists instead come back in upper case, sorted and
  // without duplicates, and with one empty name if nothing is left.
  EXPECT_EQ(ParseRestrictionList(" table , view ", kTypes), (std::vector{true, true, false}));
  EXPECT_EQ(ParseRestrictionList("", kTypes), (std::vector{true, true, true}));
  EXPECT_EQ(ParseNameList("b, a,,B"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ParseNameList(" ,"), std::vector<std::string>{""});
}

}  // namespace
}  // namespace tazmir::test
