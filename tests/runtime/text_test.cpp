/*
 * Checks conversion between UTF-8 and UTF-16, cutting text to a size, and case folding. Valid text
 * is compared with Python over the whole of Unicode, and damaged text goes through a table for
 * both ways of marking it.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include "runtime/bytes.h"
#include "runtime/utf.h"
#include "support/process.h"

namespace tazmir {
namespace {

TEST(Utf, EveryScalarAgreesWithPython) {
  // Surrogates are left out because they are not characters. The encoding arrives on standard
  // input, so one script serves both calls.
  const std::string all =
      "text = ''.join(chr(c) for c in range(0x110000) if not 0xD800 <= c < 0xE000)\n"
      "import sys; sys.stdout.buffer.write(text.encode(sys.stdin.read()))";
  const std::string utf8 = test::RunPython(all, "utf-8");
  // The marking mode matters even for valid text: by default U+FFFF is replaced by a mark, as the
  // table in the next test shows.
  const std::u16string utf16 = ToUtf16(utf8, TBadText::kMarkUnit);
  // A plain truth check keeps a failure from printing several megabytes.
  EXPECT_TRUE(AsText(AsBytes(utf16)) == test::RunPython(all, "utf-16-le"));
  EXPECT_TRUE(ToUtf8(utf16) == utf8);
  EXPECT_EQ(Utf8Length(utf16), utf8.size());
}

TEST(Utf, MarksBadInput) {
  struct Case {
    const char* text;
    // The default mode gives one mark for a whole damaged sequence, the other one for each byte. A
    // sequence cut off by the end of the text gets a single mark in both.
    const char16_t *by_sequence, *by_unit;
  };
  const Case kCases[] = {
      {"\x80z", u"?z", u"?z"},           {"\xE2\x82z", u"?z", u"??z"},
      {"z\xE2\x82", u"z?", u"z?"},       {"\xC0\xAFz", u"?z", u"??z"},
      {"\xED\xA0\x80", u"?", u"???"},    {"\xF4\x90\x80\x80", u"?", u"????"},
      {"\xEF\xBF\xBF", u"?", u"\uFFFF"}, {"\xF8\x88\x80\x80\x80\xFF", u"??", u"??????"}};
  for (const Case& c : kCases) {
    EXPECT_TRUE(ToUtf16(c.text) == c.by_sequence) << c.text;
    EXPECT_TRUE(ToUtf16(c.text, TBadText::kMarkUnit) == c.by_unit) << c.text;
  }
  const std::u16string unpaired = {u'a', 0xDC00, 0xD800};
  // By default unpaired surrogates vanish on the way to UTF-8, and only the other mode marks them.
  EXPECT_EQ(ToUtf8(unpaired), "a");
  EXPECT_EQ(ToUtf8(unpaired, TBadText::kMarkUnit), "a??");
}

TEST(Utf, NeverSplitsACharacter) {
  constexpr std::string_view kText = "aé😀b";
  // Indexed by room in bytes. The characters end at 1, 3, 7 and 8, so with room for 6 only the
  // first 3 bytes are used.
  constexpr size_t kFitting[] = {0, 1, 1, 3, 3, 3, 3, 7, 8};
  for (size_t room = 0; room <= kText.size(); ++room) {
    std::vector<char> dest(room);
    EXPECT_EQ(ToUtf8(u"aé😀b", dest).written, kFitting[room]);
    EXPECT_EQ(CutText(kText, room).size(), kFitting[room]);
  }
  EXPECT_EQ(CutText(u"a😀", 2).size(), 1u);
}

TEST(Text, FoldsCase) {
  // ß has no single upper-case letter and stays, both small sigmas become the same capital, and a
  // stray byte passes through unchanged.
  EXPECT_EQ(UnicodeUpperCase("aÿāĀßσς𐐨\xFF"), "AŸĀĀßΣΣ𐐀\xFF");
  EXPECT_EQ(UnicodeLowerCase("AŸĀāßΣİ𐐀\xFF"), "aÿāāßσi𐐨\xFF");
  EXPECT_EQ(UpperCase("aé"), "Aé");
  // Letters compare as upper case: A comes before the underscore, while a would come after it.
  EXPECT_EQ(CompareText("a", "_"), -1);
  EXPECT_EQ(CompareText("é", "Z"), 1);
  EXPECT_EQ(Trim("\t é\x01"), "é");
}

}  // namespace
}  // namespace tazmir
