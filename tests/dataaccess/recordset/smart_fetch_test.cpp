/*
 * Tests a record set that first loads only the keys of a result and gets the other fields when a
 * row is read. The generator below turns the user's statement into one for the keys and one that
 * selects a window of rows by key. The fixture installs it over a table of 100 rows and counts the
 * data statements. The cases check which rows hold data, and what becomes of pending edits, rows
 * deleted on the server and failed fetches.
 */
#include "query_fixture.h"

namespace tazmir::test {
namespace {

// Wraps the user's statement, whose key is "id".
class TWrappingGenerator : public TSQLGenerator {
 public:
  // Keeps a reference, and its clones share it, so the record set has to outlive them all.
  explicit TWrappingGenerator(TCRRecordSet& data) : data_(data) {}

  std::unique_ptr<TSQLGenerator> Clone() const override {
    return std::make_unique<TWrappingGenerator>(data_);
  }
  std::string GenerateTableSQL(std::string_view, std::string_view) override { return {}; }
  std::string GenerateRecCountSQL(bool) override { return {}; }
  std::string GenerateSelectValues(std::string_view) override { return {}; }
  std::string GenerateEmptyTableSQL(std::string_view) override { return {}; }

  std::string GenerateEmptyCondition(std::string_view sql) override {
    // Yields the columns of the statement without a row.
    return Format("%s LIMIT 0", sql);
  }
  std::string GenerateKeyOnlySQL(std::string_view sql, const TFieldDescArray& extra) override {
    // Takes one extra field at most. With "name" as the extra field the list becomes "SELECT id,
    // name".
    return Format("SELECT id%s FROM (%s)", extra.empty() ? "" : ", " + extra[0]->Name, sql);
  }
  // The statement saved in Head is what GenerateRowsKeyCondition wraps later.
  void CheckSelectSQL(std::string_view sql, TSmartFetchInfo& info) override { info.Head = sql; }
  // Adds one marker and one parameter per row in the same order, as the markers bind by position:
  // two rows give "id IN (?,?)". The user's own parameters stand earlier in the text and so come
  // first. The descending order returns the rows reversed, so they have to be matched by key, not
  // by place.
  std::string GenerateRowsKeyCondition(const TSmartFetchInfo& info, TDAParamsInfo&,
                                       std::span<const TRecordView> rows) override {
    std::string markers;
    for (const TRecordView row : rows) {
      markers += markers.empty() ? "?" : ",?";
      data_.GetCommand().AddParam().SetValue(
          data_.GetRecordFieldAsVariant(*info.KeyFieldDescs.at(0), row));
    }
    return Format("SELECT * FROM (%s) WHERE id IN (%s) ORDER BY id DESC", info.Head, markers);
  }

 private:
  TCRRecordSet& data_;
};

class SmartFetch : public QueryTest<> {
 protected:
  SmartFetch() {
    CreateRows(100);
    // Ends with this constructor, so the record set has to work with a copy of it.
    const TWrappingGenerator generator(data);
    data.SmartFetch().SetGenerator(&generator);
    data.SmartFetch().OnAfterSmartFetchData = [this] { ++statements; };
  }

  // The numbers of the rows that have their data, as "first-last".
  std::string FetchedRows() {
    // Walks the items directly, because reading rows through GoTo would fetch them. Only the first
    // and last numbers are reported, so a gap between them does not show.
    std::vector<int> numbers;
    int number = 1;
    for (TItemHeader* item = data.GetFirstItem(); item; item = item->Next, ++number) {
      if (data.SmartFetch().GetFetchedStatus(item->Record()) == TFetchedStatus::fsFetched) {
        numbers.push_back(number);
      }
    }
    return numbers.empty() ? "" : Format("%d-%d", numbers.front(), numbers.back());
  }

  std::string Row(int number) {
    GoTo(number);
    return RowText(data, record);
  }

  int statements = 0;
};

TEST_F(SmartFetch, KeepsTheStatementAndItsParameters) {
  TCRCommand& command = data.GetCommand();
  data.SetSQL("SELECT * FROM t WHERE id > :low");
  command.Params().Items(0).SetValue(40);
  for (int round = 1; round <= 2; ++round) {
    data.Reopen();
    EXPECT_EQ(data.GetRecordCount(), 60);
    EXPECT_EQ(ReadRows(data), db.Query("SELECT * FROM t WHERE id > 40"));
    // Sixty rows in windows of 25 take three statements. The second round shows that the added key
    // parameters do not pile up.
    EXPECT_EQ(statements, 3 * round);
  }
  data.Close();
  EXPECT_EQ(command.FinalSQL(), "SELECT * FROM t WHERE id > ?");
  EXPECT_EQ(command.Params().Count(), 1u);
  EXPECT_TRUE(command.ScanParams());
}

TEST_F(SmartFetch, LiveBlockKeepsOneWindow) {
  Open("SELECT * FROM t");
  EXPECT_EQ(FetchedRows(), "");
  EXPECT_EQ(Row(61), "61,name 61,body 61");
  // The window starts at the row that was asked for and takes 25 rows.
  EXPECT_EQ(FetchedRows(), "61-85");

  const TRecordBuffer held = data.AllocRecBuf();
  data.GetRecord(held);
  // Holds on to the texts and blobs of row 61, so the copy stays readable after the window has
  // moved on. The matching ReleaseRecord gives them up.
  data.AddRefRecord(held);
  Row(95);
  // Only six rows are left from 95 on, so the window is moved back to stay full.
  EXPECT_EQ(FetchedRows(), "76-100");
  EXPECT_EQ(RowText(data, held), "61,name 61,body 61");
  data.ReleaseRecord(held, /*is_item_record=*/false, /*with_blobs=*/true);

  // Now the earlier window keeps its data, so the first number is 1 and the last still 100.
  data.SetProp(prLiveBlock, false);
  Row(1);
  EXPECT_EQ(FetchedRows(), "1-100");
}

TEST_F(SmartFetch, PendingChangesOutliveTheirWindow) {
  data.SetCachedUpdates(true);
  Open("SELECT * FROM t");
  GoTo(2);
  data.ReplaceComplexValues(record);
  data.PutRecordFieldAsVariant(Field("name"), record, "changed");
  data.PostRecord(record);
  // Moves the window away from row 2, whose posted change exists only in memory. It must survive,
  // while its neighbour is simply fetched again.
  Row(80);
  EXPECT_EQ(Row(2), "2,changed,body 2");
  EXPECT_EQ(Row(1), "1,name 1,body 1");
}

TEST_F(SmartFetch, RowsThatTheServerLostAreRemoved) {
  int changes = 0;
  data.FetchEvents.OnDataChanged = [&] { ++changes; };
  Open("SELECT * FROM t");
  db.Query("DELETE FROM t WHERE id <= 30 OR id = 90");
  // The 30 lost rows are more than one window, so the search for a row that still exists has to go
  // on past the first 25.
  EXPECT_EQ(Row(1), "31,name 31,body 31");
  EXPECT_EQ(data.GetRecordCount(), 70);

  // With 30 rows gone, number 60 is id 90. Its own record is read here, so no other row can stand
  // in and the loss raises.
  data.SetRecordNo(60);
  EXPECT_RAISES(data.GetNull(Field("name"), data.GetCurrentItem()->Record()), ESmartFetchError,
                "Record is not found");
  EXPECT_EQ(data.GetRecordCount(), 69);
  // Two calls for 31 lost rows: the event does not come once per row.
  EXPECT_EQ(changes, 2);
}

TEST_F(SmartFetch, HiddenRowTakesNoLostOnesPlace) {
  data.SetCachedUpdates(true);
  // With one row per statement, the loss of id 1 stays unnoticed until GoTo(1). By then id 2 is
  // deleted locally and only hidden, so id 3 has to move up.
  data.SetProp(prFetchRows, 1);
  Open("SELECT * FROM t");
  db.Query("DELETE FROM t WHERE id = 1");
  GoTo(2);
  data.DeleteRecord();
  GoTo(1);
  EXPECT_EQ(RowText(data, record), "3,name 3,NULL");
  data.ReplaceComplexValues(record);
  data.PutRecordFieldAsVariant(Field("name"), record, "changed");
  data.PostRecord(record);
  data.SetToBegin();
  EXPECT_EQ(ReadRows(data).substr(0, 29), "3,changed,NULL|4,name 4,body ");
}

TEST_F(SmartFetch, NamedKeyFieldsNeedNoFetch) {
  data.SetProp(prSmartFetchKeyFields, "name");
  Open("SELECT * FROM t");
  GoTo(7);
  EXPECT_EQ(Value("name"), Variant("name 7"));
  // The name came along with the keys.
  EXPECT_EQ(statements, 0);

  // Sorting by body needs the data of all 100 rows, hence four statements of 25. Every third body
  // is null, so 99 has none, and as text "body 98" comes after "body 100".
  data.SetIndexFieldNames("body DESC");
  EXPECT_EQ(Row(1), "98,name 98,body 98");
  EXPECT_EQ(statements, 4);
}

TEST_F(SmartFetch, FailureLeavesTheRowsToBeFetchedAgain) {
  Open("SELECT * FROM t");
  // The added column makes the row statement return four fields where the open result has three.
  db.Query("ALTER TABLE t ADD more REAL");
  EXPECT_RAISES(Row(1), ESmartFetchError,
                "Fields of received result set do not correspond to fields of source dataset");
  db.Query("ALTER TABLE t DROP more");
  EXPECT_EQ(Row(1), "1,name 1,body 1");

  // The key statement returns no "id", so the open fails, yet the command must have the user's own
  // text back afterwards.
  data.SmartFetch().OnGetKeyOnlySQL = [] { return "SELECT 1 AS other"; };
  EXPECT_RAISES(Open("SELECT id FROM t"), ESmartFetchError, "Key fields not found");
  EXPECT_EQ(data.GetCommand().SQL(), "SELECT id FROM t");
}

}  // namespace
}  // namespace tazmir::test
