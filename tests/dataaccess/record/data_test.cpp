/*
 * Checks field layout and naming, and the life of a data set's row: opening, editing, sharing with
 * clones, handing over and closing. A clone shares its source's row, so many tests write through
 * one and read through the other. The recurring question is who releases the values a record only
 * refers to, such as long strings and blobs, and that they are released once. OneRowData supplies
 * the storage and records the hooks as they run.
 */
#include "dataaccess/record/data.h"

#include <gtest/gtest.h>

#include "one_row_data.h"
#include "support/raises.h"
#include "values/blob.h"

namespace tazmir {
namespace {

using test::OneRowData;

// These four types keep their values outside the record, so copying a record's bytes copies only
// references. The description is kept, so a later plain Open creates the same fields again.
void OpenWithComplexFields(OneRowData& data) {
  data.OpenWith([&data] {
    data.AddField("text", dtAnsiStringRef, 5000);
    data.AddField("wide", dtWideStringRef, 5000);
    data.AddField("memo", dtMemo);
    data.AddField("any", dtVariant);
  });
}

void PutAll(TData& data, TRecordView record, const std::string& text) {
  for (TFieldDesc* field : data.FieldDescs()) data.PutRecordFieldAsVariant(*field, record, text);
}

void ExpectAll(TData& data, TRecordView record, const std::string& text) {
  // Without this check a data set with no fields would pass the loop unnoticed.
  ASSERT_EQ(data.FieldDescs().Count(), 4);
  for (TFieldDesc* field : data.FieldDescs()) {
    EXPECT_EQ(data.GetRecordFieldAsVariant(*field, record).To<std::string>(), text) << field->Name;
  }
}

TEST(RecordLayout, WideTextStartsEvenAndCalculatedFieldsFollowTheRecord) {
  OneRowData data;
  const TFieldDesc& ansi = data.AddField("ansi", dtAnsiString, 10);
  TFieldDesc& calculated = data.AddField("calculated", dtInt32);
  calculated.FieldDescKind = TFieldDescKind::fdkCalculated;
  const TFieldDesc& wide = data.AddField("wide", dtWideString, 5);

  const TRecordLayout layout(data.FieldDescs());
  // "ansi" takes a 2-byte length, 10 characters and a terminator, 13 bytes, so "wide" starts at
  // the next even offset, 14. Its text begins at 16 and takes 6 units of 2 bytes, which ends the
  // data at 28. Two null indicators of 2 bytes follow, giving a record of 32.
  EXPECT_EQ(std::tuple(ansi.DataOffset, wide.Offset, wide.DataOffset, wide.NullOffset),
            std::tuple(2, 14, 16, 30));
  EXPECT_EQ(std::tuple(layout.DataSize(), layout.RecordSize(), layout.CalcRecordSize()),
            std::tuple(28, 32, 6));
  // The calculated field lies behind the record: 4 bytes of value at 32, then its null indicator
  // at 36, together the 6 of CalcRecordSize.
  EXPECT_EQ(std::tuple(calculated.Offset, calculated.NullOffset), std::tuple(32, 36));

  const TRecordBuffer record = layout.AllocRecBuf();
  EXPECT_TRUE(data.GetNull(calculated, record));
  data.PutRecordFieldAsVariant(calculated, record, 5);
  EXPECT_EQ(data.GetRecordFieldAsVariant(calculated, record), 5);
  EXPECT_FALSE(data.GetChanged(calculated, record));

  const TRecordLayout wider(data.FieldDescs(), {.ChangedBits = true, .PrivateSize = 3});
  // Changed bits take no room of their own, as the private part still starts at 32. Its 3 bytes
  // end at 35, rounded up to 36.
  EXPECT_EQ(std::tuple(wider.PrivateOffset(), wider.RecordSize()), std::tuple(32, 36));
}

TEST(FieldDescs, TakenAndEmptyNamesAreNumbered) {
  // A star marks DuplicateName, which the first holder of a shared name gets too. In the second
  // case a_1 is taken by A_1, ignoring case, so numbering goes on with a_2. Empty names count from
  // _0, and a single empty name is no duplicate.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"ID", "id", "Name"}, "ID* id_1* Name "},
      {{"A", "a", "A_1", "a"}, "A* a_2* A_1 a_3* "},
      {{"", "é", "", "É"}, "_0* é* _1* É_1* "},
      {{"b", "", "b"}, "b* _0 b_1* "},
  };
  for (const auto& [names, expected] : cases) {
    OneRowData data;
    for (const std::string& name : names) data.AddField(name, dtInt32);
    data.FieldDescs().MakeUniqueFieldNames();
    std::string result;
    for (TFieldDesc* field : data.FieldDescs()) {
      result += field->Name + (field->DuplicateName ? "* " : " ");
    }
    EXPECT_EQ(result, expected);
  }
}

TEST(FieldDescs, ANameBeatsAnActualName) {
  OneRowData data;
  TFieldDesc& aliased = data.AddField("total", dtInt32);
  aliased.ActualName = "price";
  EXPECT_EQ(data.FindField("PRICE"), &aliased);
  const TFieldDesc& price = data.AddField("Price", dtInt32);
  // The field's own name wins although the aliased field comes first in the list.
  EXPECT_EQ(data.FindField("PRICE"), &price);
  // The percent sign must come through the message formatting as plain text.
  EXPECT_RAISES(data.FieldByName("50%"), Exception, "Field 50% not found");
}

TEST(Data, AnEditIsPostedOrCancelledWhole) {
  OneRowData source;
  OpenWithComplexFields(source);
  OneRowData clone;
  clone.AssignFromSource(&source);

  for (TData* data : {&source, &clone}) {
    SCOPED_TRACE(data->IsClone() ? "clone" : "source");
    const auto edit = [&](const std::string& text) {
      TRecordBuffer record = data->AllocRecBuf();
      data->GetRecord(record);
      // GetRecord copied only references. Without values of its own, the record would write into
      // the objects the row still uses, and cancelling could not undo that.
      data->ReplaceComplexValues(record);
      PutAll(*data, record, text);
      return record;
    };
    const std::string large(3000, 'x');
    data->PostRecord(edit(large));
    data->CancelRecord(edit(large + "y"));
    // Read through the source even when the clone made the edit, as both share one row.
    ExpectAll(source, source.Row(), large);
    data->PostRecord(edit("small"));
    ExpectAll(source, source.Row(), "small");
    // The posted "small" replaced the 3000 characters, whose memory must have been given back.
    EXPECT_FALSE(source.StringHeap().HasLargeStrings());
    EXPECT_FALSE(source.GetBlob(source.FieldByName("memo"), source.Row()).RollbackEnabled());
  }
}

TEST(Data, ABlankRowFromACloneHasItsObjects) {
  OneRowData source;
  OpenWithComplexFields(source);
  // Appending overwrites the row buffer, so the old row's objects must be released first.
  source.FreeComplexFields(source.Row(), true);  // The new row takes its place.
  OneRowData clone;
  clone.AssignFromSource(&source);
  clone.AppendBlankRecord();
  PutAll(source, source.Row(), "new");
  ExpectAll(clone, clone.Row(), "new");
}

TEST(Data, ACoOwnerOutlivesTheRowsRelease) {
  OneRowData data;
  OpenWithComplexFields(data);
  PutAll(data, data.Row(), "shared");
  const TRecordBuffer copy = data.AllocRecBuf();
  data.GetRecord(copy);
  // The copy becomes a second owner of the values; the byte copy alone did not count as one.
  data.AddRefComplexFields(copy, false);
  data.FreeComplexFields(data.Row(), true);
  // The second release of the row must do nothing, or it would take the reference that belongs to
  // the copy.
  data.FreeComplexFields(data.Row(), true);
  ExpectAll(data, copy, "shared");
  data.StringHeap().Clear();
  // Releasing must still work once the string heap has been emptied.
  data.FreeComplexFields(copy, true);
}

TEST(Data, AFailingHookLeavesTheDataClosed) {
  // A failure in "open" runs no close hook, while one in "filter" does. The second Open does
  // nothing, so in the last case "open" is listed once.
  const std::pair<const char*, const char*> cases[] = {
      {"open", "open "}, {"filter", "open filter close "}, {"close", "open filter close "}};
  for (const auto& [hook, hooks_run] : cases) {
    OneRowData data;
    data.failing_hook = hook;
    const auto open_twice_and_close = [&] {
      OpenWithComplexFields(data);
      data.Open();
      data.Close();
    };
    EXPECT_EQ(test::MessageOf(open_twice_and_close), hook);
    EXPECT_EQ(data.hooks_run, hooks_run);
    EXPECT_FALSE(data.Active());
    EXPECT_FALSE(data.Row());
  }
}

TEST(Data, FieldsStayWhilePreparedOrOpen) {
  OneRowData data;
  int changes = 0;
  data.Events.OnFieldsChanged = [&] { ++changes; };
  // Fields created while prepared survive Close, and InitFields does not create them again, hence
  // one change.
  data.Prepare();
  OpenWithComplexFields(data);
  data.InitFields();
  data.Close();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(data.FieldDescs().Count(), 4);

  data.Open();
  PutAll(data, data.Row(), "kept");
  // While the data is open, UnPrepare leaves the fields in place; the next Close drops them.
  data.UnPrepare();
  ExpectAll(data, data.Row(), "kept");
  data.Close();
  EXPECT_TRUE(data.FieldDescs().IsEmpty());
}

TEST(Data, ALeavingCloneTakesNothingFromItsSource) {
  OneRowData source;
  OpenWithComplexFields(source);
  PutAll(source, source.Row(), "mine");
  OneRowData clone;
  clone.AssignFromSource(&source);
  ExpectAll(clone, clone.Row(), "mine");
  // The source already has this clone, so the link must not also be made the other way round.
  EXPECT_THROW(source.AssignFromSource(&clone), EAssertionFailed);
  clone.Close();
  EXPECT_TRUE(!clone.IsClone() && clone.FieldDescs().IsEmpty());
  // The temporary is destroyed at the end of the statement, so this covers a clone that leaves by
  // destruction.
  OneRowData().AssignFromSource(&source);
  ExpectAll(source, source.Row(), "mine");
}

TEST(Data, AnInactiveCloneLeavesItsSourceTheFields) {
  OneRowData source;
  source.AddField("id", dtInt32);
  OneRowData clone;
  clone.AssignFromSource(&source);
  ASSERT_FALSE(clone.Active());
  clone.Close();
  EXPECT_FALSE(clone.IsClone());
  EXPECT_EQ(source.FieldDescs().Count(), 1);
}

TEST(Data, ASourceClosesTellsOrDetachesItsClones) {
  OneRowData closed;
  OneRowData kept;
  int notices = 0;
  // The handler decides the outcome: "kept" stays open with no rows when the source closes, while
  // "closed", which has none, is closed and detached.
  kept.Events.OnSourceClose = [&] { ++notices; };
  {
    OneRowData source;
    OpenWithComplexFields(source);
    closed.AssignFromSource(&source);
    kept.AssignFromSource(&source);
    EXPECT_EQ(kept.GetRecordCount(), 1);
    source.Close();
    EXPECT_FALSE(closed.Active() || closed.IsClone());
    EXPECT_TRUE(kept.Active() && kept.GetEof());
    EXPECT_EQ(kept.GetRecordCount(), 0);
  }
  // The source's destruction detaches "kept" without a second notice.
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(kept.Active() || kept.IsClone());
}

TEST(Data, HandingOverLeavesTheGiverEmpty) {
  OneRowData taker;
  OneRowData clone;
  {
    OneRowData giver;
    OpenWithComplexFields(giver);
    PutAll(giver, giver.Row(), "yours");
    clone.AssignFromSource(&giver);
    giver.HandOverData(taker);
    EXPECT_TRUE(giver.FieldDescs().IsEmpty() && giver.GetRecordCount() == 0);
  }
  // The clone moved along with the data; the giver is already destroyed here.
  EXPECT_EQ(clone.Source(), &taker);
  ExpectAll(taker, taker.Row(), "yours");
}

TEST(Data, AMissingBookmarkSortsLast) {
  const OneRowData data;
  const TRecBookmark first{.RecNo = 1};
  const TRecBookmark second{.RecNo = 2};
  EXPECT_EQ(data.CompareBookmarks(&second, &first), 1);
  EXPECT_EQ(data.CompareBookmarks(&second, nullptr), -1);
  EXPECT_EQ(data.CompareBookmarks(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace tazmir
