#include "datatypemap/standard_converters.h"

#include "datatypemap/convert/family.h"

namespace tazmir {
namespace {

using namespace TDataConverters;
using namespace TSizeConverters;

TConvertProcedure ConverterOf(TDataType from, TDataType to) {
  for (const auto family : {NumberConverter, DateConverter, TextConverter, BytesConverter,
                            BlobConverter, VariantConverter}) {
    if (const TConvertProcedure converter = family(from, to)) return converter;
  }
  return nullptr;
}

TConvertProcedure GetConverterOf(TDataType source, TDataType dest) {
  if (source == dtCurrency && dest == dtBCD) return CurrencyToBCD;
  if (IsBlobDataType(source) && IsBlobDataType(dest)) return BlobToMemo;
  return ConverterOf(source, dest);
}

// Only a decimal has a scale to derive, and its precision goes the same way.
constexpr TCalcSizeFunc CalcScaleOf(TDataType source, TDataType dest) {
  if (!kDecimals.Contains(dest) || IsBlobDataType(source) || source == dtVariant) return nullptr;
  return kDecimals.Contains(source) ? SameSize : NoSize;
}

constexpr TCalcSizeFunc CalcLengthOf(TDataType source, TDataType dest) {
  constexpr TTypes kSized = kStrings | kByteArrays;
  if (source == dtGuid || dest == dtGuid) return GuidSize;
  if (!kSized.Contains(source) || !kSized.Contains(dest)) return CalcScaleOf(source, dest);
  if (IsWideStringType(source) && IsBytesType(dest)) return DoubleSize;
  if (IsBytesType(source) && IsWideStringType(dest)) return HalfSize;
  return SameSize;
}

}  // namespace

void AddStandardConverters(TOnDemandConverterDictionary& dictionary) {
  for (uint16_t source_id = 0; source_id < kTypeIdLimit; ++source_id) {
    for (uint16_t dest_id = 0; dest_id < kTypeIdLimit; ++dest_id) {
      const TDataType source{source_id};
      const TDataType dest{dest_id};
      if (!IsRegistered(source, dest)) continue;
      dictionary.Add({source, dest, GetConverterOf(source, dest), ConverterOf(dest, source),
                      CalcLengthOf(source, dest), CalcScaleOf(source, dest)});
    }
  }
}

}  // namespace tazmir
