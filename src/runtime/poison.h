// Lets AddressSanitizer see into a pool: memory that the pool holds but has not handed out is
// marked, and touching it is reported. In other builds these do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TAZMIR_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAZMIR_ADDRESS_SANITIZER
#endif
#endif

#ifdef TAZMIR_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace tazmir {

#ifdef TAZMIR_ADDRESS_SANITIZER
inline void Poison(const void* start, size_t size) { __asan_poison_memory_region(start, size); }
inline void Unpoison(const void* start, size_t size) { __asan_unpoison_memory_region(start, size); }
#else
inline void Poison(const void*, size_t) {}
inline void Unpoison(const void*, size_t) {}
#endif

}  // namespace tazmir
