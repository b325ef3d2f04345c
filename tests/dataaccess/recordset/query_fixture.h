#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/format.h"
#include "support/raises.h"
#include "support/sqlite_provider/sqlite_record_set.h"

namespace tazmir::test {

// An empty database, and a record set on it that keeps its texts in the heap.
template <class RecordSet = TSQLiteRecordSet>
class QueryTest : public testing::Test {
 protected:
  QueryTest() {
    db.Connect();
    data.SetConnection(&db);
    data.SetProp(prInlineStrings, false);
  }

  // Makes "t", with the ids from 1 to `count`. Every third body is null.
  void CreateRows(int count) {
    db.Query("DROP TABLE IF EXISTS t");
    db.Query("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(20), body BLOB)");
    db.Query(Format(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT %d)
        INSERT INTO t SELECT i, 'name ' || i, iif(i %% 3, CAST('body ' || i AS BLOB), NULL) FROM n)",
                    count));
  }

  void Open(std::string_view sql) {
    data.Close();
    data.SetSQL(sql);
    data.Open();
    record = data.AllocRecBuf();
  }

  // Reads the row into `record`.
  void GoTo(int number) {
    data.SetRecordNo(number);
    data.GetRecord(record);
  }

  TCRFieldDesc& Field(std::string_view name) { return AsCRField(data.FieldByName(name)); }
  Variant Value(std::string_view name) { return data.GetMappedFieldAsVariant(Field(name), record); }

  TSQLiteConnection db;
  RecordSet data;
  TRecordBuffer record;
};

}  // namespace tazmir::test
