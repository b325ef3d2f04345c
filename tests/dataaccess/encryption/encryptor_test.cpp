/*
 * Encrypts values with TCREncryptor and opens them again, either in the same process or in a
 * Python peer, and damages stored values to see how they are refused. Seal and Open reduce
 * EncryptValue and DecryptValue to plain strings and bytes for the tests. Open gives an
 * exception's message in place of the value and keeps the outcome of a successful call in
 * outcome_, so that has to be read before the next Open. Tests change settings on the fixture's
 * encryptor freely, since gtest builds a new fixture for each of them.
 */
#include "dataaccess/encryption/encryptor.h"

#include "runtime/format.h"
#include "support/files.h"
#include "support/process.h"
#include "support/raises.h"

namespace tazmir {
namespace {

class Encryptor : public testing::Test {
 protected:
  Encryptor() { encryptor_.SetPassword("pässword"); }

  // The clear value, or the message of a failure, which must leave the stored bytes alone.
  std::string Open(const TBytes& stored, TDataType kind = dtBlob) {
    // DecryptValue works in place, so it gets a copy that can be compared with the stored bytes
    // after a failure.
    TBytes value = stored;
    try {
      const TDecryptedValue clear = encryptor_.DecryptValue(value, kind);
      outcome_ = clear.Outcome;
      // The buffer may stay longer than the clear value; Size says how much of it counts.
      return std::string(AsText(value).substr(0, clear.Size));
    } catch (const Exception& error) {
      EXPECT_EQ(value, stored);
      return error.Message();
    }
  }

  TBytes Seal(std::string_view value, TDataType kind = dtBytes) {
    const Variant stored = encryptor_.EncryptValue(AsBytes(value), kind);
    // Wide text keeps its UTF-16 bytes; the conversion to std::string below would change them.
    if (const auto* text = stored.GetIf<std::u16string>()) return ToBytes(AsBytes(*text));
    return stored.IsText() ? ToBytes(stored.To<std::string>()) : *stored.GetIf<TBytes>();
  }

  TCREncryptor encryptor_;
  TCRDecryptedDataType outcome_{};
};

TEST_F(Encryptor, ExchangesValuesWithPython) {
  // 7 and 4 share no factor, so i % 7 and i % 4 meet in each of the 28 pairs once. The lengths run
  // from 0 to 81 bytes in steps of 3, which includes the empty value.
  constexpr int kCases = 7 * 4;
  const auto choose = [this](int i) {
    encryptor_.SetEncryptionAlgorithm(static_cast<TCREncryptionAlgorithm>(i % 7));
    encryptor_.HashAlgorithm = static_cast<TCRHashAlgorithm>(i % 4);
    return std::string(3 * i, static_cast<char>('A' + i));
  };
  std::string input;
  for (int i = 0; i < kCases; ++i)
    input += Format("%d %d %s\n", i % 7, i % 4, test::ToHex(Seal(choose(i))));

  const auto lines = test::Split(test::RunProgram(
      {test::kSystemPython, test::TestFile("dataaccess/encryption/peer.py")}, input));
  ASSERT_EQ(lines.size(), size_t{kCases});
  for (int i = 0; i < kCases; ++i) {
    const auto fields = test::Split(lines[i], ' ');
    // Besides giving the expected text, choose sets the encryptor back to the pair of case i,
    // which the next Open needs; the loop above left it at the last pair.
    EXPECT_EQ(fields.at(0), choose(i));
    EXPECT_EQ(Open(test::FromHex(fields.at(1))), fields[0]);
  }
}

TEST_F(Encryptor, EveryStoredFormRoundTrips) {
  using enum TCREncDataHeader;
  for (const TCREncDataHeader header : {ehTagAndHash, ehTag, ehNone}) {
    encryptor_.DataHeader = header;
    for (const TDataType kind : {dtAnsiString, dtWideString, dtBytes, dtMemo, dtWideMemo}) {
      EXPECT_EQ(Open(Seal("ten bytes.", kind), kind), "ten bytes.");
    }
    // Under ehNone equal values must give equal bytes; under the other headers two seals of one
    // value must differ.
    EXPECT_EQ(Seal("same") == Seal("same"), header == ehNone);
  }
}

TEST_F(Encryptor, PassesOverClearValuesAndZeroFill) {
  EXPECT_EQ(Open(ToBytes("plain text that is longer than the tag"), dtAnsiString),
            "plain text that is longer than the tag");
  EXPECT_EQ(outcome_, TCRDecryptedDataType::ddtNonEncrypted);
  TBytes padded = Seal("value");
  // The resize appends zero bytes, as a fixed-length binary column does, and opening has to find
  // the real end in spite of them.
  padded.resize(101);
  EXPECT_EQ(Open(padded, dtBytes), "value");
}

TEST_F(Encryptor, RefusesDamagedValues) {
  const TBytes good = Seal("value");
  for (size_t size = 16; size < good.size(); ++size) {
    for (const TDataType kind : {dtBlob, dtBytes}) {
      const std::string message = Open({good.begin(), good.begin() + size}, kind);
      EXPECT_TRUE(message == "Invalid encrypted data size" ||
                  message.starts_with("Encrypted data is corrupt"))
          << size;
    }
  }

  // In CBC the IV is XORed into the first block, whose last four bytes are the length.
  TBytes endless = good;
  // The clear length is 5. XOR with 5 makes it 0 and XOR with 0xFFFFFFFF makes it 4294967295, so
  // the length check meets a huge value without any use of the key.
  StoreLittleEndian(&endless[20], LoadLittleEndian<uint32_t>(&good[20]) ^ 5 ^ 0xFFFFFFFF);
  EXPECT_EQ(Open(endless), "Encrypted data is corrupt");

  TBytes text = Seal("value", dtAnsiString);
  // The start of the text is intact, so it still counts as encrypted and must not come back as
  // clear text.
  text[60] = ' ';
  EXPECT_EQ(Open(text, dtAnsiString), "Encrypted data is corrupt");

  encryptor_.SetPassword("another");
  // Under a wrong key the length or the digest may be the first to look wrong, so just the start
  // of the message is certain.
  EXPECT_TRUE(Open(good).starts_with("Encrypted data is corrupt"));
  EXPECT_RAISES(encryptor_.SetPassword(""), Exception, "Key is invalid. Set Key or Password first");
}

TEST_F(Encryptor, WrongDigestDoesWhatWasAsked) {
  TBytes damaged = Seal("value");
  // The flipped bit lies outside the clear value, as ihIgnoreError below still gives "value".
  damaged.back() ^= 1;
  EXPECT_EQ(Open(damaged), "Encrypted data is corrupt - Invalid hash");
  encryptor_.InvalidHashAction = TCRInvalidHashAction::ihIgnoreError;
  EXPECT_EQ(Open(damaged), "value");
  encryptor_.InvalidHashAction = TCRInvalidHashAction::ihSkipData;
  // Skipping raises nothing: the value comes back empty and only the outcome tells of the error.
  EXPECT_EQ(Open(damaged), "");
  EXPECT_EQ(outcome_, TCRDecryptedDataType::ddtError);
}

TEST_F(Encryptor, PasswordHasAStoredForm) {
  encryptor_.SetEncryptedPassword("9EFF1BFF");
  EXPECT_EQ(encryptor_.Password(), "aä");
  EXPECT_EQ(encryptor_.EncryptedPassword(), "9EFF1BFF");
}

}  // namespace
}  // namespace tazmir
