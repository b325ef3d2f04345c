// Numbers as their bytes in memory, after the .NET class of the same name.
#pragma once

#include <bit>
#include <concepts>
#include <type_traits>

#include "runtime/bytes.h"
#include "runtime/exception.h"

namespace tazmir::BitConverter {

inline constexpr bool IsLittleEndian = std::endian::native == std::endian::little;

// A long double is stored without its padding.
template <class T>
inline constexpr size_t kStoredSize = std::same_as<T, long double> ? kExtendedSize : sizeof(T);

template <class T>
requires std::is_arithmetic_v<T>
[[nodiscard]] TBytes GetBytes(T value) {
  return ToBytes(ByteView(reinterpret_cast<const uint8_t*>(&value), kStoredSize<T>));
}

// The number at `index`, which must lie wholly inside `bytes`: To<int32_t>(bytes, 4).
template <class T>
requires std::is_arithmetic_v<T>
[[nodiscard]] T To(ByteView bytes, size_t index = 0) {
  TAZMIR_CHECK(index <= bytes.size() && kStoredSize<T> <= bytes.size() - index);
  T value = 0;
  CopyBytes(bytes.subspan(index, kStoredSize<T>), &value);
  return value;
}

}  // namespace tazmir::BitConverter
