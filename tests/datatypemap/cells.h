// Runs converters on cells of exactly the size they need, at odd addresses. The fuzzer uses it too.
#pragma once

#include <optional>
#include <string>

#include "datatypemap/converter_manager.h"
#include "runtime/variant.h"

namespace tazmir::test {

// A value apart from its cell: a variant, or else the bytes without prefix or terminator.
struct TValue {
  TDataType type{};
  TBytes bytes;
  Variant variant;
};

struct TOptions {
  int32_t room = 0;  // Or the precision.
  int32_t scale = 0;
  std::string_view format;
  int32_t source_scale = 0;
  int32_t source_offset = 0;
  std::string_view kept;  // Bytes that the destination holds already, and is to keep.
  std::optional<int32_t> source_length;
  const TFormatSettings* settings = &kDefaultFormatSettings;
  bool ignore = false;
};

struct TResult {
  TConvertStatus status{};
  std::optional<TValue> written;
  int32_t source_length = 0;
  int32_t dest_length = 0;
};

const TConverterManager& Manager();

// The get of the pair, or else the put of the reverse pair. Null when there is neither.
TConvertProcedure ConverterOf(TDataType from, TDataType to);

// The size of a value; 0 when it varies.
size_t WidthOf(TDataType type);

// Converts twice, over different old contents, and fails a TAZMIR_CHECK when the converter breaks
// its contract: it writes although it fails and must not, lets old contents show, misreports the
// length, forgets the terminator, leaks a block or a reference, or changes the source.
TResult Convert(TConvertProcedure converter, const TValue& source, TDataType to,
                const TOptions& options);

}  // namespace tazmir::test
