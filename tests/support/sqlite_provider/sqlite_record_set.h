#pragma once

#include <string>

#include "dataaccess/recordset/record_set.h"
#include "support/sqlite_provider/sqlite_provider.h"

namespace tazmir::test {

// A column's declared type decides how it is stored:
//
//   INTEGER, REAL, DATETIME                dtInt64, dtDouble, dtDateTime (from a number of days)
//   VARCHAR(n), NVARCHAR(n), VARBINARY(n)  in place, or in the heap without prInlineStrings
//   BLOB, TEXT, NTEXT                      dtBlob, dtMemo, dtWideMemo
//
// An expression is a VARCHAR(255). DBType is kSQLiteTypeBase plus the id of the type in place.
// SQLite names the table of each column, and the key columns of a table.
class TSQLiteRecordSet : public TCRRecordSet {
 public:
  static constexpr uint16_t kSQLiteTypeBase = 9000;

  TSQLiteRecordSet();
  ~TSQLiteRecordSet() override { CloseQuietly(); }

  using TCRRecordSet::BlockManager;

 protected:
  void CreateFieldDescs() override;
  size_t FetchBlock(TBlockHeader& block, bool fetch_back) override;
  void InternalClose() override;

 private:
  [[nodiscard]] TSQLiteConnection& Connection() const {
    return CheckedCast<TSQLiteConnection>(*GetConnection());
  }
  [[nodiscard]] sqlite3_stmt* Statement() const {
    return static_cast<TSQLiteCommand&>(GetCommand()).Statement();
  }
  void DescribeColumn(sqlite3_stmt* statement, int column);
};

// The record's fields as "a,b", with the bytes of a byte value for its text.
[[nodiscard]] std::string RowText(TData& data, TRecordView record);
// Reads on to the end, and gives the rows as "a,b|c,d".
[[nodiscard]] std::string ReadRows(TData& data);

}  // namespace tazmir::test
