/*
 * Supplies characters by offset, from a text held whole or from a stream decoded to UTF-8 block by
 * block. A request beyond the window makes ReadUpTo fetch blocks until the offset is covered or
 * nothing is left. Bytes that may end inside a character wait in undecoded_ for the next block.
 * Forget moves window_start_ forward, and Index turns offsets into places in the window.
 */
#include "foundation/sql/parser_source.h"

#include <algorithm>

#include "foundation/text/encoding.h"
#include "runtime/stream.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

// How many of the bytes can be decoded without knowing those that follow.
size_t DecodablePrefix(ByteView bytes, const Encoding& encoding) {
  // The window joins the halves of a UTF-8 character by itself.
  if (&encoding == &Encoding::UTF8()) return bytes.size();

  const bool little_endian = &encoding == &Encoding::Unicode();
  if (little_endian || &encoding == &Encoding::BigEndianUnicode()) {
    // Of 7 bytes, 6 make whole units; only 4 are taken if the third unit is a high surrogate still
    // waiting for its pair.
    const size_t size = bytes.size() & ~size_t{1};
    if (size == 0) return 0;
    const auto last = LoadLittleEndian<uint16_t>(&bytes[size - 2]);
    return IsHighSurrogate(little_endian ? last : ByteSwap(last)) ? size - 2 : size;
  }

  if (encoding.GetBytes(u' ').size() == sizeof(char32_t)) {
    return bytes.size() - bytes.size() % sizeof(char32_t);
  }

  // No other code page uses a blank as part of a longer character.
  return AsText(bytes).find_last_of(" \t\r\n") + 1;
}

}  // namespace

TParserSource::TParserSource(TStream& stream, int64_t size, const Encoding* encoding)
    : stream_(&stream),
      encoding_(encoding ? encoding : &Encoding::UTF8()),
      unread_(size < 0 ? UINT64_MAX : size) {}

std::string_view TParserSource::Slice(size_t offset, size_t count) {
  if (count == 0 || !Has(offset)) return {};
  // Reading comes before the view is cut, since growing the window could invalidate it.
  ReadUpTo(offset + count - 1);
  return std::string_view(window_).substr(Index(offset), count);
}

void TParserSource::Forget(size_t offset) {
  // Waits until at least a block can go, so the window is not shifted at each scan.
  if (!stream_ || offset < window_start_ + kBlockSize) return;
  window_.erase(0, offset - window_start_);
  window_start_ = offset;
}

size_t TParserSource::Index(size_t offset) const {
  if (offset < window_start_) throw Exception("Parser cannot get the stored char");
  return offset - window_start_;
}

bool TParserSource::ReadUpTo(size_t offset) {
  while (offset >= End() && unread_ > 0) ReadNextBlock();
  return offset < End();
}

void TParserSource::ReadNextBlock() {
  TBytes block(std::min<uint64_t>(unread_, kBlockSize));
  block.resize(stream_->Read(block));
  // An empty read ends the source even if `size` promised more.
  unread_ = block.empty() ? 0 : unread_ - block.size();
  Append(undecoded_, block);

  // Once nothing more can follow, even an incomplete character is decoded.
  const size_t whole = unread_ == 0 ? undecoded_.size() : DecodablePrefix(undecoded_, *encoding_);
  window_ += encoding_->GetString(ByteView(undecoded_).first(whole));
  undecoded_.erase(undecoded_.begin(), undecoded_.begin() + whole);
}

}  // namespace tazmir
