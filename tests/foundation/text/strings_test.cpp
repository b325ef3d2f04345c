/*
 * Covers the text helpers: cutting, searching, splitting, builders, padded buffers, ordering, hex
 * and GUID text. Narrow strings are measured in UTF-8 bytes and wide ones in UTF-16 units, and
 * many cases sit where a count would cut a character in two. Malformed input is part of the
 * contract too; depending on the function it raises, is returned unchanged or is read leniently.
 */
#include "foundation/text/strings.h"

#include "foundation/text/char_buffer.h"
#include "foundation/text/collation.h"
#include "foundation/text/guid_text.h"
#include "foundation/text/hex.h"
#include "foundation/text/string_builder.h"
#include "runtime/utf.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::string_view_literals;
using Parts = std::vector<std::string_view>;

TEST(Strings, EndsAreCutBetweenCharacters) {
  // The euro sign fills bytes 2 to 4, so a limit of 3 would cut it and the result is the shorter
  // a. From the right it takes 4 bytes to include it.
  EXPECT_EQ(StrLeft("a€b", 3), "a");
  EXPECT_EQ(StrRight("a€b", 3), "b");
  EXPECT_EQ(StrRight("a€b", 4), "€b");
  EXPECT_EQ(StrRight("ab", 9), "ab");
  EXPECT_EQ(StrRight("ab", 0), "");
}

TEST(Strings, PositionsCountFromOne) {
  EXPECT_EQ(PosFrom("ab", "xabab", 1), 2);
  EXPECT_EQ(PosFrom("ab", "xabab", 3), 4);
  EXPECT_EQ(PosFrom("ab", "xabab", 5), 0);
  // The character at position 2 is three bytes long, so the next one starts at 5.
  EXPECT_EQ(NextCharIndex("a€b", 2), 5);
  EXPECT_THROW((void)NextCharIndex("a", 2), EAssertionFailed);

  // The narrow overload treats each byte as a character and returns C3 alone. The wide one joins a
  // surrogate pair and refuses an index that points into its second half.
  EXPECT_EQ(ConvertToUtf32("aé", 2), (TUtf32Char{0xC3, 1}));
  EXPECT_EQ(ConvertToUtf32(u"a😀", 2), (TUtf32Char{0x1F600, 2}));
  EXPECT_THROW((void)ConvertToUtf32(u"a😀", 3), EArgumentException);
  EXPECT_RAISES(ConvertToUtf32("ab", 3), EArgumentOutOfRangeException,
                "String index out of range (3).  Must be >= 1 and <= 2");
}

TEST(Strings, Dequote) {
  // A doubled quote inside stands for one. Text without an opening or closing quote comes back
  // unchanged, and what follows the closing quote of 'a'b is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"'it''s'", "it's"}, {"abc", "abc"}, {"'abc", "'abc"}, {"'a'b", "a"},
      {"''", ""},          {"''b", "''b"}, {"''''", "'"},    {"", ""}};
  for (const auto& [text, inner] : cases) EXPECT_EQ(DequoteStr(text, '\''), inner) << text;
}

TEST(Strings, SplitsIntoWords) {
  // Each character of the second argument is a delimiter, and neighbouring ones yield empty parts.
  // Empty text yields no part at all.
  EXPECT_EQ(SplitByDelimiters(",a;;b,", ",;"), (Parts{"", "a", "", "b", ""}));
  EXPECT_EQ(SplitByDelimiters("", ","), Parts());

  std::string text = "a, b, c";
  std::string_view view = "a, b, c";
  // Each call removes the word and its separator from the front of the argument, so the fourth
  // finds nothing left.
  for (const char* word : {"a", "b", "c", ""}) {
    EXPECT_EQ(ExtractFirstWord(text, ", "), word);
    EXPECT_EQ(ExtractFirstWord(view, ", "), word);
  }
}

TEST(Strings, MembershipIsExact) {
  constexpr TCharSet kSet = TCharSet("_") | TCharSet::Range(0xFE, 0xFF);
  // Going through all 256 byte values shows that the range includes 0xFF and that nothing else
  // slips in.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(InCharSet(static_cast<uint8_t>(c), kSet), c == '_' || c >= 0xFE) << c;
  }
  EXPECT_EQ(IndexOfText("b", Parts{"B", "b"}), 1);
}

TEST(StringBuilder, EditsItsText) {
  AnsiStringBuilder builder("abc", 0);
  // The builder is its own source here, so growing must not invalidate the text being appended.
  builder.Append(builder);
  // The text goes from abcabc to xcxc and then to xccxcc; inserted text is not searched again, or
  // the second step would never end. An empty search text changes nothing. The insertion at 6 is
  // at the very end and still allowed.
  builder.Replace("ab", "x");
  builder.Replace("c", "cc");
  builder.Replace("", "y");
  builder.Insert(6, "!?");
  builder.SetLength(7);
  EXPECT_EQ(builder.ToString(), "xccxcc!");
  EXPECT_EQ(builder.GetChar(99), '\0');
  EXPECT_THROW(builder.Insert(8, "x"), EArgumentOutOfRangeException);

  WideStringBuilder wide(u"abb", 1);
  wide.Replace(u"b", u"");
  wide.Append(u'€', 2);
  EXPECT_EQ(wide.ToString(), u"a€€");
}

TEST(CharBuffer, PaddingIsBlanksAndNuls) {
  // Blanks and NULs go from the end only. The tab, the leading blank and the NUL in the middle
  // stay.
  EXPECT_EQ(CopyTrimmedA(" a\0b\t \0 "sv), " a\0b\t"sv);
  EXPECT_EQ(CopyTrimmedW(u"   "), u"");

  char16_t buffer[] = u"ab  ";
  // Besides returning 2 the call must write a terminator there, because the next line measures the
  // buffer again.
  EXPECT_EQ(TrimRightBufW(buffer, 4), 2);
  EXPECT_EQ(WideStrLength(buffer), 2);
  EXPECT_EQ(WideStrLength(nullptr), 0);
  // Three characters and a terminator are written, and the returned pointer is at that terminator.
  EXPECT_EQ(WideStrLCopy(buffer, u"vwxyz", 3), buffer + 3);
  EXPECT_EQ(TerminatedText(buffer), u"vwx");
  EXPECT_EQ(BytesFromChars("ab\0c"), ToBytes("ab"));
}

TEST(Collation, OrdersByCodePointInBothWidths) {
  // U+FFFD sorts before the emoji by code point, though comparing UTF-16 units would put the
  // surrogate D83D first. Ignoring case compares capitals: the underscore, 5F, precedes a, 61, but
  // follows A, 41.
  const struct {
    const char *a, *b;
    int exact, ignoring_case;
  } cases[] = {{"a", "ab", -1, -1}, {"a", "B", 1, -1},       {"éж", "ÉЖ", 1, 0},
               {"_", "a", -1, 1},   {"\uFFFD", "😀", -1, -1}, {"", "", 0, 0}};
  for (const auto& [a, b, exact, ignoring_case] : cases) {
    EXPECT_EQ(CollateStr(a, b), exact) << a;
    EXPECT_EQ(CollateText(a, b), ignoring_case) << a;
    // The arguments are swapped and the sign is turned, so this also checks that both orders are
    // consistent.
    EXPECT_EQ(CompareWideStr(ToUtf16(b), ToUtf16(a)), -exact) << a;
    EXPECT_EQ(CompareWideText(ToUtf16(b), ToUtf16(a)), -ignoring_case) << a;
  }
  EXPECT_EQ(CollateText("\xFE", "\xFF"), -1);
  EXPECT_EQ(CompareBufW(u"abX", u"abY", 2), 0);
  // The comparison ends at the NUL, before the differing X and Y, although the length is 3.
  EXPECT_EQ(CompareTextBufW(u"a\0X", u"A\0Y", 3), 0);
}

TEST(Hex, Writes) {
  const TBytes bytes = {0x0F, 0xA0};
  EXPECT_EQ(BytesToLowerHex(bytes), "0fa0");
  // Of a longer separator only the first character is used.
  EXPECT_EQ(BytesToLowerHexSep(bytes, ":-"), "0f:a0");
  EXPECT_EQ(BytesToLowerHexSep({}, ":"), "");
  EXPECT_RAISES(BytesToLowerHexSep(bytes, ""), Exception, "Invalid input arguments");
  std::u16string wide = u"#####";
  // Four digits are written and no terminator, so the last mark survives.
  BytesToHexW(bytes, wide.data());
  EXPECT_EQ(wide, u"0FA0#");
}

TEST(Hex, ReadsLeniently) {
  // An odd count gets a leading zero, and a bad digit beside a good one counts as 0. A pair
  // without a hex digit gives zero, as do the pairs after it: in the last case é is two bytes and
  // so one such pair.
  const std::pair<const char*, const char*> cases[] = {
      {"0fA0", "0fa0"}, {"abc", "0abc"}, {"1G:2", "1002"}, {"zz12", "0000"}, {"12é34", "120000"}};
  for (const auto& [text, hex] : cases) EXPECT_EQ(BytesToLowerHex(HexToBytes(text)), hex) << text;

  TBytes dest(2);
  // The destination limits the result to two bytes. Here a digit without a partner is not
  // converted.
  EXPECT_EQ(HexToBytesA("010203", dest), 2);
  EXPECT_EQ(HexToBytesA("010", dest), 1);
  // The low byte of U+0130 is the code of the digit 0, so narrowing the characters first would
  // wrongly accept this pair.
  EXPECT_EQ(HexToBytesW(u"01\u0130\u0130", dest), 1);
}

TEST(GuidText, BracesAreOptionalOnlyInWriting) {
  const auto guid = TryStrToGUIDValue("{01234567-89ab-cdef-0123-456789abcdef}");
  ASSERT_TRUE(guid);
  EXPECT_EQ(GUIDToText(*guid, false), "01234567-89AB-CDEF-0123-456789ABCDEF");
  EXPECT_EQ(TryStrToGUIDValue(GUIDToText(*guid, true)), guid);
  EXPECT_FALSE(TryStrToGUIDValue(GUIDToText(*guid, false)));
}

}  // namespace
}  // namespace tazmir
