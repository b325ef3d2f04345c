/*
 * Checks the DER writer and reader against OpenSSL's output and against short encodings written
 * out in hex. The writer's functions nest, so a whole structure is built as one expression, while
 * a reader walks its elements in order and must end exactly at the end of the bytes. Malformed
 * input has to raise seWrongDataFormat, whichever read meets it.
 */
#include "security/asn1/der.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/process.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using enum TVxErrorCode;
using test::FromHex;
using test::ToHex;

TEST(Der, WritesAndReadsWhatOpenSslWrites) {
  // The two sizes force long-form lengths: 200 is written as 81 c8 and 70000 as 83 01 11 70.
  const std::string medium(200, 'm');
  const std::string large(70000, 'l');
  const test::TempDir folder;
  const std::string layout = folder.Write(
      "layout",
      "asn1=SEQUENCE:s\n[s]\na=INTEGER:0\nb=INTEGER:0x80FF\nc=OID:1.2.840.113549.1.1.11\n"
      "d=OID:2.999.0\ne=EXPLICIT:3,UTF8:" +
          medium + "\nf=OCTETSTRING:" + large + "\n");
  test::RunProgram({"openssl", "asn1parse", "-genconf", layout, "-noout", "-out", folder / "der"});
  const TBytes theirs = ToBytes(test::ReadFile(folder / "der"));

  // The unsigned writer turns no bytes at all into the number 0 and drops leading zeros, then puts
  // one back where the top bit is set: 000080ff becomes 02 03 00 80 ff. In 2.999.0 the first two
  // arcs share one number, 2 * 40 + 999 = 1079, written as 88 37.
  EXPECT_TRUE(
      theirs ==
      DerSequence({DerUnsignedInteger({}), DerUnsignedInteger(FromHex("000080ff")),
                   DerObjectIdentifier("1.2.840.113549.1.1.11"), DerObjectIdentifier("2.999.0"),
                   DerEncode(ConstructedTag(3), DerEncode(DerTag::kUtf8String, AsBytes(medium))),
                   DerEncode(DerTag::kOctetString, AsBytes(large))}));

  TDerReader reader = TDerReader::OfSequence(theirs);
  EXPECT_EQ(ToHex(reader.ReadAny().encoded), "020100");
  EXPECT_EQ(ToHex(reader.ReadUnsignedInteger()), "80ff");
  EXPECT_EQ(reader.ReadObjectIdentifier(), "1.2.840.113549.1.1.11");
  EXPECT_EQ(reader.ReadObjectIdentifier(), "2.999.0");
  // A missing optional element must not move the reader, or the Enter below would miss its tag.
  EXPECT_FALSE(reader.ReadOptional(ConstructedTag(0)));
  EXPECT_EQ(AsText(reader.Enter(ConstructedTag(3)).Read(DerTag::kUtf8String).content), medium);
  EXPECT_EQ(AsText(reader.ReadOptional(DerTag::kOctetString).value().content), large);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(Der, RefusesMalformedElements) {
  // Among these are a SET in place of the sequence, a byte left over after it, an indefinite
  // length (80), a length past the end of the data, one of nine bytes, and a tag in the multi-byte
  // form (1f). In 3081 03 040100 the content is well formed; only the length is wrong, as 3 fits
  // the short form.
  for (const char* hex :
       {"", "30", "3001", "3100", "3000 00", "3080 0000", "3081", "3081 01 00", "3081 03 040100",
        "3084 ffffffff", "3089 010000000000000080", "3003 1f0100"}) {
    EXPECT_VX_ERROR(
        [&] {
          const TBytes bytes = FromHex(hex);
          // Some faults lie in the outer header and others in an inner element, so the loop reads
          // on until one of them raises.
          for (auto reader = TDerReader::OfSequence(bytes); !reader.AtEnd();) reader.ReadAny();
        }(),
        seWrongDataFormat)
        << hex;
  }
  // An integer needs at least one content byte; zero is 020100.
  EXPECT_VX_ERROR(TDerReader(FromHex("0200")).ReadUnsignedInteger(), seWrongDataFormat);
}

TEST(Der, RefusesMalformedIdentifiers) {
  // In turn: no content, a last arc whose final byte still announces another, an arc padded with a
  // leading 80, and an arc far wider than 64 bits.
  for (const char* hex :
       {"0600", "0602 2a81", "0603 2a8001", "0614 2a ffffffffffffffffffffffffffffffffffff7f"})
    EXPECT_VX_ERROR(TDerReader(FromHex(hex)).ReadObjectIdentifier(), seWrongDataFormat) << hex;
  // The first arc ends at 2, and below 2 the second ends at 39: 1.40 would give 1 * 40 + 40 = 80,
  // which is also the encoding of 2.0.
  for (const char* dotted : {"", "1", "1.", "1..2", "3.1", "1.40", "1.2x", "1.-2"})
    EXPECT_VX_ERROR(DerObjectIdentifier(dotted), seWrongDataFormat) << dotted;
}

TEST(Der, NestingIsLimited) {
  TBytes nested;
  // Builds one level more than the limit, so the last Enter still has a sequence before it and can
  // fail only because of the depth.
  for (int i = 0; i <= TDerReader::kMaxDepth; ++i) nested = DerSequence({nested});
  TDerReader reader(nested);
  for (int i = 0; i < TDerReader::kMaxDepth; ++i) reader = reader.Enter();
  EXPECT_VX_ERROR(reader.Enter(), seWrongDataFormat);
}

TEST(Der, TimesTakeTheFormOfTheirYear) {
  // UTCTime has two year digits that stand for 1950 to 2049, so the cases sit on both sides of
  // each limit.
  const std::tuple<int, DerTag, std::string_view> cases[] = {
      {1949, DerTag::kGeneralizedTime, "19491231235958Z"},
      {1950, DerTag::kUtcTime, "501231235958Z"},
      {2049, DerTag::kUtcTime, "491231235958Z"},
      {2050, DerTag::kGeneralizedTime, "20501231235958Z"},
      {9999, DerTag::kGeneralizedTime, "99991231235958Z"},
  };
  for (const auto& [year, tag, text] : cases) {
    const TDateTime moment = EncodeDateTime({year, 12, 31}, {23, 59, 58});
    const TBytes der = DerEncode(tag, AsBytes(text));
    EXPECT_EQ(DerTime(moment), der) << text;
    EXPECT_EQ(TDerReader(der).ReadTime(), moment) << text;
  }
  // These lack seconds, lack the Z, carry an offset, name 29 February in a common year, use hour
  // 24, or hide a sign in the month while keeping the right length.
  for (const std::string_view text : {"2301010000Z", "230101000000", "230101000000+0100",
                                      "230229000000Z", "230101240000Z", "23-101000000Z"}) {
    const TBytes der = DerEncode(DerTag::kUtcTime, AsBytes(text));
    EXPECT_VX_ERROR(TDerReader(der).ReadTime(), seWrongDataFormat) << text;
  }
}

TEST(Der, IntegersKeepTheirSignAndBitStringsTheirLength) {
  // Only surplus sign bytes go. The 00 before 80 stays because 80 alone is negative, and ff7f
  // (-129) stays whole because 7f alone would be 127.
  for (const auto& [der, number] : {std::pair{"0203 000080", "0080"},
                                    {"0203 ffff80", "80"},
                                    {"0202 ff7f", "ff7f"},
                                    {"0202 0000", "00"}})
    EXPECT_EQ(ToHex(TDerReader(FromHex(der)).ReadSignedInteger()), number);
  for (const char* der : {"0201 ff", "0205 0100000000", "0200"})
    EXPECT_VX_ERROR(TDerReader(FromHex(der)).ReadSmallInteger(), seWrongDataFormat) << der;

  // DER gives each number one form, and the sign stays for the caller to judge.
  for (const auto& [der, negative] : {std::pair{"0201 00", false},
                                      {"0202 0080", false},
                                      {"0201 80", true},
                                      {"0202 ff7f", true}}) {
    // The number read is a view into these bytes, so they need a variable that outlives the
    // reader.
    const TBytes bytes = FromHex(der);
    const ByteView number = TDerReader(bytes).ReadCanonicalInteger();
    EXPECT_EQ(ToHex(number), ToHex(ByteView(bytes).subspan(2))) << der;
    EXPECT_EQ(IsNegativeInteger(number), negative) << der;
  }
  for (const char* der : {"0200", "0202 0000", "0202 007f", "0203 000080", "0202 ff80"})
    EXPECT_VX_ERROR(TDerReader(FromHex(der)).ReadCanonicalInteger(), seWrongDataFormat) << der;

  // The first content byte counts the unused bits: 8 - 5 leaves three, so bit 3 reads as false
  // although it is set in ff.
  const TBytes three_bits = FromHex("0302 05 ff");
  EXPECT_TRUE(TDerReader(three_bits).ReadBitString().Test(2));
  EXPECT_FALSE(TDerReader(three_bits).ReadBitString().Test(3));
  // The count byte is missing, claims an unused bit where no data follows, or exceeds 7.
  for (const char* der : {"0300", "0301 01", "0302 08 00"})
    EXPECT_VX_ERROR(TDerReader(FromHex(der)).ReadBitString(), seWrongDataFormat) << der;
}

}  // namespace
}  // namespace tazmir
