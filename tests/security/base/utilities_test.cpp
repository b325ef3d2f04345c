/*
 * Checks the small helpers for text, charsets, environment, streams, compression and logging,
 * mostly by exact results for short inputs. Edge cases such as empty pieces, unknown names,
 * missing handlers and split line breaks sit beside the plain ones. Tests that touch files work in
 * a temporary folder, and the one that changes the time zone undoes it on leaving.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/text/encoding.h"
#include "runtime/stream.h"
#include "runtime/utility.h"
#include "security/base/charsets.h"
#include "security/base/compression.h"
#include "security/base/environment.h"
#include "security/base/logger.h"
#include "security/base/stream_utils.h"
#include "security/base/text_utils.h"
#include "support/files.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using Texts = std::vector<std::string>;

TEST(TextUtils, SplitSkipsEmptyPieces) {
  // Emptiness is judged after trimming, so the piece made of a tab and a line break is dropped.
  // Without trimming, as in the next call, a single blank counts as a piece.
  EXPECT_EQ(SplitTrimmed(" a , \t\r\n,b c,", ','), (Texts{"a", "b c"}));
  EXPECT_EQ(SplitTrimmed(".a.. ", '.', /*trim=*/false), (Texts{"a", " "}));
  EXPECT_EQ(SplitTrimmed("\1a", ','), Texts{"\1a"});
}

TEST(TextUtils, QuotesBracketsAndPositions) {
  EXPECT_EQ(UnquoteText("\"ab\"cd"), "ab");
  EXPECT_EQ(UnquoteText("\"x"), "x");
  // Quotes matter only if the text begins with one.
  EXPECT_EQ(UnquoteText("a\"b\""), "a\"b\"");
  for (const char* text : {"a", "<a", "a>", "<a>"}) EXPECT_EQ(AddAngleBrackets(text), "<a>");
  EXPECT_EQ(AddAngleBrackets(""), "");
  EXPECT_EQ(RemoveSpaces(" a b\t"), "ab\t");
  // Positions count from 1 and 0 means not found. The search starts at the third character, "b",
  // so it passes over the comma and finds the semicolon at 4.
  EXPECT_EQ(FindCharOf(";,", "a,b;c", 3), 4U);
  EXPECT_EQ(FindCharOf(";", "a;", 9), 0U);
  EXPECT_EQ(FindCharNotOf("", "ab", 2), 2U);
  EXPECT_EQ(FindCharNotOf("ab", "abba"), 0U);
}

// Code page 65001 is UTF-8, the fallback for an empty name, an unknown one or two names in one
// string.
TEST(Charsets, NameGivesItsEncodingOrElseUtf8) {
  const std::pair<const char*, int> cases[] = {
      {"Latin1", 28591},    {"CP936", 936},     {"koi8-r", 20866}, {"macintosh", 10000},
      {"utf-7", 65000},     {"utf-16", 1200},   {"", 65001},       {"x-unknown", 65001},
      {"latin1 l1", 65001}, {"x-Europa", 65001}};
  for (const auto& [name, code_page] : cases) {
    EXPECT_EQ(GetEncodingByCharset(name).CodePage(), code_page) << name;
  }
}

TEST(Environment, LocalUnixTimeIsAheadByTheZoneOffset) {
  // The time zone belongs to the whole process, so it must not leak into later tests.
  const ScopeExit restore([] {
    unsetenv("TZ");
    tzset();
  });
  // POSIX counts zone offsets westward, so -6 means six hours ahead of UTC, and 6 / 24 gives the
  // 0.25 days below.
  setenv("TZ", "EAST-6", 1);
  tzset();
  EXPECT_EQ(GetUTCOffsetDays(), 0.25);
  EXPECT_NEAR(GetUnixTime(), std::time(nullptr), 60);
  EXPECT_NEAR(GetLocalUnixTime(), std::time(nullptr) + 6 * 3600, 60);
}

TEST(Environment, TempFileNameSkipsExistingFiles) {
  const test::TempDir folder;
  folder.Write("VxVault00000.tmp", "");
  EXPECT_EQ(CreateTempFileName(folder.Path()), folder / "VxVault00001.tmp");
}

Texts ReadLines(std::string_view content, size_t max_length = TStreamUtils::kNoLimit,
                const Encoding* encoding = nullptr) {
  TMemoryStream stream(ToBytes(content));
  Texts lines;
  // The loop goes by position and not by the result of ReadLine, because an empty line in the
  // middle also returns false.
  while (stream.Position() < stream.Size()) {
    const bool found = TStreamUtils::ReadLine(stream, lines.emplace_back(), max_length, encoding);
    EXPECT_EQ(found, !lines.back().empty());
  }
  return lines;
}

TEST(StreamLines, EndAtAnyLineBreakOrTheLimit) {
  EXPECT_EQ(ReadLines("a\nb\rc\r\n\r\nd"), (Texts{"a", "b", "c", "", "d"}));
  // The limit cuts "abcde" after three characters, and the rest comes as a line of its own. The
  // break after "de" then ends that line without adding an empty one.
  EXPECT_EQ(ReadLines("abcde\nf\r", 3), (Texts{"abc", "de", "f"}));
  // The single Latin-1 byte comes out as UTF-8.
  EXPECT_EQ(ReadLines("\xFC\n", 9, &GetEncodingByCharset("latin1")), Texts{"ü"});

  TMemoryStream stream;
  for (const char* line : {"a", ""}) TStreamUtils::WriteLineToStream(stream, line);
  EXPECT_EQ(AsText(stream.Bytes()), "a\n\n");
}

TEST(StreamLines, CrLfAcrossChunksIsOneLineBreak) {
  // With these 16383 letters the carriage return is byte 16384, so a reader that takes 16 KiB at a
  // time meets the line feed only in the next chunk. Taken for a second break, it would add an
  // empty line.
  const std::string line(16383, 'x');
  EXPECT_EQ(ReadLines(line + "\r\ny"), (Texts{line, "y"}));
}

TEST(Compression, FailsRatherThanDropData) {
  TVxZCompression compression;
  ByteView input = AsBytes("data");
  ByteSpan output;
  // The call has to raise, since returning normally would look like success with no output.
  EXPECT_RAISES(compression.Compress(input, output), Exception, "Operation is not implemented");
  EXPECT_RAISES(compression.Decompress(input, output), Exception, "Operation is not implemented");
}

TEST(Logger, MessageGoesToTheHandlerOfItsLevel) {
  using enum TVxLogLevel;
  Texts heard;
  TVxLogger logger;
  for (const TVxLogLevel level : {llWarning, llError}) {
    logger.SetHandler(level, [&](auto message, auto) { heard.emplace_back(message); });
  }
  const Exception cause("cause");
  // Neither a missing logger nor a level without a handler is an error; the message is just
  // dropped.
  Log::Write(nullptr, llWarning, "no logger");
  Log::Write(&logger, llDebug, "no handler");
  // Write passes its text on as it is, while Error treats it as a format and puts the message of
  // the cause on a new line.
  Log::Write(&logger, llWarning, "100%s");
  Log::Error(&logger, &cause, "try %d", 2);
  EXPECT_EQ(heard, (Texts{"100%s", "try 2\r\ncause"}));
}

TEST(Logger, FileGetsALineForEachMessage) {
  const test::TempDir folder;
  // The second call must append, or only "two" would be left. The lines end in CR LF, and
  // splitting leaves the carriage return on each.
  for (const char* message : {"one", "two"}) Log::WriteToFile(message, folder / "log");
  const Texts lines = test::Split(test::ReadFile(folder / "log"));
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_TRUE(lines[0].starts_with("20") && lines[0].ends_with("\tone\r")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("\ttwo\r")) << lines[1];
}

}  // namespace
}  // namespace tazmir
