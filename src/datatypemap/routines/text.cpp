/*
 * Converts a text between UTF-8 and UTF-16, and shortens one without splitting a character.
 */
#include "datatypemap/routines/text.h"

#include "runtime/utf.h"

namespace tazmir::TDataConverters {

std::string_view TText::AsUtf8(std::string& storage) const {
  if (!IsWide()) return AsText(bytes_);
  return storage = ToUtf8(AsUtf16(), TBadText::kMarkUnit);
}

std::u16string TText::AsUtf16() const {
  if (!IsWide()) return ToUtf16(AsText(bytes_), TBadText::kMarkUnit);
  // The copy gives aligned units whatever the address of the view. The division drops an odd last
  // byte: 5 bytes give 2 units.
  std::u16string text(bytes_.size() / sizeof(char16_t), u'\0');
  CopyBytes(bytes_.first(text.size() * sizeof(char16_t)), text.data());
  return text;
}

ByteView CutAtCharacter(ByteView bytes, TContent content, size_t units) {
  if (content == TContent::kUtf8) return AsBytes(CutText(AsText(bytes), units));
  size_t size = units * UnitSize(content);
  if (size >= bytes.size()) return bytes;
  // If 3 units are wanted and the third and fourth form a surrogate pair, the size falls from 6
  // bytes to 4. The return above ensures that there is something after the cut to look at.
  if (content == TContent::kUtf16 && units > 0 &&
      IsHighSurrogate(LoadUnaligned<char16_t>(&bytes[size - sizeof(char16_t)])) &&
      IsLowSurrogate(LoadUnaligned<char16_t>(&bytes[size]))) {
    size -= sizeof(char16_t);
  }
  return bytes.first(size);
}

}  // namespace tazmir::TDataConverters
