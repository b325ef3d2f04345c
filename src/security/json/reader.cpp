#include "security/json/reader.h"

#include <algorithm>

#include "foundation/errors.h"
#include "runtime/utf.h"

namespace tazmir {

std::u16string TCustomJSONReader::ReadWideString(TJSONStringRole role) {
  return ToUtf16(ReadAnsiString(role));
}

void TJSONStreamReader::SetStream(TStream& stream, std::optional<size_t> count) {
  EndRead();
  stream_ = &stream;
  count_ = count;
}

void TJSONStreamReader::SetBytes(ByteView bytes) {
  own_stream_ = TMemoryStream(ToBytes(bytes));
  SetStream(own_stream_);
}

int64_t TJSONStreamReader::Restart() {
  if (!stream_) throw ArgumentException();
  EndRead();
  current_tag_ = TCRJSONTag::jtNone;
  tag_position_ = stream_->Position();
  return tag_position_;
}

void TJSONStreamReader::Load(size_t count, TBytes& buffer) {
  constexpr size_t kChunkSize = 16 * 1024;
  while (count > 0) {
    const size_t filled = buffer.size();
    buffer.resize(filled + std::min(count, kChunkSize));
    const size_t got = stream_->Read(ByteSpan(buffer).subspan(filled));
    buffer.resize(filled + got);
    if (got == 0) return;
    count -= got;
  }
}

ByteView TJSONStreamReader::LoadAll(TBytes& buffer) {
  if (stream_ == &own_stream_) return ByteView(own_stream_.Bytes()).subspan(own_stream_.Position());
  Load(count_.value_or(SIZE_MAX), buffer);
  return buffer;
}

}  // namespace tazmir
