/*
 * Feeds a loader cell by cell and reads back what reached a SQLite table whose names contain a
 * blank. The order of calls is Prepare, then PutColumnData with columns from 0 and rows from 1,
 * then DoLoad, which may be repeated, and at last Finish. Row numbers go on across DoLoad and
 * start again after the next Prepare.
 */
#include "dataaccess/loader/loader.h"

#include <gtest/gtest.h>

#include "support/raises.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir::test {
namespace {

class Loader : public testing::Test {
 protected:
  Loader() {
    db.Connect();
    db.Query(R"(CREATE TABLE "a b"(id INTEGER UNIQUE, "full name" VARCHAR(20)))");
    loader->SetConnection(&db);
    loader->TableName = "a b";
    loader->CreateColumns();
  }

  std::string Rows() { return db.Query(R"(SELECT * FROM "a b")"); }

  TSQLiteConnection db;
  // Declared after db, to which it holds a pointer, so that it is destroyed first.
  std::unique_ptr<TCRLoader> loader = kSQLiteProvider.LoaderClass();
};

TEST_F(Loader, AsksTheServerForTheColumns) {
  EXPECT_EQ(loader->Columns.ColumnByName("FULL NAME").Size, 20u);
  EXPECT_RAISES(loader->Columns.ColumnByName("x"), Exception, "Invalid column name");
  loader->Columns = {{.Name = "full name"}};
  loader->ResolveColumnFieldNos();
  // The list now has one column, yet its number is the place in the table, counted from 1.
  EXPECT_EQ(loader->Columns[0].ActualFieldNo, 2);

  loader->TableName = "(SELECT 1)";
  // The name is taken as that of a table, not as a query to run.
  EXPECT_RAISES(loader->CreateColumns(), Exception, "no such table: (SELECT 1)");
  loader->TableName = " ";
  EXPECT_RAISES(loader->Prepare(), Exception, "TableName must be defined");
}

TEST_F(Loader, MissingCellIsNullOrRepeatsTheOneAbove) {
  int id = 0;
  for (const bool clear : {true, false}) {
    // When set, the missing cell of the second row becomes null; otherwise it keeps the "x" of the
    // row before.
    loader->SetProp(prClearParamsAfterRow, clear);
    loader->Prepare();
    loader->PutColumnData(0, 1, ++id);
    loader->PutColumnData(1, 1, "x");
    loader->PutColumnData(0, 2, ++id);
    loader->DoLoad();
    loader->Finish();
  }
  EXPECT_EQ(Rows(), "1,x|2,NULL|3,x|4,x");
}

TEST_F(Loader, EveryRowIsWrittenOnce) {
  EXPECT_RAISES(loader->PutColumnData(0, 1, 1), Exception,
                "The PutColumnData method must be called from the OnPutData event only");
  loader->Prepare();
  loader->DoLoad();
  loader->PutColumnData(0, 1, 1);
  EXPECT_RAISES(loader->PutColumnData(2, 2, 0), Exception, "Invalid column number");
  EXPECT_RAISES(loader->PutColumnData(-1, 2, 0), Exception, "Invalid column number");
  // Row 1 is the current one, so row 2 may follow but row 3 would leave a gap.
  EXPECT_RAISES(loader->PutColumnData(0, 3, 0), Exception, "Invalid row number");
  EXPECT_EQ(Rows(), "");

  loader->DoLoad();
  // Row 1 has already gone out, so a second load must not write it again, and a late cell for it
  // is refused.
  loader->DoLoad();
  EXPECT_RAISES(loader->PutColumnData(1, 1, "late"), Exception, "Invalid row number");
  loader->PutColumnData(0, 2, 2);
  loader->DoLoad();
  EXPECT_EQ(Rows(), "1,NULL|2,NULL");
}

TEST_F(Loader, RefusedRowCanBeDropped) {
  loader->Prepare();
  loader->PutColumnData(0, 1, 1);
  loader->PutColumnData(0, 2, 1);
  loader->PutColumnData(1, 2, "twin");
  EXPECT_RAISES(loader->DoLoad(), Exception, "UNIQUE constraint failed: a b.id");
  EXPECT_EQ(loader->LoadedRows(), 1);

  // Row 1 stays written. The refused row goes with its "twin" text and frees number 2, so the new
  // row 2 has a null name.
  loader->DropLastRow();
  loader->PutColumnData(0, 2, 2);
  loader->DoLoad();
  EXPECT_EQ(Rows(), "1,NULL|2,NULL");
}

}  // namespace
}  // namespace tazmir::test
