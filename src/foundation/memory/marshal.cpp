#include "foundation/memory/marshal.h"

#include <cstdlib>
#include <new>

namespace tazmir::Marshal {
namespace {

template <class Char>
std::basic_string<Char> CountedText(const void* address, size_t length) {
  std::basic_string<Char> text(address ? length : 0, Char{});
  CopyBytes({static_cast<const uint8_t*>(address), text.size() * sizeof(Char)}, text.data());
  return text;
}

}  // namespace

void* AllocHGlobal(size_t size) { return ReAllocHGlobal(nullptr, size); }

void* ReAllocHGlobal(void* block, size_t size) {
  if (size == 0) {
    FreeHGlobal(block);
    return nullptr;
  }
  if (void* resized = std::realloc(block, size)) return resized;
  throw std::bad_alloc();
}

void FreeHGlobal(void* block) noexcept { std::free(block); }

std::string PtrToStringAnsi(const void* address) {
  return address ? static_cast<const char*>(address) : "";
}

std::string PtrToStringAnsi(const void* address, size_t length) {
  return CountedText<char>(address, length);
}

std::u16string PtrToStringUni(const void* address) {
  ptrdiff_t size = 0;
  while (address && Read<char16_t>(address, size) != u'\0') size += sizeof(char16_t);
  return PtrToStringUni(address, size / sizeof(char16_t));
}

std::u16string PtrToStringUni(const void* address, size_t length) {
  return CountedText<char16_t>(address, length);
}

void CopyFromPtr(const void* source, ptrdiff_t offset, void* dest, ptrdiff_t count) {
  if (count > 0) std::memmove(dest, PtrOffset(source, offset), count);
}

void CopyToPtr(const void* source, void* dest, ptrdiff_t offset, ptrdiff_t count) {
  if (count > 0) std::memmove(PtrOffset(dest, offset), source, count);
}

}  // namespace tazmir::Marshal
