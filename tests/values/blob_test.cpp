/*
 * Checks a blob stored as a chain of pieces through editing, rollback, text conversion, cloning,
 * assignment and loading. The random test drives the blob beside a plain byte vector and compares
 * the two after every step, while the other tests pin single cases with hand-worked results.
 * Rollback needs cached mode first, and a saved state lasts until Commit or Cancel.
 */
#include "values/blob.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "runtime/stream.h"
#include "support/files.h"
#include "support/raises.h"
#include "values/line_breaks.h"
#include "values/variant_object.h"

namespace tazmir {
namespace {

// Gives each view its own piece, so a test decides where the boundaries fall, even inside a UTF-8
// character.
void AppendPieces(TBlob& blob, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) blob.GetData().AppendPiece(ToBytes(piece));
}

TEST(Blob, RandomChangesMatchAByteVector) {
  std::mt19937 random(7);
  TBlob blob;
  blob.SetCached();
  blob.GetData().SetPieceSize(5);
  blob.GetData().SetMaxPieceSize(7);
  blob.SetAsBytes({});
  // Drops the rollback state opened by the assignment above, so the blob starts level with an
  // empty `saved`.
  blob.Commit();

  TBytes model;
  std::optional<TBytes> saved;
  for (int step = 0; step < 20000; ++step) {
    // Reaches up to nine bytes past the end, so positions out of range are tried too.
    const size_t position = random() % (model.size() + 10);
    const unsigned operation = random() % 12;
    // Must run before the model changes. Writes, even of zero bytes, and truncations open a
    // rollback state; SetSize does not, so a later Cancel keeps a resize made without one.
    if (operation <= 5 && !saved) saved = model;
    if (operation <= 4) {
      TBytes bytes(random() % 20);
      for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
      blob.Write(position, bytes);
      // A write past the end appends without a gap: position 12 in an 8-byte blob writes at 8.
      const size_t start = std::min(position, model.size());
      model.resize(std::max(model.size(), start + bytes.size()));
      CopyBytes(bytes, model.data() + start);
    } else if (operation == 5) {
      blob.Truncate(position);
      model.resize(std::min(position, model.size()));
    } else if (operation == 6) {
      blob.SetSize(position);
      model.resize(position);
    } else if (operation == 7) {
      blob.Cancel();
      model = std::exchange(saved, std::nullopt).value_or(model);
    } else if (operation == 8) {
      blob.Commit();
      saved.reset();
    } else if (operation == 9) {
      blob.Defrag(random() % 12);
    } else if (operation == 10) {
      blob.Compress();
    } else {
      TBytes read(random() % 20);
      const ByteView rest = ByteView(model).subspan(std::min(position, model.size()));
      const TBytes expected = ToBytes(rest.first(std::min(read.size(), rest.size())));
      read.resize(blob.Read(position, read));
      ASSERT_EQ(read, expected) << step;
    }
    ASSERT_EQ(blob.GetAsBytes(), model) << step;
    ASSERT_EQ(blob.RollbackEnabled(), saved.has_value()) << step;
    ASSERT_FALSE(blob.IsNull()) << step;
  }
}

TEST(Blob, EmptyIsNotNull) {
  TBlob blob;
  EXPECT_TRUE(blob.IsNull());
  EXPECT_RAISES(blob.EnableRollback(), Exception, "Blob must be in cached mode");
  blob.SetCached();
  blob.Clear();
  EXPECT_FALSE(blob.RollbackEnabled());
  // The rollback state records null as distinct from empty, so Cancel brings null back.
  blob.SetAsString("");
  EXPECT_FALSE(blob.IsNull());
  blob.Cancel();
  EXPECT_TRUE(blob.IsNull());
}

TEST(Blob, DefragPacksFromTheFirstSmallPiece) {
  TBlob blob;
  AppendPieces(blob, {"abcde", "f", "ghijkl", "m"});
  // Packing starts at "f", the first piece under three bytes, so "abcde" stays whole. The eight
  // bytes from there on are dealt out as three and five.
  blob.Defrag(3);
  const auto pieces = blob.GetData().Pieces();
  // The piece that held six bytes keeps its room.
  EXPECT_EQ(std::vector(pieces.begin(), pieces.end()),
            (std::vector{ToBytes("abcde"), ToBytes("fgh"), ToBytes("ijklm")}));
  EXPECT_EQ(blob.GetData().DeletePiece(1), ToBytes("fgh"));
  blob.Defrag();
  EXPECT_EQ(AsText(blob.FirstPiece()), "abcdeijklm");
}

TEST(Blob, TextIsWholeAcrossPiecesAndKinds) {
  TBlob blob;
  // Splits the euro sign over two pieces and a CR LF pair over the next two. Joined, the text has
  // seven UTF-16 units, hence 14 bytes.
  AppendPieces(blob, {"\xE2\x82", "\xAC\r", "\na\n\rb"});
  EXPECT_EQ(blob.GetSizeUni(), 14);
  EXPECT_THROW((void)blob.GetSizeAnsi(), EAssertionFailed);
  blob.AddCR();
  EXPECT_EQ(blob.GetAsWideString(), u"€\r\na\r\n\rb");

  blob.SetIsUnicode(true);
  // AddCR gave the lone LF a CR, making eight units or 16 bytes. In UTF-8 that is three bytes for
  // the euro sign plus seven.
  EXPECT_EQ(blob.GetSize(), 16);
  EXPECT_EQ(blob.GetSizeAnsi(), 10);
  blob.RemoveCR();
  EXPECT_EQ(blob.GetAsString(), "€\na\n\rb");

  // In swapped order a line feed reads as 0x0A00, so the plain "\n" is an ordinary unit and stays
  // as it is.
  EXPECT_EQ(AddCR<char16_t>(u"\n\u0A00", TUnitOrder::kSwapped), u"\n\u0D00\u0A00");
  EXPECT_EQ(RemoveCR<char16_t>(u"\r\n\u0D00\u0A00", TUnitOrder::kSwapped), u"\r\n\u0A00");
}

TEST(Blob, ClonesShareUntilARollbackCopyIsMade) {
  TBlob blob;
  const Ref<TBlob> twin = blob.Clone(false, true);
  blob.SetAsString("old");
  EXPECT_EQ(twin->GetAsString(), "old");
  EXPECT_TRUE(blob.Clone(false, false)->IsNull());

  blob.SetCached();
  blob.Write(0, AsBytes("n"));
  EXPECT_EQ(twin->GetAsString(), "old");
  EXPECT_EQ(blob.Clone(true, false)->GetAsString(), "old");
  blob.SetUseRollback(true);
  EXPECT_EQ(blob.GetAsString(), "old");
  blob.SetUseRollback(false);
  EXPECT_EQ(blob.GetAsString(), "nld");
}

TEST(Blob, AssignCopiesBytesKindAndNullState) {
  TBlob wide(true);
  wide.SetAsString("é");
  // Here and in the next line the source holds the target's own bytes, so clearing the target
  // before copying would lose them.
  wide.Assign(wide);
  wide.Assign(*wide.Clone(false, true));
  TBlob blob;
  blob.Assign(wide);
  EXPECT_TRUE(blob.IsUnicode());
  EXPECT_EQ(blob.GetAsString(), "é");

  wide.Truncate(0);
  blob.Assign(wide);
  EXPECT_TRUE(blob.IsEmpty() && !blob.IsNull());
  blob.Assign(TBlob());
  EXPECT_TRUE(blob.IsNull());
}

TEST(Blob, LoadsOnlyWhatAStreamReallyGives) {
  struct BoastingStream : TMemoryStream {
    using TMemoryStream::TMemoryStream;
    // Gives at most two bytes a call while Size claims 100, so a load has to repeat reads and keep
    // only the five that arrive.
    size_t Read(ByteSpan buffer) override { return TMemoryStream::Read(buffer.first(2)); }
    int64_t Size() override { return size; }
    int64_t size = 100;
  } stream(ToBytes("abcde"));

  TBlob blob;
  blob.LoadFromStream(stream);
  EXPECT_EQ(blob.GetAsString(), "abcde");
  // Cut to 32 bits this size would be 3. The load fails instead and leaves "abcde" in place, which
  // the save below relies on.
  stream.size = (int64_t{1} << 32) + 3;
  EXPECT_THROW(blob.LoadFromStream(stream), EStreamError);

  const test::TempDir folder;
  // Longer than the blob, so a save that kept the old tail would show up on loading.
  const std::string path = folder.Write("blob", "something longer");
  blob.SaveToFile(path);
  TBlob loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.GetAsString(), "abcde");
}

TEST(SharedObjectVariant, OwnsAReference) {
  // The temporary Ref ends with this statement, so the count of 1 below is the variant's own
  // reference.
  const Variant value = SharedObjectToVariant(MakeRef<TBlob>().get());
  EXPECT_EQ(VariantToSharedObject(value)->RefCount(), 1);
  EXPECT_EQ(VariantToSharedObject(Null), nullptr);
  EXPECT_THROW((void)VariantToSharedObject(5), EAssertionFailed);
}

}  // namespace
}  // namespace tazmir
