#include "security/base/buffers/memory_ref.h"

#include "foundation/errors.h"

namespace tazmir {
namespace {

template <class Span>
Span CheckedSlice(Span span, size_t start, size_t length) {
  if (start > span.size() || length > span.size() - start) throw ArgumentException("Offset");
  return span.subspan(start, length);
}

}  // namespace

std::optional<size_t> TVxMemoryRefHelper::IndexOf(ByteView span, uint8_t value) {
  const size_t index = AsText(span).find(static_cast<char>(value));
  if (index == std::string_view::npos) return std::nullopt;
  return index;
}

std::optional<size_t> TVxMemoryRefHelper::IndexOfRange(ByteView span, size_t start, size_t count,
                                                       uint8_t value) {
  return IndexOf(CheckedSlice(span, start, count), value);
}

TVxMemoryRef TVxMemoryRefHelper::Slice(TVxMemoryRef span, size_t start, size_t length) {
  return CheckedSlice(span, start, length);
}

TVxMemoryRef TVxMemoryRefHelper::SliceFrom(TVxMemoryRef span, size_t start) {
  return CheckedSlice(span, start, span.size() - start);
}

void TVxMemoryRefHelper::CopySpan(ByteView source, TVxMemoryRef dest) {
  if (!source.data() || !dest.data()) throw ArgumentException("Memory");
  if (dest.size() < source.size()) throw ArgumentException("Destination too short");
  CopyBytes(source, dest.data());
}

}  // namespace tazmir
