/*
 * Checks that counting the rows of a partly fetched query gives the full total, using a real
 * database in a temporary folder.
 */
#include "module/cursor/row_count.h"

#include <gtest/gtest.h>

#include "engine/access/sql_generator.h"
#include "engine/dynamics/connection.h"
#include "support/files.h"

namespace tazmir {
namespace {

TEST(RowCount, AsksTheServerWhenNotAllRowsAreHeld) {
  const test::TempDir folder;
  TDynamicsConnection connection;
  connection.Server = folder / "rows.db";
  connection.Connect();
  connection.ExecSQL("CREATE TABLE t (n Int32)");
  connection.ExecSQL("INSERT INTO t VALUES (1), (2), (3), (4), (5), (6)");

  const std::unique_ptr<TCRRecordSet> rows = connection.Provider().RecordSetClass();
  rows->SetConnection(&connection);
  // Fetching two rows at a time leaves the record set holding 2 of the 5 matches, so the held
  // count cannot pass for the answer.
  rows->SetProp(prFetchRows, 2);
  rows->SetSQL("SELECT n FROM t WHERE n > ?");
  rows->GetCommand().Params().Items(0).SetDataType(dtInt32);
  // The count has to carry the parameter over: of six rows, five are above 1.
  rows->GetCommand().Params().Items(0).SetValue(1);
  rows->Open();
  ASSERT_EQ(rows->GetRecordCount(), 2);
  EXPECT_EQ(CountRows(*rows, MakeSQLGenerator<TAdoNetSQLGenerator>), 5);

  // With no connection left to ask, the result is -1 rather than the two rows held.
  connection.Disconnect();
  EXPECT_EQ(CountRows(*rows, MakeSQLGenerator<TAdoNetSQLGenerator>), -1);
}

}  // namespace
}  // namespace tazmir
