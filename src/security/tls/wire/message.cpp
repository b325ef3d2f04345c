/*
 * Bounds-checked big-endian reading and writing of handshake messages. The reader shrinks one view
 * from the front, and its integers and length-prefixed fields all pass through ReadBytes, which
 * checks the bound. The writer reserves zeros and fills them through WriteIntAt, so a length can
 * be set once its content is there.
 */
#include "security/tls/wire/message.h"

#include "runtime/utility.h"
#include "security/tls/wire/alert.h"

namespace tazmir {

void TMessageReader::ExpectEnd() const {
  if (!AtEnd()) RaiseDecodeError();
}

ByteView TMessageReader::ReadBytes(size_t count) {
  if (count > rest_.size()) RaiseDecodeError();
  const ByteView bytes = rest_.first(count);
  rest_ = rest_.subspan(count);
  return bytes;
}

uint64_t TMessageReader::ReadInt(size_t size) { return LoadBigEndianNumber(ReadBytes(size)); }

THandshakeMessage::THandshakeMessage(TVxHandshakeType type) : type_(type) {
  constexpr size_t kUsualSize = 512;
  buffer_.reserve(kUsualSize);
  WriteInt8(HandshakeTypeCodes.at(ToUnderlying(type)));
  Reserve(3);
}

ByteSpan THandshakeMessage::Complete() {
  WriteIntAt(3, Body().size(), 1);
  return buffer_;
}

size_t THandshakeMessage::Reserve(size_t count) {
  const size_t position = Size();
  buffer_.resize(position + count);
  return position;
}

void THandshakeMessage::WriteIntAt(size_t size, uint64_t value, size_t position) {
  // Shifting a 64-bit value by 64 is undefined, so eight-byte fields are accepted before the
  // shift. For 256 in one byte, 256 >> 8 leaves 1, and the value is refused.
  const bool fits = size >= sizeof value || value >> 8 * size == 0;
  // Testing the position first keeps the subtraction from wrapping.
  if (!fits || position > Size() || size > Size() - position) {
    throw EVxError(TVxErrorCode::seInvalidInputArgs);
  }
  for (size_t i = size; i-- > 0; value >>= 8) buffer_[position + i] = static_cast<uint8_t>(value);
}

void THandshakeMessage::WriteSized(size_t length_size, ByteView bytes) {
  WriteVector(length_size, [&] { WriteBuf(bytes); });
}

}  // namespace tazmir
