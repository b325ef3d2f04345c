/*
 * Writes values of varying length in two stages. Admit compares the length with the room, sets
 * SourceLength and picks the status; then StoreInMemory or StoreInBlob places what was admitted
 * and sets DestLength. Write joins the stages for bytes and text, while WriteBlobContent skips it
 * and reads a blob straight into memory. DestLength is the room on the way in and a result on the
 * way out, so a caller that reuses a TConvertInfo must set it again.
 */
#include "datatypemap/routines/sink.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "datatypemap/routines/numeric_range.h"
#include "runtime/utf.h"
#include "runtime/utility.h"
#include "values/blob.h"
#include "values/string_heap.h"

namespace tazmir::TDataConverters {
namespace {

constexpr int32_t kNoLimit = INT32_MAX;

// How much of a value a destination takes.
struct TAdmission {
  std::optional<size_t> units;  // Nothing when the destination is to stay as it is.
  TConvertStatus status;
};

// `limit` is the longest that the destination's value may become.
TAdmission Admit(size_t length, int32_t limit, TLayout dest, TConvertInfo& info) {
  TAZMIR_CHECK(info.DestOffset >= 0);
  // For bytes, a negative limit counts as 0. For text it stays negative, which makes the room
  // negative, and the destination is left alone even when errors are ignored.
  if (dest.content == TContent::kBytes) limit = std::max(limit, 0);
  if (dest.counted) limit = std::min<int32_t>(limit, kMaxValueLen);
  // A limit of 10 and an offset of 4 leave room for 6 units. A value of 8 is then refused with
  // DestLength 6 or, when errors are ignored, cut to 6 units, after which DestLength becomes 10.
  // An offset beyond the limit makes this negative.
  const int64_t room = int64_t{limit} - info.DestOffset;
  // A length beyond int32_t is reported as the largest int32_t.
  info.SourceLength = StoreInteger<int32_t>(length).value;
  if (std::cmp_less_equal(length, room)) return {length, csSuccess};

  const auto status = dest.content == TContent::kBytes ? csBinaryTruncated : csStringTruncated;
  if (!info.IgnoreConvertErrors) info.DestLength = StoreInteger<int32_t>(room).value;
  if (!info.IgnoreConvertErrors || room < 0) return {std::nullopt, status};
  return {static_cast<size_t>(room), status};
}

// How many of its first `wanted` units an old heap value has.
size_t HeldUnits(const uint8_t* old_value, TLayout dest, size_t wanted) {
  if (!old_value) return 0;
  if (dest.counted) return std::min<size_t>(LoadUnaligned<TValueLen>(old_value), wanted);
  if (dest.content == TContent::kBytes) return wanted;
  const size_t unit = UnitSize(dest.content);
  // The unit is tested byte by byte because the old value need not be aligned for char16_t.
  const auto is_terminator = [&](size_t index) {
    const uint8_t* start = old_value + index * unit;
    return std::all_of(start, start + unit, [](uint8_t byte) { return byte == 0; });
  };
  // The order of the two tests matters: at most `wanted` units are looked at, and nothing beyond
  // the terminator, where the block may end.
  size_t units = 0;
  while (units < wanted && !is_terminator(units)) ++units;
  return units;
}

// Has `fill` write `size` bytes into an inline or heap destination, and frames them. The source may
// be the destination, so nothing of it is touched or released before `fill` has run.
template <class Fill>
void StoreInMemory(size_t size, TLayout dest, TConvertInfo& info, Fill fill) {
  const size_t unit = UnitSize(dest.content);
  const size_t prefix = dest.counted ? sizeof(TValueLen) : 0;
  const size_t kept = info.DestOffset * unit;
  const size_t terminator = dest.content == TContent::kBytes ? 0 : unit;
  const bool in_heap = dest.storage == TStorage::kHeap;
  TAZMIR_CHECK(!in_heap || info.StringHeap);

  // Three UTF-16 units after an offset of 2 take 4 + 6 + 2 = 12 bytes, and DestLength becomes (4 +
  // 6) / 2 = 5. The terminator is in neither DestLength nor the admitted room, so an inline text
  // cell needs one unit more than its DestLength.
  uint8_t* value = in_heap ? info.StringHeap->AllocStr(prefix + kept + size + terminator)
                           : static_cast<uint8_t*>(info.Dest);
  fill(ByteSpan(value + prefix + kept, size));
  std::fill_n(value + prefix + kept + size, terminator, 0);
  if (dest.counted) StoreUnaligned(value, static_cast<TValueLen>(kept + size));

  // Only a heap value has to bring its first units along; an inline one still has them in place.
  // The cell keeps pointing to the old block until the last step, so a `fill` that throws leaves
  // the old value reachable.
  if (in_heap) {
    auto* old_value = LoadUnaligned<uint8_t*>(info.Dest);
    const size_t held = HeldUnits(old_value, dest, info.DestOffset) * unit;
    if (held > 0) std::copy_n(old_value + prefix, held, value + prefix);
    // If the offset is 5 and the old text is "abc", 3 units are held and the other 2 are zeroed
    // here.
    std::fill_n(value + prefix + held, kept - held, 0);
    info.StringHeap->DisposeBuf(old_value);
    StoreUnaligned(info.Dest, value);
  }
  info.DestLength = static_cast<int32_t>((kept + size) / unit);
}

void StoreInBlob(ByteView bytes, TLayout dest, TConvertInfo& info) {
  TBlob& blob = BlobIn(info.Dest);
  if (dest.typed_blob) {
    const bool unicode = dest.content == TContent::kUtf16;
    // An empty blob takes on the encoding of the text, and any other must already have it. This
    // comes before Clear, so even a write that replaces all the content cannot change the
    // encoding.
    if (blob.IsEmpty()) blob.SetIsUnicode(unicode);
    TAZMIR_CHECK(blob.IsUnicode() == unicode);
  }
  const size_t unit = UnitSize(dest.content);
  blob.SetCached();
  // Without this, a shorter new value would leave the tail of the old one behind it.
  if (info.DestOffset == 0) blob.Clear();
  blob.Write(info.DestOffset * unit, bytes);
  info.DestLength = info.DestOffset + static_cast<int32_t>(bytes.size() / unit);
}

enum class TCut { kByCount, kAtCharacter };

TConvertStatus Write(ByteView bytes, int32_t source_offset, TCut cut, TLayout dest,
                     TConvertInfo& info) {
  const size_t unit = UnitSize(dest.content);
  const int32_t limit = IsUnlimited(dest, info) ? kNoLimit : info.DestLength;
  // The offset is skipped before the admission, so SourceLength counts only what follows it.
  bytes = SkipUnits(bytes, source_offset, dest.content);

  const TAdmission admitted = Admit(bytes.size() / unit, limit, dest, info);
  if (!admitted.units) return admitted.status;
  // The cut at a character may keep fewer units than were admitted. The stores therefore go by
  // bytes.size(), and DestLength shows what was really written.
  bytes = cut == TCut::kByCount ? bytes.first(*admitted.units * unit)
                                : CutAtCharacter(bytes, dest.content, *admitted.units);
  if (dest.storage == TStorage::kBlob) {
    StoreInBlob(bytes, dest, info);
  } else {
    StoreInMemory(bytes.size(), dest, info, [&](ByteSpan room) { CopyBytes(bytes, room.data()); });
  }
  return admitted.status;
}

}  // namespace

TConvertStatus WriteUnits(ByteView bytes, int32_t source_offset, TLayout dest, TConvertInfo& info) {
  return Write(bytes, source_offset, TCut::kByCount, dest, info);
}

TConvertStatus WriteText(TText text, int32_t source_offset, TLayout dest, TConvertInfo& info) {
  const auto write = [&](ByteView bytes) {
    return Write(bytes, source_offset, TCut::kAtCharacter, dest, info);
  };
  // With equal encodings the bytes go through unchanged, even where they are not well formed. The
  // destination must hold text: UTF-8 bound for any other content is turned into UTF-16 below.
  if (text.Encoding() == dest.content) return write(text.Bytes());
  if (text.IsWide()) {
    std::string storage;
    return write(AsBytes(text.AsUtf8(storage)));
  }

  // Every number and date fits, and no text has more units than bytes.
  std::array<char16_t, 128> buffer;
  // Up to 128 bytes are converted on the stack, without an allocation. The temporary string for a
  // longer text lives until `write` has returned.
  if (text.Bytes().size() > buffer.size()) return write(AsBytes(text.AsUtf16()));
  const size_t units = ToUtf16(AsText(text.Bytes()), buffer, TBadText::kMarkUnit).written;
  return write(AsBytes(std::u16string_view(buffer.data(), units)));
}

TConvertStatus WriteImage(ByteView image, TLayout dest, TConvertInfo& info) {
  const int32_t offset = std::exchange(info.DestOffset, 0);
  // The caller gets its DestOffset back on every way out, an exception included.
  const ScopeExit restore([&] { info.DestOffset = offset; });
  return WriteUnits(image, 0, dest, info);
}

TConvertStatus WriteBlobContent(const TBlob& blob, TLayout dest, TConvertInfo& info) {
  // An offset past the end is no error: it leaves an empty value to write.
  const size_t position = std::min<size_t>(info.SourceOffset, blob.GetSize());
  const bool unlimited = dest.storage == TStorage::kHeap && info.DestLength < 0;
  const TAdmission admitted =
      Admit(blob.GetSize() - position, unlimited ? kNoLimit : info.DestLength, dest, info);
  if (admitted.units) {
    // The admitted units are passed on as a size in bytes, so this relies on a layout whose units
    // are one byte.
    StoreInMemory(*admitted.units, dest, info, [&](ByteSpan room) { blob.Read(position, room); });
  }
  return admitted.status;
}

TConvertStatus WriteValueText(std::string_view text, TConvertStatus status, TLayout dest,
                              TConvertInfo& info, TConvertStatus cut_status) {
  // Nothing is written here and DestLength keeps its value, but the caller still learns how long
  // the text would have been.
  if (!MayWrite(status, info)) {
    info.SourceLength = static_cast<int32_t>(text.size());
    return status;
  }
  if (dest.storage == TStorage::kBlob) {
    return FirstFailure(status, WriteText(TText(text), info.SourceOffset, dest, info));
  }
  const bool fits = WriteText(TText(text), 0, dest, info) == csSuccess;
  // Whatever the copy failed with is replaced by `cut_status`, so "12345" in a room of 3 gives
  // csValueOverflow. A failure from the conversion itself still comes first.
  return FirstFailure(status, fits ? csSuccess : cut_status);
}

}  // namespace tazmir::TDataConverters
