/*
 * Checks conversions between UTF-8, UTF-16 and the code pages, with Python's codecs as the
 * reference for the main samples. Further tests cover size bounds, malformed text, short
 * destinations and the sharing of one encoding object per code page. The last tests exercise the
 * buffer functions beneath such conversions: bounded output that never splits a character, and the
 * search for an unfinished character at the end of a text.
 */
#include "foundation/text/encoding.h"

#include <array>
#include <thread>

#include "foundation/text/code_page.h"
#include "foundation/text/utf_buffer.h"
#include "runtime/number_text.h"
#include "runtime/utf.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using test::FromHex;
using test::ToHex;

TEST(Encoding, CodePagesAgreeWithPython) {
  // Each line gives the page number, the sample in UTF-8 and the sample in the page's own bytes,
  // both in hex so that blanks or line breaks in the data cannot upset the splitting. The UTF-8
  // sample begins with U+FEFF, which must survive in both directions.
  const auto lines = test::Split(test::RunPython(R"(
samples = {
    37: ("cp037", "Hello, é"), 437: ("cp437", "╔ñ"), 708: ("iso8859_6", "سلام"),
    850: ("cp850", "Øß"), 866: ("cp866", "Привет"), 874: ("cp874", "ไทย"),
    932: ("cp932", "日本語ｶ①"), 936: ("gbk", "中文"), 949: ("cp949", "한국어"), 950: ("cp950", "繁體"),
    1140: ("cp1140", "€A"), 1200: ("utf-16-le", "A😀"), 1201: ("utf-16-be", "A😀"),
    1250: ("cp1250", "Łódź"), 1251: ("cp1251", "Ёж"), 1252: ("cp1252", "€é"),
    1253: ("cp1253", "αβ"), 1254: ("cp1254", "İğ"), 1255: ("cp1255", "שלום"),
    1256: ("cp1256", "سلام"), 1257: ("cp1257", "ąž"), 1258: ("cp1258", "ăơa"),
    1361: ("johab", "한글"), 10000: ("mac_roman", "é†"), 10007: ("mac_cyrillic", "Жя"),
    12000: ("utf-32-le", "A😀"), 12001: ("utf-32-be", "A😀"), 20866: ("koi8_r", "Привет"),
    20932: ("euc_jp", "日本語"), 21866: ("koi8_u", "їж"), 28591: ("latin_1", "ÿé"),
    28592: ("iso8859_2", "Łź"), 28605: ("iso8859_15", "€œ"), 50220: ("iso2022_jp", "a日本a語"),
    51949: ("euc_kr", "한국어"), 54936: ("gb18030", "中😀\x80"), 65001: ("utf-8", "\ufeffé😀")}
for page, (codec, text) in samples.items():
    print(page, text.encode().hex(), text.encode(codec).hex())
)"));
  ASSERT_EQ(lines.size(), 37);
  for (const std::string& line : lines) {
    const auto fields = test::Split(line, ' ');
    const Encoding& encoding = Encoding::GetEncoding(StrToInt(fields[0]));
    const std::string text(AsText(FromHex(fields[1])));
    EXPECT_EQ(ToHex(encoding.GetBytes(text)), fields[2]) << line;
    EXPECT_EQ(encoding.GetString(FromHex(fields[2])), text) << line;
    // Two hex digits make one byte, hence the halving. The bound is computed from UTF-16 units,
    // not from characters or UTF-8 bytes.
    EXPECT_LE(fields[2].size() / 2, encoding.GetMaxByteCount(ToUtf16(text).size())) << line;
  }
}

TEST(Encoding, MaxByteCountBoundsTheWidestCharacters) {
  // One character may need several bytes when its accent is stored separately, as on page 1258.
  // Stateful pages also add an escape at each change of character set: on 50220 the five
  // characters take four escapes of three bytes, 19 bytes in all.
  const std::pair<int, const char*> kCases[] = {
      {1255, "\uFB2D"}, {1258, "ạ"},    {20261, "é"},      {50220, "a日a日a"}, {50221, "ä"},
      {50225, "한a한"}, {50227, "中a"}, {50930, "日a日a"}, {65000, "€a€"},     {12000, "😀"}};
  for (const auto& [code_page, text] : kCases) {
    const Encoding& encoding = Encoding::GetEncoding(code_page);
    EXPECT_LE(encoding.GetBytes(text).size(), encoding.GetMaxByteCount(ToUtf16(text).size()))
        << code_page;
  }
}

TEST(Encoding, BadTextNeverRaises) {
  // C3 announces a second byte, but 28 is a plain bracket. Decoding to UTF-16 replaces the lone C3
  // with a question mark, while UTF-8 to UTF-8 passes the bytes through.
  EXPECT_EQ(Encoding::UTF8().GetWideString(FromHex("c328")), u"?(");
  EXPECT_EQ(Encoding::UTF8().GetString(FromHex("c328")), "\xC3(");
  // An unpaired surrogate is dropped on encoding, and so is an odd byte at the end of UTF-16
  // input.
  EXPECT_EQ(ToHex(Encoding::UTF8().GetBytes(u"a\xD800")), "61");
  EXPECT_EQ(Encoding::Unicode().GetWideString(FromHex("410042")), u"A");
  EXPECT_EQ(Encoding::BigEndianUnicode().GetWideString(FromHex("004100")), u"A");
  // The emoji is two UTF-16 units but yields one question mark; the second one stands for the
  // Chinese character.
  EXPECT_EQ(AsText(Encoding::GetEncoding(1251).GetBytes("a😀中b")), "a??b");
}

TEST(Encoding, WritesNothingWhenTheDestinationIsTooSmall) {
  for (const int code_page : {65001, 1201, 932}) {
    const Encoding& encoding = Encoding::GetEncoding(code_page);
    const TBytes expected = encoding.GetBytes("日本");
    TBytes dest(expected.size());
    // The span is one byte too short. The call must fail before it writes, so the buffer is still
    // zero below.
    EXPECT_RAISES(encoding.GetBytes(u"日本", ByteSpan(dest).subspan(1)), Exception,
                  "Invalid buffer length");
    EXPECT_EQ(dest, TBytes(expected.size()));
    EXPECT_EQ(encoding.GetBytes("日本", dest), expected.size());
    EXPECT_EQ(dest, expected);
  }
  // An empty destination is reported with its own exception type and message, unlike one that is
  // merely short.
  EXPECT_RAISES(Encoding::ANSI().GetBytes("a", {}), EEncodingError, "invalid destination array");
}

TEST(Encoding, ConvertDecodesOnlyBetweenDifferentEncodings) {
  const Encoding& utf8 = Encoding::UTF8();
  // Between equal encodings the bytes are copied, so even the invalid FF survives. Towards UTF-16
  // it is decoded and becomes a question mark.
  EXPECT_EQ(ToHex(Encoding::Convert(utf8, utf8, FromHex("ff41"))), "ff41");
  EXPECT_EQ(ToHex(Encoding::Convert(utf8, Encoding::Unicode(), FromHex("ff41"))), "3f004100");
}

TEST(Encoding, EachCodePageHasOneInstance) {
  // Addresses are compared, not contents: the named accessors and the lookup by number must share
  // one object.
  EXPECT_EQ(&Encoding::GetEncoding(65001), &Encoding::Default());
  EXPECT_EQ(&Encoding::GetEncoding(20127), &Encoding::ASCII());
  EXPECT_EQ(&Encoding::GetEncoding(GetLocaleAnsiCodePage()), &Encoding::ANSI());
  EXPECT_EQ(Encoding::ASCII().GetBytes("éж"), ToBytes(UTF8ToAnsiStr("éж")));
  // The second try must fail like the first, so a failed lookup may not leave an entry behind.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW((void)Encoding::GetEncoding(4711), EEncodingError);
  }

  std::array<const Encoding*, 4> seen{};
  {
    // The threads join at the end of this block, before the results are read, and each writes to
    // its own slot. No earlier test in the file asks for page 852, so they may race to create it.
    std::vector<std::jthread> threads;
    for (auto& slot : seen) threads.emplace_back([&] { slot = &Encoding::GetEncoding(852); });
  }
  for (const Encoding* encoding : seen) EXPECT_EQ(encoding, seen[0]);
}

TEST(CodePage, FollowsTheLocale) {
  // A language without a region is enough, as with ja. C and an empty name give 1252.
  const std::pair<const char*, int> cases[] = {
      {"zh_TW", 950},        {"zh_HK@x", 950}, {"zh-Hans_HK", 936},
      {"zh_Hant_TW", 936},   {"ru_RU", 1251},  {"sr-Latn_RS", 1250},
      {"sr_RS@latin", 1252}, {"zu_ZA", 1252},  {"ja", 932},
      {"C", 1252},           {"", 1252}};
  for (const auto& [locale, page] : cases) EXPECT_EQ(AnsiCodePageOfLocale(locale), page) << locale;
}

TEST(UtfBuffer, BoundedConversionsGiveAPrefix) {
  // Room is counted in bytes. In the third case a takes one of three and the euro sign needs three
  // more, so it does not fit. As the last character it leaves a question mark if a byte is free;
  // with text behind it the result just ends.
  const struct {
    std::u16string_view source;
    size_t room;
    std::string_view expected;
  } cases[] = {{u"abcdef", 4, "abcd"}, {u"abc", 3, "abc"}, {u"a€", 3, "a?"}, {u"a😀", 4, "a?"},
               {u"a€b", 3, "a"},       {u"a€", 1, "a"},    {u"€", 0, ""}};
  for (const auto& [source, room, expected] : cases) {
    std::string dest(room, '#');
    dest.resize(UnicodeToUTF8Bounded(dest, source));
    EXPECT_EQ(dest, expected);
  }
  // Without a destination the functions return the length needed: 1 + 3 bytes here, and 1 + 2
  // units for the emoji below.
  EXPECT_EQ(UnicodeToUTF8Bounded({}, u"a€"), 4);
  EXPECT_EQ(UTF8ToUnicodeBounded({}, "a😀"), 3);

  std::u16string wide = u"###";
  // One unit is left after ab, too little for the surrogate pair, so the third place stays
  // untouched.
  EXPECT_EQ(UTF8ToUnicodeBounded(wide, "ab😀c"), 2);
  EXPECT_EQ(wide, u"ab#");

  std::string terminated = "####";
  // The count includes the terminator. The last character would fill the buffer and leave no room
  // for it, so it is dropped.
  EXPECT_EQ(UnicodeToUTF8Buf(terminated, u"abé"), 3);
  EXPECT_EQ(terminated, std::string_view("ab\0#", 4));
}

TEST(UtfBuffer, FindsTheLastCharacter) {
  // The third field counts final bytes that begin a character without completing it: E2 82 lacks
  // its third byte, so it is 2. A stray continuation byte counts as a character of its own, also
  // after more of them than a lead byte can own.
  const struct {
    std::string_view text;
    std::optional<size_t> start;
    size_t incomplete;
  } cases[] = {{"", std::nullopt, 0},  {"A", 0, 0},
               {"a\xE2\x82", 1, 2},    {"a€", 1, 0},
               {"\x82", 0, 0},         {"a\xF0", 1, 1},
               {"\xFF\x80\x80", 0, 3}, {"\xC3\x80\x80\x80\x80\x80\x80", 6, 0}};
  for (const auto& [text, start, incomplete] : cases) {
    EXPECT_EQ(UTF8LastCharStart(text), start) << ToHex(AsBytes(text));
    EXPECT_EQ(UTF8IncompleteTailLength(text), incomplete) << ToHex(AsBytes(text));
  }
}

}  // namespace
}  // namespace tazmir
