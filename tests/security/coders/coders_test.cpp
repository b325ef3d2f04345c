/*
 * Compares the text coders with independent tools: Python for Base64 and quoted-printable, and the
 * uuencode programs for UUE. Exact texts then pin down line lengths and padding, and broken inputs
 * show what is tolerated and what is refused. Stream coding must give the same bytes as coding the
 * whole input at once, whatever the block borders cut apart.
 */
#include <random>

#include "foundation/errors.h"
#include "runtime/stream.h"
#include "runtime/text.h"
#include "security/coders/binhex_coder.h"
#include "security/coders/quoted_printable.h"
#include "security/coders/uu_coder.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// Rich in zeros, blanks, dots and run markers.
std::string SomeBytes(size_t size) {
  // The size is the seed, so the same size gives the same bytes in every run.
  std::mt19937 random(size);
  std::string bytes(size, '\0');
  // Half of the bytes come from the eight listed. The rest have bit 0x10 set, which neither CR nor
  // LF has, so the result holds no line break: 0x0A, for example, becomes 0x1A.
  for (char& c : bytes)
    c = random() % 2 ? "\0 .=\x90_a\t"[random() % 8] : static_cast<char>(random() | 0x10);
  return bytes;
}

std::string Encoded(TVxCoder& coder, std::string_view data) {
  return std::string(AsText(coder.Encode(AsBytes(data))));
}
std::string Decoded(TVxCoder& coder, std::string_view text) {
  return std::string(AsText(coder.Decode(AsBytes(text))));
}

// The expression sees the input as the byte string x, and its value is written out as raw bytes
// without any newline conversion.
std::string Python(const std::string& expression, std::string_view input) {
  return test::RunPython(
      "import base64, binascii, quopri, sys\nx = sys.stdin.buffer.read()\n"
      "sys.stdout.buffer.write(" +
          expression + ")",
      input);
}

TEST(Coders, ExchangeDataWithPython) {
  const std::string data = SomeBytes(1000);
  TVxBase64Coder base64;
  TVxCoderMIME mime;
  TVxCoderQuotedPrintable quoted;
  TVxCoderQuotedPrintableSpecial q;
  q.SetSpecialChars("=?_", "", "");
  EXPECT_EQ(Encoded(base64, data), Python("base64.b64encode(x)", data));
  // Python ends each line with LF alone, the last one included, so the breaks are widened to CR LF
  // before comparing.
  EXPECT_EQ(Encoded(mime, data), Python(R"(base64.encodebytes(x).replace(b"\n", b"\r\n"))", data));
  EXPECT_EQ(Decoded(base64, Python("base64.encodebytes(x)", data)), data);
  EXPECT_EQ(Decoded(mime, Python("base64.encodebytes(x)", data)), data);

  // The blank before the break must be encoded to survive. Since the data itself holds no breaks,
  // this is the only one in the text.
  const std::string lines = data + " \r\n" + data;
  EXPECT_EQ(Python("quopri.decodestring(x)", Encoded(quoted, lines)), lines);
  EXPECT_EQ(Decoded(quoted, Python("quopri.encodestring(x)", lines)), lines);
  // Twenty bytes take at most 60 characters, three for each, so the coder has no reason to fold
  // the line.
  EXPECT_EQ(Python("quopri.decodestring(x, header=True)", Encoded(q, data.substr(0, 20))),
            data.substr(0, 20));
  EXPECT_EQ(Decoded(q, Python("quopri.encodestring(x, header=True)", lines)), lines);
}

TEST(Coders, ExchangeDataWithUuencode) {
  const std::string data = SomeBytes(1000);
  TVxCoderUUE coder;
  coder.FileName = "a.txt";
  coder.FileMode = 644;
  EXPECT_EQ(test::RunProgram({"uudecode", "-o", "-"}, Encoded(coder, data)), data);
  EXPECT_EQ(Decoded(coder, test::RunProgram({"uuencode", "a.txt"}, data)), data);

  const std::string zeros("a\0\0\0b", 5);
  // This Python call writes a bare line without a begin or end line and shows zeros as blanks.
  // Doubling it also proves that each line is decoded by its own length.
  EXPECT_EQ(Decoded(coder, Python("binascii.b2a_uu(x) * 2", zeros)), zeros + zeros);

  // Line feeds alone end lines too.
  TVxCoderXXE xxe;
  EXPECT_EQ(Decoded(xxe, ReplaceAll(Encoded(xxe, data), "\r\n", "\n")), data);
}

TEST(Coders, WriteExactTexts) {
  TVxCoderXXE xxe;
  // The leading "2" stands for four bytes, because the XXE digits begin with "+", "-", "0", "1",
  // "2". The second group holds one byte and is filled up with zeros, written as "+", and the line
  // with a lone "+" has length zero.
  EXPECT_EQ(xxe.EncodeString("Cats"), "begin 0 \r\n2Eq3oQk++\r\n+\r\nend\r\n");
  TVxCoderQuotedPrintable quoted;
  // A dot at the start of a line, the equals sign and a blank before a break are escaped. The 74
  // letters break after 73, which leaves room for the soft break sign.
  EXPECT_EQ(quoted.EncodeString(".a=b \r\n" + std::string(74, 'x')),
            "=2Ea=3Db=20\r\n" + std::string(73, 'x') + "=\r\nx");
  TVxCoderQuotedPrintableSpecial q;
  q.SetSpecialChars("=?_", "=?a?Q?", "?=");
  // The escaped question mark, the underscore for the blank and 61 letters make 65 characters.
  // Then the suffix closes the word, and the next line starts with a blank and the prefix again.
  EXPECT_EQ(q.EncodeString("? " + std::string(62, 'x')),
            "=3F_" + std::string(61, 'x') + "?=\r\n =?a?Q?x");

  // With two zero bytes after the data, it is the XMODEM CRC.
  EXPECT_EQ(TVxBinHex4Coder::ComputeCRC(AsBytes(std::string("123456789\0\0", 11))), 0x31C3);
}

TEST(Coders, ReadLeniently) {
  // Blanks and breaks are skipped and the first padding ends the data, so the second group is
  // ignored.
  EXPECT_EQ(TVxBase64Coder().DecodeString("Y W\nI=YWJj"), "ab");
  // Here padding ends only its own group: "YWI=" gives "ab" and the unpadded "YQ" gives "a". The
  // empty line ends the data before "YWJj".
  EXPECT_EQ(TVxCoderMIME().DecodeString("YWI=\r\nYQ\r\n\r\nYWJj"), "aba");
  // Lower-case digits are accepted and "=4G" stays as it is. The soft break vanishes, and so does
  // the escape cut off at the end.
  EXPECT_EQ(TVxCoderQuotedPrintable().DecodeString("=4a=4G=\r\n=4"), "J=4G");
  // The bad escape becomes one blank and the underscore another.
  EXPECT_EQ(TVxCoderQuotedPrintableSpecial().DecodeString("a=ZZ_b"), "a  b");
}

TEST(Coders, StreamsAgreeWithWholeInputs) {
  TVxBase64Coder base64;
  TVxCoderMIME mime;
  TVxCoderUUE uue;
  TVxBinHex4Coder binhex;
  TVxCoderQuotedPrintable quoted;
  binhex.FileName = "a";
  for (TVxCoder* coder : std::initializer_list<TVxCoder*>{&base64, &mime, &uue, &binhex, &quoted}) {
    for (const size_t size :
         {size_t{0}, TVxCoder::kBlockSize, TVxCoder::kBlockSize + 1, size_t{140'000}}) {
      // The target starts out longer than the decoded data, so the comparison also fails if old
      // bytes are left behind the new ones.
      TMemoryStream data(ToBytes(SomeBytes(size))), text, back(TBytes(200'000));
      coder->EncodeStream(data, text);
      EXPECT_TRUE(text.Bytes() == coder->Encode(data.Bytes())) << size;
      text.SetPosition(0);
      coder->DecodeStream(text, back);
      EXPECT_TRUE(back.Bytes() == data.Bytes()) << size;
    }
  }

  // One group of four digits is spread over several blocks, some with nothing but blanks, so the
  // decoder must carry the unfinished group along.
  TMemoryStream blanks(ToBytes("Y" + std::string(140'000, ' ') + "WI=")), output;
  mime.DecodeStream(blanks, output);
  EXPECT_EQ(AsText(output.Bytes()), "ab");

  // Lines that end in LF alone, across several blocks.
  const std::string data = SomeBytes(150'000);
  TMemoryStream lines(ToBytes(Python("base64.encodebytes(x)", data))), decoded;
  mime.DecodeStream(lines, decoded);
  EXPECT_EQ(AsText(decoded.Bytes()), data);
}

TEST(Coders, BinHexExpandsRunsAndStaysInsideItsInput) {
  const auto decode = [](std::string_view data, std::string_view length = "ffffffff") {
    TVxCustomBase64Coder digits(
        R"(!"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr)", '=');
    // This is a BinHex header written by hand: name length and name, version, type and creator,
    // flags, the two fork lengths and a checksum. The default data length claims far more than
    // follows, so decoding has to stop at the end of the input. The plain digit coder doesn't
    // compress runs, so the markers reach the decoder as written.
    const TBytes file = test::FromHex("0161 00 2020202020202020 0000" + std::string(length) +
                                      "00000000 0000" + std::string(data));
    return test::ToHex(
        TVxBinHex4Coder().Decode(AsBytes(":" + Encoded(digits, AsText(file)) + ":")));
  };
  // The byte after 90 is the total length of the run: 11 90 03 gives three 11s. 90 00 is a literal
  // 90, which 90 02 then doubles, 22 90 01 is a single 22, and a lone 90 at the end is kept.
  EXPECT_EQ(decode("119003 9000 9002 229001 90"), "11111190902290");
  // At the start of the data there is no byte yet for the marker to repeat.
  EXPECT_RAISES(decode("9002"), InvalidDataException, "Data contain illegal characters");
  // A length of one byte instead of four leaves the header too short.
  EXPECT_RAISES(decode("", "ff"), InvalidDataException, "Data contain illegal characters");
}

TEST(Coders, Refuse) {
  // The letter "a" as a line length lies beyond the uuencode characters, which end at the
  // backtick.
  EXPECT_RAISES(TVxCoderUUE().DecodeString("begin 0 a\nabc"), InvalidDataException,
                "Data contain illegal characters");
  EXPECT_RAISES(TVxCoderQuotedPrintable().DecodeString("\x01"), InvalidDataException,
                "Data contain illegal characters");
  EXPECT_RAISES(TVxBinHex4Coder().DecodeString(":abc"), InvalidDataException,
                "Missing a terminating colon");
  EXPECT_RAISES(TVxBinHex4Coder().EncodeString("a"), ArgumentException, "FileName");
  // With 64 equal digits, decoding could not tell one value from another.
  EXPECT_RAISES(TVxCustomBase64Coder(std::string(64, '\xC3'), '='), ArgumentException, "CodingStr");
  TVxCoderUUE uue;
  // A line break in the name would put an extra "end" line into the header.
  uue.FileName = "a\nend";
  EXPECT_RAISES(uue.EncodeString("a"), ArgumentException, "FileName");
}

}  // namespace
}  // namespace tazmir
