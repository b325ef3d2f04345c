/*
 * Checks how distinguished names are compared, looked up and decoded. The two helpers build names
 * from raw value bytes, so a test can choose the string type and also store bytes that are no
 * valid text. Equality goes by the text where there is one, yet names without readable text must
 * still be told apart.
 */
#include "security/asn1/distinguished_name.h"

#include <gtest/gtest.h>

#include "security/asn1/der.h"
#include "support/files.h"
#include "support/raises.h"
#include "support/security_errors.h"

namespace tazmir {
namespace {

using enum DerTag;
using test::FromHex;

// The value is given in hex and not as text, which lets a test put in bytes that are invalid for
// the tag.
TBytes Attribute(DerTag tag, std::string_view hex) {
  return DerSequence({DerObjectIdentifier(kOidCommonName), DerEncode(tag, FromHex(hex))});
}

TVxDistinguishedName Name(DerTag tag, std::string_view hex) {
  return TVxDistinguishedName(DerSequence({DerEncode(kSet, Attribute(tag, hex))}));
}

TEST(DistinguishedName, HasTheSameTextInEveryStringType) {
  const TVxDistinguishedName utf8 = Name(kUtf8String, "61 00 c3a9");
  // The explicit length of 4 is needed, since the string would otherwise end at its zero byte; é
  // takes two bytes in UTF-8.
  EXPECT_EQ(utf8.GetValueByType(kOidCommonName), std::string("a\0é", 4));
  for (const TVxDistinguishedName& other :
       {Name(kT61String, "61 00 e9"), Name(kBmpString, "0061 0000 00e9"),
        Name(kUniversalString, "00000061 00000000 000000e9")}) {
    EXPECT_TRUE(utf8.Equals(other));
    // Encode keeps the string type each name came with, so equal names can differ in their bytes.
    EXPECT_NE(utf8.Encode(), other.Encode());
  }
  EXPECT_TRUE(Name(kPrintableString, "61").Equals(Name(kIa5String, "61")));
  // A stray ff in UTF-8, a lone surrogate, and a code point above 10ffff have no text, so the
  // lookup finds no value.
  for (const TVxDistinguishedName& no_text :
       {Name(kUtf8String, "61 ff"), Name(kBmpString, "d800"), Name(kUniversalString, "00110000")})
    EXPECT_FALSE(no_text.FindValueByType(kOidCommonName).has_value());
  EXPECT_RAISES(utf8.GetValueByType(kOidOrganization), EVxError,
                "Distinguished name 2.5.4.10 not found");
}

TEST(DistinguishedName, TellsNearlyEqualNamesApart) {
  const TBytes a = Attribute(kUtf8String, "61");
  TBytes both = a;
  Append(both, a);
  // Neighbours differ by case, a trailing blank or a zero byte. 3f is the question mark that a
  // lossy conversion could make of ff, and 04 01 61 is the full encoding of the octet string 61.
  // The last two hold the same attributes, once in one set and once in two.
  const TVxDistinguishedName names[] = {
      {},
      Name(kUtf8String, "61"),
      Name(kUtf8String, "41"),
      Name(kUtf8String, "61 20"),
      Name(kUtf8String, "61 00"),
      Name(kUtf8String, "3f"),
      Name(kUtf8String, "ff"),
      Name(kUtf8String, "fe"),
      Name(kBmpString, "d800"),
      Name(kBmpString, "0061 00"),
      Name(kUniversalString, "ffffffff"),
      Name(kOctetString, "61"),
      Name(kUtf8String, "04 01 61"),
      TVxDistinguishedName(DerSequence({DerEncode(kSet, both)})),
      TVxDistinguishedName(DerSequence({DerEncode(kSet, a), DerEncode(kSet, a)})),
  };
  for (const TVxDistinguishedName& one : names) {
    // Each name must equal itself, even without valid text, and no other in the table.
    for (const TVxDistinguishedName& other : names)
      EXPECT_EQ(one.Equals(other), &one == &other) << &one - names << ' ' << &other - names;
  }
}

TEST(DistinguishedName, StaysAsItWasAfterMalformedInput) {
  TVxDistinguishedName name = Name(kUtf8String, "61");
  // An empty set, an empty attribute, a trailing byte or a sequence in place of a set must raise
  // before the old names are replaced.
  for (const char* hex : {"", "3002 3100", "3004 3102 3000", "3000 00", "3002 3000"})
    EXPECT_VX_ERROR(name.DecodeNames(FromHex(hex)), TVxErrorCode::seWrongDataFormat) << hex;
  EXPECT_EQ(name.DisplayText(), "a");
}

}  // namespace
}  // namespace tazmir
