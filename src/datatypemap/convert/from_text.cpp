#include "datatypemap/convert/family.h"
#include "datatypemap/convert/parse.h"
#include "datatypemap/routines/guid.h"
#include "datatypemap/routines/sink.h"
#include "runtime/variant.h"

namespace tazmir::TDataConverters {
namespace {

// A dtBlob takes a text as it is: 8-bit text as a memo would, UTF-16 without a look at its flag.
constexpr TLayout TextLayoutOf(TDataType dest, TContent content) {
  if (dest != dtBlob) return LayoutOf(dest);
  return content == TContent::kUtf8 ? LayoutOf(dtMemo) : TLayout{TStorage::kBlob, content};
}

TConvertStatus WriteVariant(TText text, TConvertInfo& info) {
  VariantIn(info.Dest) = text.IsWide() ? Variant(text.AsUtf16()) : Variant(AsText(text.Bytes()));
  return csSuccess;
}

TConvertStatus WriteGuid(TText text, TConvertInfo& info) {
  std::string storage;
  return StrToGuidChars(text.AsUtf8(storage), info);
}

struct TFromText {
  static constexpr TTypes kSources = kStrings | TTypes{dtGuid};

  template <TDataType From, TDataType To>
  static TConvertStatus Convert(TConvertInfo& info) {
    constexpr TLayout kSource = LayoutOf(From);
    constexpr TLayout kDest = TextLayoutOf(To, kSource.content);
    if constexpr (IsStringType(To) && kSource.content == kDest.content) {
      return WriteText(MeasuredSourceText(info, kSource), info.SourceOffset, kDest, info);
    } else {
      const TText text = SourceText(info, kSource);
      if constexpr (From == dtGuid && IsBytesType(To)) {
        return GuidStrToBytes(AsText(text.Bytes()), kDest, info);
      } else if constexpr (FixedSize<To>) {
        return ParseText<From, To>(text, info);
      } else if constexpr (IsBytesType(To)) {
        return WriteUnits(text.Bytes(), info.SourceOffset, kDest, info);
      } else if constexpr (To == dtVariant) {
        return WriteVariant(text, info);
      } else if constexpr (To == dtGuid) {
        return WriteGuid(text, info);
      } else {
        return WriteText(text, From == dtGuid ? 0 : info.SourceOffset, kDest, info);
      }
    }
  }
};

}  // namespace

TConvertProcedure TextConverter(TDataType from, TDataType to) {
  return TFamilyTable<TFromText>::Find(from, to);
}

}  // namespace tazmir::TDataConverters
