/*
 * Lays values out in memory the way converters expect them, runs a converter and checks everything
 * around the result. A TCell holds one value in place, in a heap block, or as a pointer to a blob
 * or variant object. ConvertOver builds a source and a destination cell, calls the converter and
 * verifies that the source is untouched and the destination well framed. Convert does this twice
 * over different old contents, and both runs have to agree.
 */
#include "datatypemap/cells.h"

#include <algorithm>
#include <bit>

#include "values/blob.h"
#include "values/string_heap.h"
#include "values/variant_object.h"

namespace tazmir::test {
namespace {

bool IsReference(TDataType type) { return IsHeapType(type) || type == dtBytesRef; }

size_t UnitOf(TDataType type) { return IsWideStringType(type) || type == dtWideMemo ? 2 : 1; }

// A large object that takes a value as it is counts in that value's units.
size_t UnitWritten(TDataType from, TDataType to) {
  // Wide text goes into a dtBlob as it is, so "ab" with a length of 1 means two bytes.
  if (to == dtBlob && IsStringType(from)) return UnitOf(from);
  if (to == dtWideMemo && (IsBytesType(from) || from == dtBlob)) return 1;
  return UnitOf(to);
}

size_t PrefixOf(TDataType type) { return type == dtVarBytes || type == dtVarBytesRef ? 2 : 0; }

size_t TerminatorOf(TDataType type) {
  return IsStringType(type) || type == dtGuid ? UnitOf(type) : 0;
}

// Equality by which a NaN equals itself.
bool Same(const TValue& a, const TValue& b) {
  const auto *x = a.variant.GetIf<double>(), *y = b.variant.GetIf<double>();
  // Comparing bits also tells 0.0 from -0.0, which == would not.
  if (x && y) return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(*y);
  return a.bytes == b.bytes && a.variant == b.variant;
}

class TCell {
 public:
  // A value that lies in place gets `spare` more bytes behind it.
  TCell(const TValue& value, TStringHeap& heap, size_t spare = 0) : type_(value.type), heap_(heap) {
    if (IsBlobDataType(type_)) {
      blob_ = MakeRef<TBlob>(type_ == dtWideMemo);
      blob_->SetAsBytes(value.bytes);
      HoldPointer(blob_.get());
    } else if (type_ == dtVariant) {
      object_ = MakeRef<TVariantObject>();
      object_->Value = value.variant;
      HoldPointer(object_.get());
    } else {
      TBytes framed(PrefixOf(type_));
      if (!framed.empty()) StoreUnaligned(framed.data(), static_cast<uint16_t>(value.bytes.size()));
      Append(framed, value.bytes);
      // The extra bytes are zeros, so they serve as the terminator of a source whose length is not
      // given.
      framed.resize(framed.size() + spare);
      if (IsReference(type_)) {
        // The heap tells whether a large block is left.
        uint8_t* block = heap.AllocStr(framed.size() + (spare ? TStringHeap::kMaxPooledSize : 0));
        CopyBytes(framed, block);
        HoldPointer(block);
      } else {
        Hold(framed);
      }
    }
    first_memory_ = memory_;
  }
  ~TCell() {
    // Releases the block the cell points to now, which may be one the converter allocated in place
    // of the first.
    if (IsReference(type_)) heap_.DisposeBuf(LoadUnaligned<void*>(Address()));
  }

  // The value starts one byte into the buffer, at an odd address, so converters have to read and
  // write it without relying on alignment.
  uint8_t* Address() { return memory_.data() + 1; }

  // Whether the cell, and the object in it, are as `first` made them.
  bool Unchanged(const TValue& first) {
    // For references and objects this compares only the pointer; their content is read and
    // compared below.
    if (memory_ != first_memory_) return false;
    const bool in_place = !IsReference(type_) && !blob_ && !object_;
    return in_place || Same(Read(first.bytes.size()), first);
  }

  TValue Read(size_t size) {
    if (object_) return {type_, {}, object_->Value};
    if (blob_) {
      const TBlob& blob = *LoadUnaligned<TBlob*>(Address());  // It may be a lent one.
      // A lent object must not have gained a reference, or it would outlive its owner's release.
      TAZMIR_CHECK(blob.RefCount() == 1);
      return {type_, blob.GetAsBytes()};
    }
    const uint8_t* start = Start() + PrefixOf(type_);
    return {type_, TBytes(start, start + size)};
  }

  void CheckFrame(size_t size) {
    if (PrefixOf(type_)) TAZMIR_CHECK(LoadUnaligned<uint16_t>(Start()) == size);
    for (size_t i = 0; i < TerminatorOf(type_); ++i) TAZMIR_CHECK(Start()[size + i] == 0);
    // Applies only while the cell still points to its own blob; a lent one keeps its full size
    // whatever length was reported.
    if (blob_ && memory_ == first_memory_) TAZMIR_CHECK(blob_->GetSize() == size);
  }

 private:
  const uint8_t* Start() {
    return IsReference(type_) ? LoadUnaligned<uint8_t*>(Address()) : Address();
  }
  void Hold(ByteView bytes) {
    memory_ = TBytes(1 + bytes.size());
    CopyBytes(bytes, Address());
  }
  // The bit_cast compiles only where pointers have 8 bytes.
  void HoldPointer(void* pointer) { Hold(std::bit_cast<std::array<uint8_t, 8>>(pointer)); }

  const TDataType type_;
  TStringHeap& heap_;
  TBytes memory_;
  TBytes first_memory_;
  Ref<TBlob> blob_;
  Ref<TVariantObject> object_;
};

// What a destination holds beforehand: its whole room, full of `filler`.
TValue OldValue(TDataType type, const TOptions& options, uint8_t filler) {
  if (type == dtVariant) return {type, {}, Variant(TVariantArray{filler})};
  TBytes bytes = ToBytes(options.kept);
  if (IsBlobDataType(type)) return {type, bytes.empty() ? TBytes(6, filler) : bytes};
  // Room may be -1, which counts as none here. A GUID has a fixed text size instead.
  const size_t units = type == dtGuid ? kGuidTextSize : std::max(options.room, 0);
  const size_t size = WidthOf(type) ? WidthOf(type) : units * UnitOf(type) + TerminatorOf(type);
  // The kept bytes stay in front and the filler takes the rest. If more is kept than there is
  // room, the value grows to hold it.
  bytes.resize(std::max(size, bytes.size()), filler);
  return {type, bytes};
}

TResult ConvertOver(uint8_t filler, TConvertProcedure converter, const TValue& value, TDataType to,
                    const TOptions& options, TStringHeap& heap) {
  const TValue old_value = OldValue(to, options, filler);
  // Terminator space is added only when the test sets the source length itself, which may be -1.
  TCell source(value, heap, options.source_length ? TerminatorOf(value.type) : 0);
  TCell dest(old_value, heap, IsReference(to) ? 1 : 0);
  // Lengths and offsets are passed in characters for wide text: six bytes of UTF-16 give 3.
  const auto length = static_cast<int32_t>(value.bytes.size() / UnitOf(value.type));
  TConvertInfo info{.StringHeap = &heap,
                    .Source = source.Address(),
                    .SourceOffset = options.source_offset,
                    .SourceLength = options.source_length.value_or(length),
                    .SourceScale = options.source_scale,
                    .Dest = dest.Address(),
                    .DestOffset = static_cast<int32_t>(options.kept.size() / UnitOf(to)),
                    .DestLength = options.room,
                    .DestScale = options.scale,
                    .IgnoreConvertErrors = options.ignore,
                    .Format = options.format,
                    .FormatSettings = options.settings};

  // Braces evaluate from left to right, so the converter has run before the two lengths are read
  // from info.
  TResult result{converter(info), std::nullopt, info.SourceLength, info.DestLength};
  TAZMIR_CHECK(info.Source == source.Address() && source.Unchanged(value));
  if (result.status != TConvertStatus::csSuccess && !options.ignore) {
    // A strict failure must leave the destination as it was, both the cell and what it points to.
    TAZMIR_CHECK(dest.Unchanged(old_value));
  } else if (WidthOf(to) || to == dtVariant) {
    // Fixed-width values and variants have no length to report, so the room must come back
    // unchanged.
    TAZMIR_CHECK(info.DestLength == options.room);
    result.written = dest.Read(WidthOf(to));
  } else {
    // The reported length is in units of what was written, which for blobs can depend on the
    // source type.
    const size_t size = info.DestLength * UnitWritten(value.type, to);
    dest.CheckFrame(size);
    result.written = dest.Read(size);
  }
  return result;
}

}  // namespace

const TConverterManager& Manager() {
  static const TConverterManager manager;
  return manager;
}

TConvertProcedure ConverterOf(TDataType from, TDataType to) {
  if (const auto* pair = Manager().GetOnDemandConverter(from, to)) return pair->GetDataConverter;
  // A pair covers both directions: Get converts from its first type to its second, Put the other
  // way. So the reversed pair is tried when no direct one exists.
  if (const auto* pair = Manager().GetOnDemandConverter(to, from)) return pair->PutDataConverter;
  return nullptr;
}

size_t WidthOf(TDataType type) {
  // Depends on the enumeration keeping the fixed-width types together from dtInt8 to dtBoolean; 0
  // means the width varies.
  if (type < dtInt8 || type > dtBoolean) return 0;
  if (type == dtInt8 || type == dtUInt8) return 1;
  if (type == dtDate || type == dtTime) return 4;
  return GetBufferSize(type, 0);
}

TResult Convert(TConvertProcedure converter, const TValue& source, TDataType to,
                const TOptions& options) {
  static TStringHeap heap;
  const TResult first = ConvertOver(0xAA, converter, source, to, options, heap);
  // 0x55 has every bit of 0xAA reversed, so a byte the converter reports but does not write
  // differs between the runs.
  const TResult second = ConvertOver(0x55, converter, source, to, options, heap);
  // The cells of both runs are gone by now, so a large block still in the heap was leaked by the
  // converter.
  TAZMIR_CHECK(!heap.HasLargeStrings());
  TAZMIR_CHECK(first.status == second.status && first.dest_length == second.dest_length);
  TAZMIR_CHECK(!first.written || Same(*first.written, *second.written));
  return first;
}

}  // namespace tazmir::test
