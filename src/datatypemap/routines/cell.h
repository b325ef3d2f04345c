// How a value whose length varies lies in its cell, and the ways to find it there.
#pragma once

#include "datatypemap/convert_info.h"
#include "datatypemap/routines/text.h"
#include "values/data_type.h"

namespace tazmir {
class TBlob;
class Variant;
}  // namespace tazmir

namespace tazmir::TDataConverters {

enum class TStorage : uint8_t { kInline, kHeap, kBlob };

// Text is terminated, except in a blob.
struct TLayout {
  TStorage storage = TStorage::kInline;
  TContent content = TContent::kBytes;
  bool counted = false;     // A TValueLen comes first.
  bool typed_blob = false;  // The blob's Unicode flag must agree with the content.
};

[[nodiscard]] constexpr TLayout LayoutOf(TDataType type) {
  using enum TStorage;
  using enum TContent;
  switch (type) {
    case dtAnsiString:
    case dtGuid:
      return {kInline, kUtf8};
    case dtAnsiStringRef:
      return {kHeap, kUtf8};
    case dtWideString:
      return {kInline, kUtf16};
    case dtWideStringRef:
      return {kHeap, kUtf16};
    case dtVarBytes:
      return {.storage = kInline, .counted = true};
    case dtBytesRef:
      return {kHeap, kBytes};
    case dtVarBytesRef:
      return {.storage = kHeap, .counted = true};
    case dtBlob:
      return {kBlob, kBytes};
    case dtMemo:
      return {.storage = kBlob, .content = kUtf8, .typed_blob = true};
    case dtWideMemo:
      return {.storage = kBlob, .content = kUtf16, .typed_blob = true};
    default:
      return {kInline, kBytes};
  }
}

// The whole source value, from a cell or the string heap. A null reference is empty, and so is a
// value of negative length.
[[nodiscard]] ByteView SourceBytes(const TConvertInfo& info, TLayout source);
[[nodiscard]] inline TText SourceText(const TConvertInfo& info, TLayout source) {
  return {SourceBytes(info, source), source.content};
}
// The same, but a negative length means "up to the terminator".
[[nodiscard]] TText MeasuredSourceText(const TConvertInfo& info, TLayout source);

// What is left of `bytes` after `offset` units.
[[nodiscard]] ByteView SkipUnits(ByteView bytes, int32_t offset, TContent content = {});

// The objects that cells refer to. An empty cell fails a TAZMIR_CHECK.
[[nodiscard]] TBlob& BlobIn(const void* cell);
[[nodiscard]] Variant& VariantIn(const void* cell);

}  // namespace tazmir::TDataConverters
