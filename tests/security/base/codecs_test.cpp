/*
 * Checks the Base64, Base32 and URL encoders against fixed vectors and Python's library, then the
 * decoders' handling of foreign characters and padding. Block decoding reports what it could not
 * finish, and the stream functions must give the same result as encoding or decoding the data in
 * one go.
 */
#include <gtest/gtest.h>

#include "random_data.h"
#include "runtime/format.h"
#include "runtime/stream.h"
#include "security/base/base32.h"
#include "security/base/base64.h"
#include "security/base/text_utils.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(Codecs, PassTheRfc4648Vectors) {
  // Lengths 0 to 6 reach each padding form of both codecs.
  const struct {
    std::string_view data, base64, base32;
  } vectors[] = {{"", "", ""},
                 {"f", "Zg==", "MY======"},
                 {"fo", "Zm8=", "MZXQ===="},
                 {"foo", "Zm9v", "MZXW6==="},
                 {"foob", "Zm9vYg==", "MZXW6YQ="},
                 {"fooba", "Zm9vYmE=", "MZXW6YTB"},
                 {"foobar", "Zm9vYmFy", "MZXW6YTBOI======"}};
  for (const auto& vector : vectors) {
    EXPECT_EQ(TBase64::EncodeBytes(AsBytes(vector.data)), vector.base64);
    EXPECT_EQ(TBase32::Encode(AsBytes(vector.data)), vector.base32);
    EXPECT_EQ(AsText(TBase64::DecodeBytes(vector.base64)), vector.data);
    EXPECT_EQ(AsText(TBase32::Decode(vector.base32)), vector.data);
  }
}

TEST(Codecs, AgreeWithPython) {
  test::RandomData random;
  std::string input;
  std::string ours;
  // The sizes start at zero and cover each remainder by 3 and by 5, the group sizes of Base64 and
  // Base32.
  for (size_t size = 0; size < 100; ++size) {
    const TBytes data = ToBytes(random.Bytes(size));
    const std::string base64 = TBase64::EncodeBytes(data);
    const std::string base32 = TBase32::Encode(data);
    EXPECT_EQ(TBase64::DecodeBytes(base64), data);
    EXPECT_EQ(TBase32::Decode(base32), data);
    // The inputs are gathered, one hex line each, so that Python has to start only once. The empty
    // input becomes an empty line, which fromhex reads as no bytes.
    input += test::ToHex(data) + '\n';
    ours += Format("%s %s %s %s\n", base64, base32, Base64UrlEncode(data), UrlEncode(AsText(data)));
  }
  // The script strips the padding because Base64UrlEncode writes none, and passes an empty safe
  // set so that the slash is escaped too.
  EXPECT_EQ(ours, test::RunPython(R"(
import base64, sys, urllib.parse
for data in map(bytes.fromhex, sys.stdin):
    print(base64.b64encode(data).decode(), base64.b32encode(data).decode(),
          base64.urlsafe_b64encode(data).decode().rstrip("="), urllib.parse.quote(data, safe=""))
)",
                                  input));
}

TEST(Codecs, DecodingSkipsForeignCharactersAndStopsAtPadding) {
  // The final group may lack its padding: Yg still gives b.
  EXPECT_EQ(AsText(TBase64::DecodeBytes("Zm9v\r\n\xFFYg")), "foob");
  EXPECT_EQ(AsText(TBase64::DecodeBytes("Zm=9v")), "f");
  // The URL alphabet's - and _ count as foreign here, which leaves a single 8, and its six bits
  // make no byte.
  EXPECT_EQ(AsText(TBase64::DecodeBytes("-_8")), "");
  // Lower-case x is skipped as well, so MZXQ remains and the MY after the padding is ignored.
  EXPECT_EQ(AsText(TBase32::Decode("MZ x\xFFXQ=MY")), "fo");
}

TEST(Base64, BlockHoldsBackAnUnfinishedGroupUnlessTheTextEnds) {
  // The expected values are the bytes written, the characters left over and whether the text
  // ended. Zm9vYm gives 3 bytes and holds back 2 characters; as the last piece it gives a fourth
  // byte but still counts those 2. Blanks within an unfinished group count as left over too, hence
  // 4 for the last case.
  const struct {
    std::string_view text;
    bool last;
    TBase64::DecodedBlock expected;
  } cases[] = {{"Zm9vYm", false, {3, 2, false}},
               {"Zm9vYm", true, {4, 2, true}},
               {"Zm9vYg==", false, {4, 4, true}},
               {"Z m9", false, {0, 4, false}}};
  for (const auto& [text, last, expected] : cases) {
    uint8_t output[8];
    const auto block = TBase64::DecodeBlock(text, output, last);
    EXPECT_EQ(block.written, expected.written) << text;
    EXPECT_EQ(block.left_over, expected.left_over) << text;
    EXPECT_EQ(block.ended, expected.ended) << text;
  }
}

TEST(Base64, StreamsCarryGroupsAcrossPieces) {
  // 2 * 65535 is divisible by three, so the one extra byte forces padding, which may appear only
  // at the very end.
  const TBytes data = ToBytes(test::RandomData().Bytes(2 * 65535 + 1));
  TMemoryStream input(data);
  TMemoryStream text;
  TBase64::EncodeStream(input, text);
  EXPECT_TRUE(AsText(text.Bytes()) == TBase64::EncodeBytes(data));

  text.SetPosition(0);
  // The output starts out longer than the 131,071 bytes of data, so decoding must also cut off the
  // old tail.
  TMemoryStream output(TBytes(200'000));
  TBase64::DecodeStream(text, output);
  EXPECT_TRUE(output.Bytes() == data);
  EXPECT_RAISES(TBase64::EncodeStream(text, text), Exception, "Invalid input arguments");
}

TEST(Base64, StreamGetsPastAPieceOfBlanksAndStopsAtPadding) {
  const std::string blanks(70'000, ' ');
  // A long run of blanks yields no bytes but must not be taken for the end of the input. The
  // second Zm9v comes after the padding and must stay undecoded.
  TMemoryStream input(ToBytes(blanks + "Zm9v=" + blanks + "Zm9v"));
  TMemoryStream output;
  TBase64::DecodeStream(input, output);
  EXPECT_EQ(AsText(output.Bytes()), "foo");
}

}  // namespace
}  // namespace tazmir
