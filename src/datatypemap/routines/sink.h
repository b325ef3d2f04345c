// Writes a value whose length varies into a destination of any layout.
//
// The value goes after the first DestOffset units. If it exceeds the room, the status is
// csStringTruncated or csBinaryTruncated, and the part that fits is written only when errors are
// ignored. SourceLength becomes the length of what there was to write, and DestLength that of the
// destination's new value or, after a refusal, the room that there was.
//
// A heap destination gets a new block, and its old one is released. The new block takes the first
// DestOffset units from the old value as far as it reaches (a text to its terminator, counted bytes
// to their count), and zeros after that. Bytes without a count carry their length in no cell, so
// the caller answers for there being DestOffset of them. A blob is put in cached mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "datatypemap/routines/cell.h"
#include "datatypemap/routines/outcome.h"

namespace tazmir::TDataConverters {

[[nodiscard]] constexpr bool IsUnlimited(TLayout dest, const TConvertInfo& info) {
  return dest.storage == TStorage::kBlob && info.DestLength <= 0;
}

// Takes `bytes` as units of the destination, and cuts them by count.
TConvertStatus WriteUnits(ByteView bytes, int32_t source_offset, TLayout dest, TConvertInfo& info);

// Gives the text the destination's encoding, in which `source_offset` counts too, and cuts it only
// between characters.
TConvertStatus WriteText(TText text, int32_t source_offset, TLayout dest, TConvertInfo& info);

// A value's memory image replaces the whole destination: neither offset applies.
TConvertStatus WriteImage(ByteView image, TLayout dest, TConvertInfo& info);

// The bytes of a blob from SourceOffset on, into a layout that is no blob. For a heap destination a
// negative DestLength is no limit.
TConvertStatus WriteBlobContent(const TBlob& blob, TLayout dest, TConvertInfo& info);

// The text that a number, a Boolean or a date was given with `status`, which comes before that of
// the copy. SourceOffset applies only on the way into a memo. Anywhere else a cut text would pass
// for another value, so it is csValueOverflow unless `cut_status` says otherwise.
TConvertStatus WriteValueText(std::string_view text, TConvertStatus status, TLayout dest,
                              TConvertInfo& info, TConvertStatus cut_status = csValueOverflow);

// Text into a dtAnsiString or a dtWideString, for the converters of other layers.
inline TConvertStatus CopyAnsiChars(std::string_view text, int32_t source_offset,
                                    TConvertInfo& info) {
  return WriteText(TText(text), source_offset, LayoutOf(dtAnsiString), info);
}
inline TConvertStatus CopyWideChars(std::u16string_view text, int32_t source_offset,
                                    TConvertInfo& info) {
  return WriteText(TText(text), source_offset, LayoutOf(dtWideString), info);
}

}  // namespace tazmir::TDataConverters
