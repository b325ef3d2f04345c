/*
 * Opens small SQLite tables and checks how a record set brings in their rows: all at once, block
 * by block on demand, or forward with a single block kept. Cases fill table "t", choose a mode,
 * open a statement and then read, move about or fail on purpose at a chosen row. Many expected
 * numbers follow from the default block of 25 rows. Later cases cover reopening, cloning,
 * cancelling and reuse by the connection, and a derived record set supplies its own blocks to try
 * fetching backwards.
 */
#include "dataaccess/recordset/internal_query.h"
#include "query_fixture.h"

namespace tazmir::test {
namespace {

using Fetching = QueryTest<>;

enum class Mode { kAllRows, kOnDemand, kUniDirectional };
constexpr Mode kModes[] = {Mode::kAllRows, Mode::kOnDemand, Mode::kUniDirectional};

void SetMode(TCRRecordSet& data, Mode mode) {
  // The order matters: while prUniDirectional is on, setting prFetchAll to true has no effect, so
  // a change from kUniDirectional to kAllRows must clear the first before it sets the second.
  data.SetProp(prUniDirectional, mode == Mode::kUniDirectional);
  data.SetProp(prFetchAll, mode == Mode::kAllRows);
}

// SQLite raises an overflow when it comes to that row.
std::string FailingAt(int id) {
  // For the row with this id the argument is -9223372036854775808, whose absolute value does not
  // fit 64 bits. Other rows give 9223372036854775807, which counts as true, so they pass the
  // filter.
  return Format("SELECT * FROM t WHERE abs(-9223372036854775807 - (id = %d))", id);
}

TEST_F(Fetching, EveryModeGivesEveryRow) {
  // With 25 rows to a block these are no row, a lone row, one full block, two full blocks, and two
  // full blocks with a rest of 10.
  for (const int count : {0, 1, 25, 50, 60}) {
    CreateRows(count);
    for (const Mode mode : kModes) {
      SCOPED_TRACE(Format("%d rows in mode %d", count, static_cast<int>(mode)));
      SetMode(data, mode);
      Open("SELECT * FROM t");
      // Opening reads one block at most unless all rows are asked for, so 60 rows first count as
      // 25; the count grows to 60 only by reading on.
      EXPECT_EQ(data.GetRecordCount(), mode == Mode::kAllRows ? count : std::min(count, 25));
      EXPECT_EQ(ReadRows(data), db.Query("SELECT * FROM t"));
      EXPECT_EQ(data.GetRecordCount(), count);
      EXPECT_TRUE(data.IsFetchComplete());
      EXPECT_FALSE(data.Fetch());
      // Rounds up to whole blocks: 60 rows give 84 / 25 = 3, 50 give 2 and none give 0. The
      // unidirectional mode reuses its one block.
      const int blocks = mode == Mode::kUniDirectional ? std::min(count, 1) : (count + 24) / 25;
      EXPECT_EQ(data.BlockManager().BlockCount(), static_cast<size_t>(blocks));
      data.Close();
    }
  }
}

TEST_F(Fetching, FailureInTheFirstBlockFailsTheOpen) {
  CreateRows(60);
  std::string outcomes;
  data.FetchEvents.OnAfterExecFetch = [&](bool succeeded) { outcomes += succeeded ? '+' : '-'; };
  for (const Mode mode : kModes) {
    SetMode(data, mode);
    // Row 10 lies in the first block, which every mode reads during the open, so none can put the
    // error off.
    EXPECT_RAISES(Open(FailingAt(10)), Exception, "integer overflow");
    EXPECT_FALSE(data.Active());
    EXPECT_EQ(data.GetCommand().GetCursorState(), TCursorState::csInactive);
    Open("SELECT id FROM t LIMIT 2");
    EXPECT_EQ(ReadRows(data), "1|2");
  }
  // A minus for the failed open and a plus for the good one after it, in each of three modes: the
  // event comes once per open, also on failure.
  EXPECT_EQ(outcomes, "-+-+-+");
}

TEST_F(Fetching, FailureInALaterBlockKeepsTheRowsBeforeIt) {
  CreateRows(60);
  SetMode(data, Mode::kAllRows);
  // Row 30 is in the second block, so only the mode that reads everything meets it while opening.
  EXPECT_RAISES(Open(FailingAt(30)), Exception, "integer overflow");

  for (const Mode mode : {Mode::kOnDemand, Mode::kUniDirectional}) {
    SetMode(data, mode);
    Open(FailingAt(30));
    EXPECT_RAISES(ReadRows(data), Exception, "integer overflow");
    EXPECT_TRUE(data.GetEof());
    // Rows 26 to 29 were fine but share the failed block, so they are dropped with it and just the
    // first 25 remain readable.
    data.SetToBegin();
    EXPECT_EQ(ReadRows(data), db.Query("SELECT * FROM t LIMIT 25"));
    EXPECT_EQ(data.GetRecordCount(), 25);
  }
}

TEST_F(Fetching, CancellingAnEditRestoresTheFetchedBlob) {
  CreateRows(1);
  Open("SELECT * FROM t");
  GoTo(1);
  TBlob& blob = data.GetBlob(Field("body"), record);
  EXPECT_FALSE(blob.RollbackEnabled());
  // Has to precede the edit, since a freshly fetched blob has nothing to roll back to. The
  // reference taken above must show the old text again after the cancel.
  data.ReplaceComplexValues(record);
  blob.SetAsString("edited");
  data.CancelRecord(record);
  EXPECT_EQ(blob.GetAsString(), "body 1");
}

TEST_F(Fetching, UniDirectionalRowsCanBeFilteredAndDeleted) {
  CreateRows(7);
  SetMode(data, Mode::kUniDirectional);
  // Blocks hold the ids 1-2, 3-4, 5-6 and 7. Deleting id 2 makes the next read replace the block,
  // so id 3 becomes row 2 and id 1 can no longer be reached by going back.
  data.SetProp(prFetchRows, 2);
  Open("SELECT * FROM t");
  GoTo(2);
  data.DeleteRecord();  // The last of its block.
  data.GetRecord(record);
  EXPECT_EQ(Value("id"), Variant(int64_t{3}));
  EXPECT_EQ(data.GetRecordNo(), 2);
  data.GetPriorRecord(record);
  EXPECT_TRUE(data.GetBof());

  data.SetFilterText("id > 6");
  EXPECT_EQ(ReadRows(data), "7,name 7,body 7");
  EXPECT_RAISES(data.SetIndexFieldNames("id"), Exception,
                "IndexFieldNames must be empty when UniDirectional is True");
}

TEST_F(Fetching, QuickReopenKeepsTheFieldsTheFilterAndTheOrder) {
  CreateRows(30);
  data.SetProp(prIndexFieldNames, "id DESC");
  data.SetFilterText("id > 27");
  Open("SELECT id FROM t");
  EXPECT_EQ(ReadRows(data), "30|29|28");

  // The mark sits on the field description, so it survives only if Reopen keeps the descriptions
  // instead of building them anew.
  Field("id").Hidden = true;
  db.Query("INSERT INTO t(id) VALUES (31)");
  data.Reopen();
  EXPECT_EQ(ReadRows(data), "31|30|29|28");
  EXPECT_TRUE(Field("id").Hidden);
}

TEST_F(Fetching, CloneFetchesThroughItsSource) {
  CreateRows(60);
  Open("SELECT * FROM t");
  TSQLiteRecordSet clone;
  clone.AssignFromSource(&data);
  // Only the clone is read, yet the count of the source reaches 60, because the blocks are fetched
  // through it. Both also point to the same table info.
  EXPECT_EQ(ReadRows(clone), db.Query("SELECT * FROM t"));
  EXPECT_EQ(data.GetRecordCount(), 60);
  EXPECT_EQ(clone.UpdateInfo().GetUpdatingTableInfo(), data.UpdateInfo().GetUpdatingTableInfo());
}

TEST_F(Fetching, CanBeBrokenOffOrCancelled) {
  CreateRows(60);
  Open("SELECT * FROM t");
  data.BreakFetch();
  EXPECT_RAISES(data.Fetch(), Exception, "Query opening was canceled during data fetching");

  data.Reopen();
  // Asked before each block: at 25 rows the fetch goes on, at 50 it is cancelled. Cancelling here
  // raises nothing, keeps the rows and counts as complete, unlike BreakFetch above.
  data.FetchEvents.OnBeforeFetch = [&](bool& cancel) { cancel = data.GetRecordCount() >= 50; };
  data.FetchAll();
  EXPECT_EQ(data.GetRecordCount(), 50);
  EXPECT_TRUE(data.IsFetchComplete());
}

TEST_F(Fetching, PropertiesAreChecked) {
  for (const int count : {0, -1, 65536}) {
    EXPECT_RAISES(
        data.SetProp(prFetchRows, count), Exception,
        Format("Internal error in TCRRecordSet.SetProp.\r\nInvalid FetchRows: %d", count));
  }
  // A refused value leaves the former block size in place.
  EXPECT_EQ(data.FetchRows(), 25u);
  EXPECT_RAISES(data.GetProp(prUniDirectional), Exception,
                "Internal error in TCRRecordSet.GetProp.\r\nInvalid Prop: 10");

  // Turning on prUniDirectional switches prFetchAll off, and a later attempt to set it is ignored
  // without an error.
  data.SetProp(prFetchAll, true);
  data.SetProp(prUniDirectional, true);
  EXPECT_EQ(data.GetProp(prFetchAll), Variant(false));
  data.SetProp(prFetchAll, true);
  EXPECT_EQ(data.GetProp(prFetchAll), Variant(false));
}

TEST_F(Fetching, ConnectionReusesItsInternalRecordSet) {
  CreateRows(30);
  auto query = OpenQuery(db, "SELECT * FROM t");
  const TCRRecordSet* first = query.get();
  EXPECT_EQ(query->GetRecordCount(), 30);
  ReleaseInternalRecordSet(db, std::move(query));

  // A query without rows gives back no record set. The one it used has returned to the connection
  // closed, as the same pointer comes out next.
  EXPECT_EQ(OpenQuery(db, "SELECT * FROM t WHERE id < 0"), nullptr);
  query = GetInternalRecordSet(db);
  EXPECT_EQ(query.get(), first);
  EXPECT_FALSE(query->Active());
}

// A server cursor that scrolls, over the numbers from 1 to 5.
class TScrollingRecordSet : public TSQLiteRecordSet {
  bool ReuseFetchBlock() const override { return true; }
  // The block holds the numbers from first_ up to but not including end_. With two items, going
  // forward gives [1,3), [3,5), [5,6); going back from there gives [3,5), then [1,3).
  size_t FetchBlock(TBlockHeader& block, bool fetch_back) override {
    const int64_t first = fetch_back ? std::max<int64_t>(first_ - block.ItemCount, 1) : end_;
    const int64_t end = fetch_back ? first_ : std::min<int64_t>(end_ + block.ItemCount, 6);
    // Leaves before the window moves, so after running off the end a backward fetch still starts
    // from the last block.
    if (first == end) return 0;
    for (int64_t id = first; id < end; ++id) {
      block.Item(id - first).Record().Slot(FieldByName("id")).Set(id);
    }
    return (end_ = end) - (first_ = first);
  }

  int64_t first_ = 1;
  int64_t end_ = 1;
};
using Scrolling = QueryTest<TScrollingRecordSet>;

TEST_F(Scrolling, FetchesBackwardsIntoOneBlock) {
  CreateRows(0);
  data.SetProp(prFetchRows, 2);
  Open("SELECT id FROM t");
  EXPECT_EQ(ReadRows(data), "1|2|3|4|5");
  for (int id = 5; id >= 1; --id) {
    data.GetPriorRecord(record);
    EXPECT_EQ(RowText(data, record), std::to_string(id));
    EXPECT_EQ(data.GetRecordNo(), id);
  }
  data.GetPriorRecord(record);
  EXPECT_TRUE(data.GetBof());
  // All five rows stay counted although the one block holds two at most.
  EXPECT_EQ(data.GetRecordCount(), 5);
  EXPECT_EQ(data.BlockManager().BlockCount(), 1u);
}

}  // namespace
}  // namespace tazmir::test
