#include "engine/types/column_typing.h"

#include <algorithm>

#include "engine/types/type_codes.h"

namespace tazmir {
namespace {

constexpr int32_t kMaxShortString = 255;
constexpr int32_t kMinHeapLength = 32;
constexpr int32_t kBcdWholeDigits = 14;
constexpr int32_t kFmtBcdDigits = 32;

struct TSizes {
  int32_t length = 0;
  int32_t scale = 0;
};

TSizes SizesOf(TDataType type, const TColumnType& column) {
  const int32_t length = column.DBLength;
  if (IsStringType(type) || type == dtVarBytes) {
    return {length <= static_cast<int32_t>(kMaxValueLen) ? length : 0};
  }
  if (IsIntegerType(type) || IsFloatType(type)) return {length, column.DBScale};
  if (type == dtBCD) {
    const int32_t scale = std::min(column.DBScale, TCurrency::kPlaces);
    return {std::min(length - column.DBScale, kBcdWholeDigits) + scale, scale};
  }
  if (type == dtFmtBCD) {
    const int32_t digits = length >= 1 && length <= kFmtBcdDigits ? length : kFmtBcdDigits;
    return {digits, std::min(column.DBScale, digits)};
  }
  return {};
}

TDataType WithoutFixedLength(TDataType type) {
  if (type == dtAnsiFixedChar) return dtAnsiString;
  return type == dtWideFixedChar ? dtWideString : type;
}

TDataType InHeap(TDataType type) {
  if (type == dtAnsiString) return dtAnsiStringRef;
  if (type == dtWideString) return dtWideStringRef;
  return type == dtVarBytes ? dtVarBytesRef : type;
}

}  // namespace

TDataType GetFieldDataType(const TColumnType& column, const TTypingOptions& options) {
  const auto exceeds = [&](int32_t limit) {
    return column.DBLength < 0 || column.DBLength > limit;
  };
  const bool is_memo = exceeds(options.LongStrings ? kMaxInRecordLength : kMaxShortString);

  switch (const TDataType type = GetDataType(column.DBType)) {
    case dtAnsiString:
    case dtAnsiFixedChar:
      return is_memo ? dtMemo : type;
    case dtWideString:
    case dtWideFixedChar:
      return is_memo ? dtWideMemo : type;
    case dtXml:
      return dtMemo;
    case dtVarBytes:
      return exceeds(kMaxInRecordLength) ? dtBlob : type;
    case dtFmtBCD:
      if (options.DecimalsAsFmtBCD) return type;
      return options.DecimalsAsBCD ? dtBCD : dtDouble;
    default:
      return type;
  }
}

TFieldTypeInfo GetFieldTypeInfo(const TColumnType& column, const TTypingOptions& options,
                                std::optional<TDataType> mapped_type) {
  const TDataType sub_type = GetDataType(column.DBType);
  const TDataType type =
      WithoutFixedLength(mapped_type ? *mapped_type : GetFieldDataType(column, options));
  const TSizes sizes = sub_type == dtGuid ? TSizes{kGuidTextSize} : SizesOf(type, column);
  const bool in_heap = !options.InlineStrings && column.DBLength >= kMinHeapLength;
  return {.DataType = in_heap ? InHeap(type) : type,
          .SubDataType = sub_type,
          .Length = static_cast<size_t>(std::max(sizes.length, 0)),
          .Scale = sizes.scale,
          .Fixed = sub_type != WithoutFixedLength(sub_type)};
}

}  // namespace tazmir
