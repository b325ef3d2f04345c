// Text, bytes, large objects and GUIDs.
#include <gtest/gtest.h>

#include "datatypemap/cases.h"
#include "datatypemap/routines/sink.h"
#include "runtime/bytes.h"
#include "values/blob.h"
#include "values/string_heap.h"

namespace tazmir::test {
namespace {

// Large enough that truncation plays no part in the cases that use it.
constexpr TOptions kRoomy{.room = 40};

TEST(Text, OffsetsAndLengths) {
  for (TDataType to : {dtAnsiString, dtAnsiStringRef, dtMemo}) {
    // The three kept characters set the destination offset, and the source offset skips "ab". So
    // "cdef" lands behind "xyz", and the written length counts the kept part as well.
    const TOptions options{.room = 10, .source_offset = 2, .kept = "xyz"};
    Check({{dtAnsiString, "abcdef"}, {to, "xyzcdef"}, csSuccess, options});
    // The source length comes back as what remains after the offset, 6 - 2 = 4.
    EXPECT_EQ(Convert({dtWideString, "abcdef"}, to, options).source_length, 4);
    // Room 5 less the 3 kept characters leaves 2 for six, and 2 is the length reported.
    EXPECT_EQ(Convert({dtAnsiString, "abcdef"}, to, {.room = 5, .kept = "xyz"}).dest_length, 2);
    Check({{dtAnsiString, "abc"}, {to, "xyz"}, csStringTruncated, {.room = 3, .kept = "xyz"}});
    // An offset past the end of the source is no error; it leaves an empty text.
    Check({{dtAnsiString, "abc"}, {to, ""}, csSuccess, {.room = 3, .source_offset = 9}});
  }
  // With a length of -1 a referenced or wide text is measured by its terminator, whereas an
  // in-place dtAnsiString converted to wide text gives an empty one.
  const TOptions unknown_length{.room = 9, .source_length = -1};
  Check({
      {{dtAnsiStringRef, "abc"}, {dtAnsiString, "abc"}, csSuccess, unknown_length},
      {{dtWideString, "abc"}, {dtWideStringRef, "abc"}, csSuccess, unknown_length},
      {{dtAnsiString, "abc"}, {dtWideString, ""}, csSuccess, unknown_length},
      {{dtMemo, "abc"},
       {dtWideStringRef, "xbc"},
       csSuccess,
       {.room = 3, .source_offset = 1, .kept = {"x\0", 2}}},
  });
}

TEST(Text, OffsetBeyondTheRoomWritesNothing) {
  char dest[] = "xyz";
  // Even with errors ignored, the copy has to stop here: an offset of 3 in a room of 2 would make
  // the remaining room negative.
  TConvertInfo info{.Dest = dest, .DestOffset = 3, .DestLength = 2, .IgnoreConvertErrors = true};
  EXPECT_EQ(TDataConverters::CopyAnsiChars("a", 0, info), csStringTruncated);
  EXPECT_EQ(info.DestLength, 2);
  EXPECT_STREQ(dest, "xyz");
}

// A block of the heap that holds `bytes`, followed by one whose bytes must not show through.
uint8_t* HeapBlock(TStringHeap& heap, std::string_view bytes) {
  uint8_t* block = heap.AllocStr(bytes.size());
  CopyBytes(AsBytes(bytes), block);
  // Bytes read past the first block are likely to be these, and a Q among the expected zeros fails
  // the comparison.
  std::fill_n(heap.AllocStr(1000), 1000, 'Q');
  return block;
}

TEST(Text, AnOffsetPastTheOldValueKeepsWhatItHasAndZeros) {
  // The gap between the 3 old characters and offset 400. Wide text needs it twice, at two bytes a
  // character.
  const std::string zeros(397, '\0');
  const struct {
    TDataType type;
    std::string_view old_block;
    std::string new_block;
  } cases[] = {
      {dtAnsiStringRef, {"abc", 4}, "abc" + zeros + std::string("xyz", 4)},
      {dtWideStringRef,
       {"a\0b\0c\0\0", 8},
       std::string("a\0b\0c\0", 6) + zeros + zeros + std::string("x\0y\0z\0\0", 8)},
      {dtVarBytesRef, {"\3\0abc", 5}, std::string("\x93\x01", 2) + "abc" + zeros + "xyz"},
  };
  TStringHeap heap;
  for (const auto& [type, old_block, new_block] : cases) {
    uint8_t* cell = HeapBlock(heap, old_block);
    TConvertInfo info{.StringHeap = &heap,
                      .Source = "xyz",
                      .SourceLength = 3,
                      .Dest = &cell,
                      .DestOffset = 400,
                      .DestLength = 500};
    ASSERT_EQ(ConverterOf(dtAnsiString, type)(info), csSuccess);
    // 400 + 3, in characters for wide text too, not in bytes.
    EXPECT_EQ(info.DestLength, 403);
    // The block is read through the cell after the call, because the small old block cannot hold
    // the result and the converter puts a new pointer there.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(cell), new_block.size()), new_block)
        << static_cast<int>(type);
  }
}

TEST(Text, Encodings) {
  const std::string long_text(500, 'a');
  // Each malformed piece becomes one question mark: FF, the unfinished E2 82 and the lone
  // surrogate D800. Room for dtBytes counts bytes, so 3 cuts "é" in half. Room for a dtBlob filled
  // from text counts characters, so 1 lets a wide "a" through as two bytes.
  Check({
      {{dtAnsiString, "#61FF62E282"}, {dtWideString, "a?b?"}, csSuccess, kRoomy},
      {{dtWideString, "#00D86100"}, {dtAnsiString, "?a"}, csSuccess, kRoomy},
      {{dtAnsiString, long_text}, {dtWideMemo, long_text}},
      {{dtWideString, "aé"}, {dtBytes, "6100E9"}, csBinaryTruncated, {.room = 3}},
      {{dtWideString, "AB"}, {dtVarBytes, "4200"}, csSuccess, {.room = 3, .source_offset = 2}},
      {{dtAnsiString, "ab"}, {dtBlob, "61"}, csStringTruncated, {.room = 1}},
      {{dtWideString, "ab"}, {dtBlob, "6100"}, csStringTruncated, {.room = 1}},
  });
}

TEST(Text, SourceMayBeTheDestination) {
  TStringHeap heap;
  char* cell = heap.NewStr("abcdef");
  // Source and destination share one cell, so the old text has to be read before its block is
  // released or overwritten.
  TConvertInfo info{.StringHeap = &heap, .Source = &cell, .SourceOffset = 2, .SourceLength = 6};
  info.Dest = &cell;
  info.DestLength = 9;
  ASSERT_EQ(ConverterOf(dtAnsiStringRef, dtAnsiStringRef)(info), csSuccess);
  EXPECT_STREQ(cell, "cdef");

  char buffer[8] = "abcd";
  // The two count bytes push the text up by two within the same buffer. A plain forward copy would
  // overwrite "cd" before reading it.
  info = {.Source = buffer, .SourceLength = 4, .Dest = buffer, .DestLength = 6};
  ASSERT_EQ(ConverterOf(dtAnsiString, dtVarBytes)(info), csSuccess);
  EXPECT_EQ(std::string(buffer, 6), std::string("\4\0abcd", 6));
}

TEST(Bytes, AsText) {
  // Fixed dtBytes lose their trailing zeros as padding, while dtVarBytes keep them because their
  // count is explicit. For wide text an odd last byte is completed with a zero, so 41 00 42 reads
  // as "AB". Truncation cuts between bytes, even inside a character.
  Check({
      {{dtBytes, "41420000"}, {dtAnsiString, "AB"}, csSuccess, kRoomy},
      {{dtVarBytes, "41420000"}, {dtAnsiString, "#41420000"}, csSuccess, kRoomy},
      {{dtBytesRef, "410042"}, {dtWideString, "AB"}, csSuccess, kRoomy},
      {{dtBytes, "410000"}, {dtWideString, "A"}, csSuccess, kRoomy},
      {{dtVarBytesRef, "410000"}, {dtWideString, "#41000000"}, csSuccess, kRoomy},
      {{dtBytes, "61C3A9"}, {dtAnsiString, "#61C3"}, csStringTruncated, {.room = 2}},
      {{dtBlob, "61C3A9"}, {dtAnsiString, "#61C3"}, csStringTruncated, {.room = 2}},
      {{dtBlob, "41004200"}, {dtWideString, "B"}, csSuccess, {.room = 1, .source_offset = 1}},
  });
}

TEST(Bytes, Copies) {
  for (TDataType to : {dtBytes, dtVarBytes, dtBytesRef, dtVarBytesRef, dtBlob}) {
    const TOptions options{.room = 4, .source_offset = 1, .kept = "AB"};
    // Room 4 less the two kept bytes leaves 2, and the source offset skips 01, so 02 03 follow 41
    // 42.
    Check({{dtVarBytesRef, "01020304"}, {to, "41420203"}, csBinaryTruncated, options});
    Check({{dtBytes, "01"}, {to, ""}, csSuccess, {.room = 4, .source_offset = 2}});
    // A number is written as its memory image, 258 as 02 01, and neither offset applies to it.
    Check({{dtInt16, "258"}, {to, "0201"}, csSuccess, options});
  }
  // Room of -1 is no room for an in-place value, but in the next check it sets no limit for a
  // referenced one.
  Check({{dtInt16, "258"}, {dtVarBytes, ""}, csBinaryTruncated, {.room = -1}});
  Check(
      {{dtWideMemo, "AB"}, {dtVarBytesRef, "004200"}, csSuccess, {.room = -1, .source_offset = 1}});
}

TEST(Bytes, CountIsUnsignedAndCapsTheRoom) {
  // 40000 would be negative as a signed 16-bit count.
  const TValue counted{dtVarBytes, TBytes(40000, 7)};
  EXPECT_EQ(Convert(counted, dtBlob).written->bytes, counted.bytes);

  const TValue huge{dtBlob, TBytes(70000, 7)};
  // The count cannot exceed 65535, whatever the room, so 70000 bytes are cut even with 80000
  // allowed.
  const TResult cut = Convert(huge, dtVarBytesRef, {.room = 80000, .ignore = true});
  EXPECT_EQ(cut.status, csBinaryTruncated);
  EXPECT_EQ(cut.dest_length, 65535);
}

TEST(Images, AreSizedAndChecked) {
  const std::string digits(64, '0');
  for (auto [from, bad] : {std::pair{dtBytes, csInvalidBinaryValue},
                           {dtVarBytesRef, csInvalidBinaryValue},
                           {dtBlob, csInvalidBlobValue}}) {
    // Gives the memory image of one type the label of a bytes type or dtBlob, so the converter
    // receives a well-sized image with questionable content.
    const auto image_of = [type = from](TDataType of, std::string_view spelling) {
      return TValue{type, Make(of, spelling).bytes};
    };
    // An image must have the exact size of its target. With errors ignored, missing bytes count as
    // zero and surplus ones are dropped, so 0102 still gives 513. A one-byte date fails on its
    // size in strict mode, but goes on to fail as a date when errors are ignored.
    Check({
        {{from, "0102"}, {dtInt32, "513"}, bad},
        {{from, "010203"}, {dtInt16, "513"}, bad},
        {{from, "0001"}, {dtBoolean, "-1"}},
        {{from, "4100" + digits}, {dtFmtBCD, "#0802"}, bad},
        {{from, "02001A" + digits.substr(2)}, {dtFmtBCD, "#0802"}, bad},
        {{from, "00000000"}, {dtDate, "1899-12-30"}, csInvalidDateTimeValue},
        {{from, "00"}, {dtDate, "1899-12-30"}, csInvalidDateTimeValue, {}, bad},
        {{from, "FFFFFFFF"}, {dtTime, "0:0"}, csInvalidDateTimeValue},
        {{from, "01"}, {dtDateTime, "1899-12-30"}, bad},
        {image_of(dtDouble, "-1"), {dtDateTime, "1899-12-30"}, csInvalidDateTimeValue},
        {image_of(dtSQLTimeStamp, "2024-13-01"),
         {dtSQLTimeStamp, "1899-12-30"},
         csInvalidSQLTimeStampValue},
        {image_of(dtSQLTimeStampOffset, "2024-02-29 0:0:0.0 +01:75"),
         {dtSQLTimeStampOffset, "2024-02-29 0:0:0.0 +01:00"},
         csInvalidSQLTimeStampValue},
    });
  }
  // An empty dtBlob converts to zero or to the base date, while empty dtBytes are an image of the
  // wrong size.
  Check({
      {{dtBytes, ""}, {dtInt32, "0"}, csInvalidBinaryValue},
      {{dtBlob, ""}, {dtInt32, "0"}},
      {{dtBlob, ""}, {dtDate, "1899-12-30"}},
      {{dtBlob, ""}, {dtDateTime, "1899-12-30"}},
  });
}

TEST(LargeObjects, ReportWhatIsLeftOut) {
  Check({
      {{dtMemo, "abc"}, {dtAnsiString, ""}, csStringTruncated, {.room = 0}},
      {{dtWideMemo, "abcdefghijk"}, {dtAnsiString, "abcdefghij"}, csStringTruncated, {.room = 10}},
      {{dtMemo, "€€€€€€€€€€€"}, {dtWideString, "€€"}, csStringTruncated, {.room = 2}},
  });
  // The source length is the whole 900 though only 3 fit, so a caller can tell how much was left
  // out.
  EXPECT_EQ(Convert({dtMemo, std::string(900, 'a')}, dtAnsiString, {.room = 3}).source_length, 900);
}

TEST(LargeObjects, GetLendsAndPutCopies) {
  const auto memo = MakeRef<TBlob>(false);
  const auto wide = MakeRef<TBlob>(true);
  const TOnDemandConverter& pair = *Manager().GetOnDemandConverter(dtMemo, dtWideMemo);
  wide->SetAsWideString(u"é😀");
  TBlob* memo_cell = memo.get();
  TBlob* wide_cell = wide.get();

  TConvertInfo info{.Source = &wide_cell, .Dest = &memo_cell};
  // Put fills the object the cell already holds, turning UTF-16 into UTF-8, and leaves the cell's
  // pointer alone.
  ASSERT_EQ(pair.PutDataConverter(info), csSuccess);
  EXPECT_EQ(memo_cell, memo.get());
  EXPECT_EQ(memo->GetAsBytes(), ToBytes("é😀"));
  EXPECT_TRUE(memo->RollbackEnabled());

  info = {.Source = &memo_cell, .Dest = &wide_cell};
  ASSERT_EQ(pair.GetDataConverter(info), csSuccess);
  // Get stores the source's own pointer without adding a reference, so the cell is good only as
  // long as memo lives.
  EXPECT_EQ(wide_cell, memo.get());
  EXPECT_EQ(memo->RefCount(), 1);
}

TEST(LargeObjects, MustExistAndBeOfTheRightKind) {
  const auto blob = MakeRef<TBlob>(false);
  TBlob* cell = blob.get();
  int32_t number = 7;
  TConvertInfo write{.Source = &number, .Dest = &cell};
  // Writing as dtWideMemo switches the existing object to Unicode, which is why using it as dtMemo
  // fails below.
  ASSERT_EQ(ConverterOf(dtInt32, dtWideMemo)(write), csSuccess);
  EXPECT_TRUE(blob->IsUnicode());

  TConvertInfo read{.Source = &cell, .Dest = &number};
  EXPECT_THROW(ConverterOf(dtInt32, dtMemo)(write), EAssertionFailed);
  EXPECT_THROW(ConverterOf(dtMemo, dtInt32)(read), EAssertionFailed);
  // The refused write has left the earlier text in place.
  EXPECT_EQ(blob->GetAsString(), "7");
  cell = nullptr;
  EXPECT_THROW(ConverterOf(dtBlob, dtInt32)(read), EAssertionFailed);
}

TEST(Guids, OddFormsAndShortRooms) {
  const std::string guid = "{0a1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  const std::string zeros = "{00000000-0000-0000-0000-000000000000}";
  // A leading space and a missing closing brace are accepted, but not a missing start. Thirty hex
  // digits make 15 bytes, one short of a GUID. A referenced result cut to two bytes begins with
  // 0A1B, in the order of the text.
  Check({
      {{dtAnsiString, " " + guid.substr(0, 37)}, {dtGuid, guid}},
      {{dtAnsiString, guid.substr(2)}, {dtGuid, zeros}, csInvalidGUIDValue},
      {{dtBytes, std::string(30, '1')}, {dtGuid, zeros}, csInvalidGUIDValue},
      {{dtGuid, guid}, {dtWideString, "{0a1B"}, csStringTruncated, {.room = 5}},
      {{dtGuid, guid}, {dtVarBytes, "0000"}, csBinaryTruncated, {.room = 2}},
      {{dtGuid, guid}, {dtVarBytesRef, "0A1B"}, csBinaryTruncated, {.room = 2}},
      {{dtGuid, ""}, {dtBytes, std::string(32, '0')}, csSuccess, kRoomy},
  });
}

}  // namespace
}  // namespace tazmir::test
