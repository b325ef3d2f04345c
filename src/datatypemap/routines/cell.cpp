/*
 * Finds the bytes or the object behind a source cell, as its TLayout describes them. Byte and text
 * values begin where StartOf says: at the cell itself, or where the cell's pointer leads for heap
 * storage. Blobs and variants are reached through ObjectIn. The results are views and references
 * that own nothing.
 */
#include "datatypemap/routines/cell.h"

#include <algorithm>

#include "values/blob.h"
#include "values/variant_object.h"

namespace tazmir::TDataConverters {
namespace {

const uint8_t* StartOf(const TConvertInfo& info, TLayout source) {
  if (source.storage == TStorage::kHeap) return LoadUnaligned<const uint8_t*>(info.Source);
  return static_cast<const uint8_t*>(info.Source);
}

// The cast is unchecked, so the caller must know from the data type which class the cell refers
// to.
template <class Object>
Object& ObjectIn(const void* cell) {
  auto* object = LoadUnaligned<TSharedObject*>(cell);
  TAZMIR_CHECK(object);
  return static_cast<Object&>(*object);
}

}  // namespace

ByteView SourceBytes(const TConvertInfo& info, TLayout source) {
  const uint8_t* start = StartOf(info, source);
  if (!start) return {};
  // The stored count decides here, and SourceLength is ignored.
  if (source.counted) return {start + sizeof(TValueLen), LoadUnaligned<TValueLen>(start)};
  return {start, std::max(info.SourceLength, 0) * UnitSize(source.content)};
}

TText MeasuredSourceText(const TConvertInfo& info, TLayout source) {
  const uint8_t* start = StartOf(info, source);
  if (!start || info.SourceLength >= 0) return SourceText(info, source);
  if (source.content == TContent::kUtf8) return TText(reinterpret_cast<const char*>(start));

  // Steps by whole units, because a single zero byte is also half of an ordinary character such as
  // U+0041.
  const uint8_t* end = start;
  while (LoadUnaligned<char16_t>(end) != 0) end += sizeof(char16_t);
  return {{start, end}, source.content};
}

ByteView SkipUnits(ByteView bytes, int32_t offset, TContent content) {
  TAZMIR_CHECK(offset >= 0);
  // Clamped because subspan must not start past the end; an offset that is too large gives an
  // empty view.
  return bytes.subspan(std::min(offset * UnitSize(content), bytes.size()));
}

TBlob& BlobIn(const void* cell) { return ObjectIn<TBlob>(cell); }

Variant& VariantIn(const void* cell) { return ObjectIn<TVariantObject>(cell).Value; }

}  // namespace tazmir::TDataConverters
