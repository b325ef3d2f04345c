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
  EXPECT_FALSE(reader.ReadOptional(ConstructedTag(0)));
  EXPECT_EQ(AsText(reader.Enter(ConstructedTag(3)).Read(DerTag::kUtf8String).content), medium);
  EXPECT_EQ(AsText(reader.ReadOptional(DerTag::kOctetString).value().content), large);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(Der, RefusesMalformedElements) {
  for (const char* hex : {"", "30", "3001", "3100", "3000 00", "3080 0000", "3081", "3081 01 00",
                          "3084 ffffffff", "3089 010000000000000080", "3003 1f0100"}) {
    EXPECT_VX_ERROR(
        [&] {
          const TBytes bytes = FromHex(hex);
          for (auto reader = TDerReader::OfSequence(bytes); !reader.AtEnd();) reader.ReadAny();
        }(),
        seWrongDataFormat)
        << hex;
  }
  EXPECT_VX_ERROR(TDerReader(FromHex("0200")).ReadUnsignedInteger(), seWrongDataFormat);
}

TEST(Der, RefusesMalformedIdentifiers) {
  for (const char* hex :
       {"0600", "0602 2a81", "0603 2a8001", "0614 2a ffffffffffffffffffffffffffffffffffff7f"})
    EXPECT_VX_ERROR(TDerReader(FromHex(hex)).ReadObjectIdentifier(), seWrongDataFormat) << hex;
  for (const char* dotted : {"", "1", "1.", "1..2", "3.1", "1.40", "1.2x", "1.-2"})
    EXPECT_VX_ERROR(DerObjectIdentifier(dotted), seWrongDataFormat) << dotted;
}

TEST(Der, NestingIsLimited) {
  TBytes nested;
  for (int i = 0; i <= TDerReader::kMaxDepth; ++i) nested = DerSequence({nested});
  TDerReader reader(nested);
  for (int i = 0; i < TDerReader::kMaxDepth; ++i) reader = reader.Enter();
  EXPECT_VX_ERROR(reader.Enter(), seWrongDataFormat);
}

}  // namespace
}  // namespace tazmir
