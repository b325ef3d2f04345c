#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace tazmir {

// A block of memory. What it holds at first is unspecified.
struct TVxMemoryPiece {
  std::unique_ptr<uint8_t[]> Memory;
  size_t Size = 0;
};

// Keeps returned blocks of four sizes for the next user. Thread-safe.
class TVxMemoryPool {
 public:
  static constexpr std::array<size_t, 4> kSizeClasses = {4096, 16384, 32768, 65536};
  static constexpr size_t kMaxCachedPerClass = 64;

  // The pool of all pipes of the process.
  [[nodiscard]] static TVxMemoryPool& Shared();

  // The class of exactly that size.
  [[nodiscard]] static std::optional<size_t> SizeClassIndex(size_t size);

  // The smallest class size that holds `size`, or `size` itself when none does.
  [[nodiscard]] static size_t RoundUpSize(size_t size);

  // A block of RoundUpSize(size) bytes.
  [[nodiscard]] TVxMemoryPiece Rent(size_t size);

  // Frees the block when it is of no class, or its class is full.
  void Return(TVxMemoryPiece piece) noexcept;

 private:
  struct TCache {
    std::array<std::unique_ptr<uint8_t[]>, kMaxCachedPerClass> blocks;
    size_t count = 0;
  };

  std::mutex mutex_;
  std::array<TCache, kSizeClasses.size()> caches_;
};

}  // namespace tazmir
