/*
 * Checks which table a record set would update and which fields count as its keys and data. The
 * fixture creates two tables, one with a generated key and one with a key of two columns, and the
 * cases open joins or single tables and compare field names. Properties can choose another table
 * or other keys, and the next open must forget what was worked out before. A derived record set
 * turns on the analysis of the statement's text.
 */
#include "query_fixture.h"

namespace tazmir::test {
namespace {

std::string Names(const TFieldDescArray& fields) {
  std::string names;
  for (const TCRFieldDesc* field : fields) names += (names.empty() ? "" : " ") + field->Name;
  return names;
}

template <class RecordSet>
class OrdersTest : public QueryTest<RecordSet> {
 protected:
  OrdersTest() {
    // The members come from a base that depends on the template parameter, so they are found only
    // through `this`.
    this->db.Query("CREATE TABLE orders(id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT)");
    this->db.Query("CREATE TABLE lines(ord INTEGER, pos INTEGER, qty REAL, PRIMARY KEY(ord, pos))");
  }

  TUpdateInfo& info = this->data.UpdateInfo();
};
using UpdateInfo = OrdersTest<TSQLiteRecordSet>;

TEST_F(UpdateInfo, FollowsTheUpdatingTable) {
  Open("SELECT o.*, l.*, qty * 2 AS twice FROM orders o JOIN lines l ON o.id = l.ord");
  EXPECT_EQ(Names(info.GetKeyFieldDescs()), "id");
  // The generated id is read-only and left out unless asked for. The first table of the join is
  // the one to update by default.
  EXPECT_EQ(Names(info.GetDataFieldDescs(false)), "note");
  EXPECT_EQ(Names(info.GetDataFieldDescs(false, /*include_read_only=*/true)), "id note");
  // True brings in the fields of the other table too, but not the computed "twice".
  EXPECT_EQ(Names(info.GetDataFieldDescs(true)), "note ord pos qty");

  // The alias is enough to name the table.
  data.SetProp(prUpdatingTable, "l");
  EXPECT_EQ(info.UpdatingTableIndex(), 1u);
  EXPECT_EQ(Names(info.GetKeyFieldDescs()), "ord pos");
  data.SetProp(prSetFieldsReadOnly, true);
  info.ApplyFieldsReadOnly();
  // The fields outside the chosen table are read-only now, so "note" has dropped out.
  EXPECT_EQ(Names(info.GetDataFieldDescs(true)), "ord pos qty");

  EXPECT_RAISES(data.SetProp(prUpdatingTable, "x"), Exception,
                "Wrong UpdatingTable value - table x is unknown");
}

TEST_F(UpdateInfo, NamedKeysOverruleTheServer) {
  Open("SELECT * FROM lines");
  EXPECT_EQ(Names(info.GetKeyFieldDescs()), "ord pos");
  // Case, the blank entry and the quotes are ignored, and the keys follow the order of the list.
  data.SetProp(prKeyFields, "QTY; ;\"pos\"");
  EXPECT_EQ(Names(info.GetKeyFieldDescs()), "qty pos");
  EXPECT_EQ(info.FirstKeyField(), &Field("qty"));
  data.SetProp(prKeyFields, "nothing");
  // An unknown name is accepted when set and raises only when the keys are asked for.
  EXPECT_RAISES(info.GetKeyFieldDescs(), Exception, "Field nothing not found");
}

TEST_F(UpdateInfo, NextStatementStartsAfresh) {
  Open("SELECT * FROM orders");
  // Has the fields worked out for orders, so that leftovers would show up after the next open.
  EXPECT_EQ(Names(info.GetKeyAndDataFieldDescs(false).KeyFieldDescs), "id");
  Open("SELECT * FROM lines");
  EXPECT_EQ(info.GetUpdatingTableInfo()->TableName, "lines");
  EXPECT_EQ(Names(info.GetKeyFieldDescs()), "ord pos");
  EXPECT_EQ(Names(info.GetDataFieldDescs(false)), "ord pos qty");

  Open("SELECT 1");
  EXPECT_EQ(info.GetUpdatingTableInfo(), nullptr);
  // The statement reads no table, so here a name is taken without the error seen for "x", and a
  // second one replaces it.
  data.SetProp(prUpdatingTable, "orders");
  data.SetProp(prUpdatingTable, "lines");
  EXPECT_EQ(info.GetUpdatingTableInfo()->TableName, "lines");
}

class TAnalysingRecordSet : public TSQLiteRecordSet {
  bool SkipTablesAnalysis() const override { return false; }
};
using TableAnalysis = OrdersTest<TAnalysingRecordSet>;

TEST_F(TableAnalysis, FindsTheOriginOfEachFieldInTheText) {
  const auto origins = [&](std::string_view sql) {
    Open(sql);
    info.PrepareUpdateInfo();
    std::string text;
    for (const TFieldDesc* field : data.FieldDescs()) {
      // Null for a field that was traced to no table, which prints as "?".
      const TCRTableInfo* table = AsCRField(*field).TableInfo;
      text += Format("%s.%s ", table ? table->TableName : "?", field->ActualName);
    }
    return text;
  };
  // The bare "note" is found because only one of the tables has it, while an expression has no
  // origin.
  EXPECT_EQ(origins("SELECT l.qty AS amount, orders.id, note, qty + 1 AS x FROM orders, lines l"),
            "lines.qty orders.id orders.note ?.x ");
  EXPECT_EQ(origins("SELECT l.* FROM orders, lines l"), "lines.ord lines.pos lines.qty ");
  data.SetProp(prFieldsOrigin, true);
  // With this property on, the unqualified "qty" is left without a table and the qualified "o.id"
  // still gets one.
  EXPECT_EQ(origins("SELECT qty, o.id FROM orders o, lines"), "?.qty orders.id ");
}

}  // namespace
}  // namespace tazmir::test
