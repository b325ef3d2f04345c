#include "security/base/buffers/memory_pool.h"

#include <algorithm>
#include <utility>

#include "runtime/utility.h"

namespace tazmir {

TVxMemoryPool& TVxMemoryPool::Shared() {
  static Immortal<TVxMemoryPool> pool;
  return *pool;
}

std::optional<size_t> TVxMemoryPool::SizeClassIndex(size_t size) {
  const auto found = std::ranges::find(kSizeClasses, size);
  if (found == kSizeClasses.end()) return std::nullopt;
  return found - kSizeClasses.begin();
}

size_t TVxMemoryPool::RoundUpSize(size_t size) {
  const auto found = std::ranges::lower_bound(kSizeClasses, size);
  return found == kSizeClasses.end() ? size : *found;
}

TVxMemoryPiece TVxMemoryPool::Rent(size_t size) {
  size = RoundUpSize(size);
  if (const auto index = SizeClassIndex(size)) {
    const std::lock_guard lock(mutex_);
    TCache& cache = caches_[*index];
    if (cache.count > 0) return {std::move(cache.blocks[--cache.count]), size};
  }
  return {std::make_unique_for_overwrite<uint8_t[]>(size), size};
}

void TVxMemoryPool::Return(TVxMemoryPiece piece) noexcept {
  const auto index = SizeClassIndex(piece.Size);
  if (!piece.Memory || !index) return;
  const std::lock_guard lock(mutex_);
  TCache& cache = caches_[*index];
  if (cache.count < kMaxCachedPerClass) cache.blocks[cache.count++] = std::move(piece.Memory);
}

}  // namespace tazmir
