// Byte strings, and values read from or written to bytes at any alignment.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tazmir {

using TBytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

// The memory of a text as bytes, and back. Nothing is copied or converted.
[[nodiscard]] inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
[[nodiscard]] inline ByteView AsBytes(std::u16string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t)};
}
[[nodiscard]] inline std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

[[nodiscard]] inline TBytes ToBytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }
[[nodiscard]] inline TBytes ToBytes(std::string_view text) { return ToBytes(AsBytes(text)); }

// `tail` must not lie inside `bytes`.
template <class Allocator>
void Append(std::vector<uint8_t, Allocator>& bytes, ByteView tail) {
  bytes.insert(bytes.end(), tail.begin(), tail.end());
}

// memmove that also takes an empty source, whose pointer may be null.
inline void CopyBytes(ByteView source, void* dest) {
  if (!source.empty()) std::memmove(dest, source.data(), source.size());
}

template <class T>
[[nodiscard]] T LoadUnaligned(const void* source) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

template <class T>
void StoreUnaligned(void* dest, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(dest, &value, sizeof value);
}

template <std::integral T>
[[nodiscard]] constexpr T ByteSwap(T value) {
  if constexpr (sizeof(T) == 1) return value;
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
}

// Record buffers and the engine boundary hold values as their little-endian memory images.
static_assert(std::endian::native == std::endian::little);

template <std::integral T>
[[nodiscard]] T LoadLittleEndian(const void* source) {
  return LoadUnaligned<T>(source);
}
template <std::integral T>
[[nodiscard]] T LoadBigEndian(const void* source) {
  return ByteSwap(LoadUnaligned<T>(source));
}

// The number that big-endian bytes of any count up to eight hold; 0 for none.
[[nodiscard]] constexpr uint64_t LoadBigEndianNumber(ByteView bytes) {
  uint64_t value = 0;
  for (const uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

template <std::integral T>
void StoreLittleEndian(void* dest, T value) {
  StoreUnaligned(dest, value);
}
template <std::integral T>
void StoreBigEndian(void* dest, T value) {
  StoreUnaligned(dest, ByteSwap(value));
}

// The stored form of an 80-bit float: a long double without its padding.
inline constexpr size_t kExtendedSize = 10;

[[nodiscard]] inline long double LoadExtended(const void* source) {
  long double value = 0;
  std::memcpy(&value, source, kExtendedSize);
  return value;
}
inline void StoreExtended(void* dest, long double value) {
  std::memcpy(dest, &value, kExtendedSize);
}

}  // namespace tazmir
