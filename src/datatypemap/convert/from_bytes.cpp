#include "datatypemap/convert/family.h"
#include "datatypemap/convert/image.h"
#include "datatypemap/routines/guid.h"
#include "datatypemap/routines/sink.h"
#include "runtime/variant.h"

namespace tazmir::TDataConverters {
namespace {

// The bytes are taken as units of the text. Without a count, zero units at their end are padding.
TConvertStatus WriteAsText(ByteView bytes, bool counted, TLayout dest, TConvertInfo& info) {
  size_t size = bytes.size();
  while (!counted && size > 0 && bytes[size - 1] == 0) --size;
  size += size % UnitSize(dest.content);
  if (size <= bytes.size()) return WriteUnits(bytes.first(size), info.SourceOffset, dest, info);

  TBytes whole_units = ToBytes(bytes);
  whole_units.push_back(0);
  return WriteUnits(whole_units, info.SourceOffset, dest, info);
}

TConvertStatus WriteVariant(ByteView bytes, TConvertInfo& info) {
  bytes = SkipUnits(bytes, info.SourceOffset);
  VariantIn(info.Dest) = ToBytes(bytes);
  info.SourceLength = static_cast<int32_t>(bytes.size());
  return csSuccess;
}

struct TFromBytes {
  static constexpr TTypes kSources = kByteArrays;

  template <TDataType From, TDataType To>
  static TConvertStatus Convert(TConvertInfo& info) {
    const ByteView bytes = SourceBytes(info, LayoutOf(From));
    if constexpr (FixedSize<To>) {
      return StoreImage<ValueOf<To>>(bytes, csInvalidBinaryValue, info);
    } else if constexpr (IsStringType(To)) {
      return WriteAsText(bytes, LayoutOf(From).counted, LayoutOf(To), info);
    } else if constexpr (To == dtVariant) {
      return WriteVariant(bytes, info);
    } else if constexpr (To == dtGuid) {
      return GuidBytesToStr(bytes, info);
    } else {
      // Even a memo takes the bytes as they are.
      return WriteUnits(bytes, info.SourceOffset, LayoutOf(IsBlobDataType(To) ? dtBlob : To), info);
    }
  }
};

}  // namespace

TConvertProcedure BytesConverter(TDataType from, TDataType to) {
  return TFamilyTable<TFromBytes>::Find(from, to);
}

}  // namespace tazmir::TDataConverters
