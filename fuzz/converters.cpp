// Converts a text or a memory image to any type and back, checking the contract both ways.
//
// The input is five bytes (source, destination, room, scale, flags), then the value.
#include <array>

#include "datatypemap/cells.h"

namespace tazmir::test {
namespace {

constexpr std::array kSources = {dtAnsiString, dtAnsiStringRef, dtWideString, dtWideStringRef,
                                 dtBytes,      dtVarBytes,      dtBytesRef,   dtVarBytesRef,
                                 dtBlob,       dtMemo,          dtWideMemo,   dtGuid};
constexpr std::array<std::string_view, 4> kFormats = {"", "dd.mm.yyyy hh:nn:ss.zzz", "mm-dd-yy",
                                                      "dddd mmm h AM/PM"};

void ThereAndBack(ByteView header, ByteView bytes) {
  TValue value{kSources[header[0] % kSources.size()], ToBytes(bytes)};
  if (IsWideStringType(value.type) || value.type == dtWideMemo) {
    value.bytes.resize(bytes.size() / 2 * 2);
  }
  const auto to = static_cast<TDataType>(header[1] % 40);
  const TOptions options{.room = header[2],
                         .scale = static_cast<int8_t>(header[3]),
                         .format = kFormats[header[4] >> 1 & 3],
                         .source_scale = header[3],
                         .source_offset = header[4] >> 5,
                         .ignore = (header[4] & 1) != 0};

  const TConvertProcedure there = ConverterOf(value.type, to);
  if (!there) return;
  const TResult result = Convert(there, value, to, options);
  if (!result.written) return;

  // A checked image may still be a date that names no day, or a decimal beyond 64 bits.
  for (TDataType next : {value.type, dtWideString, dtVariant, dtInt32, dtBCD, dtDateTime}) {
    try {
      if (const auto onward = ConverterOf(to, next))
        Convert(onward, *result.written, next, options);
    } catch (const EConvertError&) {
    }
  }
}

}  // namespace
}  // namespace tazmir::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderSize = 5;
  if (size < kHeaderSize || size > 1000) return 0;
  tazmir::test::ThereAndBack({data, kHeaderSize}, {data + kHeaderSize, size - kHeaderSize});
  return 0;
}
