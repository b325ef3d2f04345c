#include "datatypemap/convert/family.h"
#include "datatypemap/convert/image.h"
#include "datatypemap/convert/parse.h"
#include "datatypemap/routines/sink.h"
#include "runtime/variant.h"
#include "values/blob.h"

namespace tazmir::TDataConverters {
namespace {

constexpr size_t kAllUnits = SIZE_MAX;
// So many units beyond the room show that a text is too long, and where its last character ends.
constexpr size_t kLookAhead = 4;
constexpr size_t kMostBytesPerUtf16Unit = 3;

// Reads up to `most_units` from SourceOffset on. SourceLength becomes the number that there are.
TBytes ReadUnits(const TBlob& blob, TContent content, size_t most_units, TConvertInfo& info) {
  const size_t unit = UnitSize(content);
  const size_t length = blob.GetSize() / unit;
  const size_t start = std::min<size_t>(info.SourceOffset, length);
  TBytes bytes(std::min(length - start, most_units) * unit);
  blob.Read(start * unit, bytes);
  info.SourceLength = StoreInteger<int32_t>(length - start).value;
  return bytes;
}

// The same for a text, which uses SourceOffset up.
TBytes ReadText(TLayout source, size_t most_units, TConvertInfo& info) {
  const TBlob& blob = BlobIn(info.Source);
  TAZMIR_CHECK(!source.typed_blob || blob.IsUnicode() == (source.content == TContent::kUtf16));
  TBytes bytes = ReadUnits(blob, source.content, most_units, info);
  info.SourceOffset = 0;
  return bytes;
}

// Reads little more than the destination takes, however large the value is.
TConvertStatus WriteAsString(TDataType from, TLayout dest, TConvertInfo& info) {
  TLayout source = LayoutOf(from);
  if (from == dtBlob) {  // Taken as units of the destination.
    source.content = dest.content;
    source.typed_blob = dest.content == TContent::kUtf8;
  }
  const bool recoded = source.content != dest.content;
  const size_t room = std::max<int64_t>(int64_t{info.DestLength} - info.DestOffset, 0);
  const TBytes bytes =
      ReadText(source, (room + kLookAhead) * (recoded ? kMostBytesPerUtf16Unit : 1), info);

  const int32_t whole_length = info.SourceLength;
  const TConvertStatus status = from == dtBlob ? WriteUnits(bytes, 0, dest, info)
                                               : WriteText({bytes, source.content}, 0, dest, info);
  if (!recoded) info.SourceLength = whole_length;
  return status;
}

// What an empty blob is taken for.
template <class To>
constexpr To kEmptyValue{};
template <>
constexpr TDayNumber kEmptyValue<TDayNumber> = kDateTimeEpoch;
template <>
constexpr TDateTimeMs kEmptyValue<TDateTimeMs> = ToDateTimeMs(kFallbackStamp);

template <class To>
TConvertStatus StoreBlobImage(TConvertInfo& info) {
  std::array<uint8_t, kWidth<To> + 1> image;  // One more byte shows that the blob is too long.
  const size_t size = BlobIn(info.Source).Read(0, image);
  if (size == 0) return Store(TOutcome<To>{kEmptyValue<To>}, info);
  return StoreImage<To>({image.data(), size}, csInvalidBlobValue, info);
}

// Replaces the whole destination. Between memos the text gets the destination's encoding; its own
// is that of the blob, since a memo may have been lent under the other type.
TConvertStatus CopyBlob(bool between_memos, TLayout dest, TConvertInfo& info) {
  const TBlob& source = BlobIn(info.Source);
  if (&source == &BlobIn(info.Dest)) return csSuccess;
  const TBytes bytes = source.GetAsBytes();
  const TText text(bytes, source.IsUnicode() ? TContent::kUtf16 : TContent::kUtf8);

  TConvertInfo whole{.Dest = info.Dest};
  const TConvertStatus status = between_memos ? WriteText(text, 0, dest, whole)
                                              : WriteUnits(bytes, 0, LayoutOf(dtBlob), whole);
  info.DestLength = whole.DestLength;
  return status;
}

struct TFromBlob {
  static constexpr TTypes kSources = {dtBlob, dtMemo, dtWideMemo};

  template <TDataType From, TDataType To>
  static TConvertStatus Convert(TConvertInfo& info) {
    if constexpr (FixedSize<To> && From == dtBlob) {
      return StoreBlobImage<ValueOf<To>>(info);
    } else if constexpr (FixedSize<To>) {
      const TBytes bytes = ReadText(LayoutOf(From), kAllUnits, info);
      return ParseText<From, To>({bytes, LayoutOf(From).content}, info);
    } else if constexpr (IsStringType(To)) {
      return WriteAsString(From, LayoutOf(To), info);
    } else if constexpr (IsBytesType(To)) {
      return WriteBlobContent(BlobIn(info.Source), LayoutOf(To), info);
    } else if constexpr (To == dtVariant) {
      VariantIn(info.Dest) = ReadUnits(BlobIn(info.Source), TContent::kBytes, kAllUnits, info);
      return csSuccess;
    } else {
      return CopyBlob(Textual<From> && Textual<To>, LayoutOf(To), info);
    }
  }
};

}  // namespace

TConvertProcedure BlobConverter(TDataType from, TDataType to) {
  return TFamilyTable<TFromBlob>::Find(from, to);
}

TConvertStatus BlobToMemo(TConvertInfo& info) {
  StoreUnaligned<TSharedObject*>(info.Dest, &BlobIn(info.Source));
  return csSuccess;
}

}  // namespace tazmir::TDataConverters
