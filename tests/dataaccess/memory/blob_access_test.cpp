/*
 * Reads, writes and resizes blobs whose text is held either narrow or wide, with positions and
 * sizes counted in the form that the caller asks for. The first test runs the same steps on both
 * kinds of blob, each step building on the one before. The second goes through a table's field and
 * watches its null indicator.
 */
#include "dataaccess/memory/blob_access.h"

#include <gtest/gtest.h>

#include "dataaccess/memory/table.h"

namespace tazmir::test {
namespace {

using namespace std::literals;

std::string Read(TBlob& blob, size_t position, size_t room, TBlobAccess how) {
  TBytes dest(room);
  dest.resize(ReadBlob(blob, position, dest, how));
  return std::string(AsText(dest));
}

TEST(BlobAccess, WorksInTheCallersFormWhicheverTheBlobHolds) {
  constexpr TBlobAccess kWide{.Unicode = true};
  for (const bool is_unicode : {false, true}) {
    SCOPED_TRACE(is_unicode);
    TBlob blob(is_unicode);
    blob.SetAsString("é€z");
    // In UTF-8 the three characters take 2 + 3 + 1 bytes.
    EXPECT_EQ(GetBlobSize(blob), 6u);
    EXPECT_EQ(Read(blob, 2, 3, {}), "€");
    EXPECT_EQ(Read(blob, 4, 9, kWide), "z\0"s);
    // Room for one byte splits a UTF-16 unit and gives its low half.
    EXPECT_EQ(Read(blob, 0, 1, kWide), "\xE9");
    EXPECT_EQ(Read(blob, 7, 9, {}), "");

    // In UTF-16 position 4 is the z, which is overwritten while the text grows by one character.
    // The narrow write then replaces the two bytes of é.
    WriteBlob(blob, 4, AsBytes(u"ÿ!"sv), kWide);
    WriteBlob(blob, 0, AsBytes("ab"sv));
    EXPECT_EQ(blob.GetAsString(), "ab€ÿ!");
    // The size returned is in the blob's own form: "ab€" is 5 bytes narrow and 6 wide.
    EXPECT_EQ(TruncateBlob(blob, 5), is_unicode ? 6u : 5u);
    SetBlobSize(blob, 8, kWide);
    EXPECT_EQ(blob.GetAsString(), "ab€\0"s);

    // Works on the value kept from before the writes, which Cancel then brings back.
    SetBlobSize(blob, 5, {.FromRollback = true});
    EXPECT_EQ(Read(blob, 0, 9, {.FromRollback = true}), "é€");
    EXPECT_EQ(blob.GetAsString(), "ab€\0"s);
    blob.Cancel();
    EXPECT_EQ(blob.GetAsString(), "é€");
  }
}

TEST(BlobAccess, KeepsTheNullIndicatorOfAField) {
  Table table{{"Notes", dtWideMemo}};
  table.Append({});
  const TFieldDesc& field = table.FieldByName("Notes");
  const TRecordView record = table.GetCurrentItem()->Record();
  WriteBlobField(table, field, record, 0, AsBytes("abc"sv));
  TruncateBlobField(table, field, record, 2);
  EXPECT_FALSE(record.IsNull(field));
  EXPECT_EQ(GetBlobFieldSize(table, field, record, {.Unicode = true}), 4u);
  TruncateBlobField(table, field, record, 0);
  EXPECT_TRUE(record.IsNull(field));
  SetBlobFieldSize(table, field, record, 1);
  TBytes dest(4);
  EXPECT_EQ(ReadBlobField(table, field, record, 0, dest), 1u);
}

}  // namespace
}  // namespace tazmir::test
