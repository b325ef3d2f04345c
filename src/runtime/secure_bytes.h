#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tazmir {

// Zeroes memory in a way that the optimiser cannot drop as a dead store.
inline void SecureZero(void* memory, size_t size) noexcept {
  if (size == 0) return;
  std::memset(memory, 0, size);
  asm volatile("" : : "r"(memory) : "memory");
}

// Wipes every block before giving it back, also those that a growing container leaves behind.
template <class T>
struct TWipingAllocator {
  using value_type = T;

  TWipingAllocator() = default;
  template <class U>
  TWipingAllocator(const TWipingAllocator<U>&) noexcept {}

  [[nodiscard]] T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, size_t count) noexcept {
    SecureZero(block, count * sizeof(T));
    std::allocator<T>().deallocate(block, count);
  }

  bool operator==(const TWipingAllocator&) const = default;
};

// The home of keys and other secrets.
using TSecureBytes = std::vector<uint8_t, TWipingAllocator<uint8_t>>;

}  // namespace tazmir
