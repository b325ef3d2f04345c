// Raw memory, after the .NET classes Marshal and Buffer. Nothing here knows the size of a block:
// the caller keeps within it. Offsets count bytes, and a count below 1 copies nothing.
#pragma once

#include <iterator>
#include <string>
#include <type_traits>

#include "foundation/memory/pointers.h"
#include "runtime/bytes.h"

namespace tazmir {

namespace Marshal {

// Blocks for owners that cannot be a container, such as a record. Failure raises std::bad_alloc and
// leaves a block as it was. A size of 0 gives null, and null may be resized and freed.
[[nodiscard]] void* AllocHGlobal(size_t size);
[[nodiscard]] void* ReAllocHGlobal(void* block, size_t size);
void FreeHGlobal(void* block) noexcept;

// A value at any alignment: Read<int32_t>(record, 6).
template <class T>
[[nodiscard]] T Read(const void* address, ptrdiff_t offset = 0) {
  return LoadUnaligned<T>(PtrOffset(address, offset));
}
template <class T>
void Write(void* address, ptrdiff_t offset, std::type_identity_t<T> value) {
  StoreUnaligned(PtrOffset(address, offset), value);
}

// The text up to a NUL, or of exactly `length` units, at any alignment. Null is the empty text.
[[nodiscard]] std::string PtrToStringAnsi(const void* address);
[[nodiscard]] std::string PtrToStringAnsi(const void* address, size_t length);
[[nodiscard]] std::u16string PtrToStringUni(const void* address);
[[nodiscard]] std::u16string PtrToStringUni(const void* address, size_t length);

void CopyFromPtr(const void* source, ptrdiff_t offset, void* dest, ptrdiff_t count);
void CopyToPtr(const void* source, void* dest, ptrdiff_t offset, ptrdiff_t count);

}  // namespace Marshal

namespace Buffer {

// Where a block begins that is given as a pointer or as a contiguous range of any elements.
template <class Block>
[[nodiscard]] auto* AddressOf(Block& block) {
  if constexpr (std::is_pointer_v<Block>) {
    return block;
  } else {
    return std::data(block);
  }
}

// The two ranges may overlap.
template <class Source, class Dest>
void BlockCopy(const Source& source, ptrdiff_t source_offset, Dest&& dest, ptrdiff_t dest_offset,
               ptrdiff_t count) {
  Marshal::CopyFromPtr(AddressOf(source), source_offset, PtrOffset(AddressOf(dest), dest_offset),
                       count);
}

}  // namespace Buffer

}  // namespace tazmir
