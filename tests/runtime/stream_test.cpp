/*
 * Runs one sequence of operations on a memory stream and a file stream, which must give the same
 * results, end of data and errors included.
 */
#include "runtime/stream.h"

#include "runtime/file_stream.h"
#include "support/files.h"
#include "support/raises.h"

namespace tazmir {
namespace {

TEST(Stream, MemoryAndFileBehaveAlike) {
  const test::TempDir folder;
  TMemoryStream memory;
  TFileStream file(folder / "data", TFileMode::fmCreate);
  for (TStream* stream : std::initializer_list<TStream*>{&memory, &file}) {
    stream->WriteBuffer(AsBytes("abc"));
    // Leaves a gap: abc ends at 3 and xyz starts at 5, making 8 bytes. Cutting the size to 6 keeps
    // only the x and pulls the position back from 8 to 6, so moving by -7 would land before the
    // start.
    stream->Seek(2, TSeekOrigin::soEnd);
    stream->WriteBuffer(AsBytes("xyz"));
    stream->SetSize(6);
    EXPECT_EQ(stream->Position(), 6);
    EXPECT_THROW(stream->Seek(-7, TSeekOrigin::soCurrent), EStreamError);
    stream->SetPosition(1);
    EXPECT_EQ(stream->ReadToEnd(), (TBytes{'b', 'c', 0, 0, 'x'}));
    uint8_t byte[1];
    EXPECT_RAISES(stream->ReadBuffer(byte), EStreamError, "Stream read error");
  }
  EXPECT_THROW(TFileStream(folder / "absent", TFileMode::fmOpenRead), EStreamError);
}

}  // namespace
}  // namespace tazmir
