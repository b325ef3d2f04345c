#include "standin/engine/handle_table.h"

#include <thread>
#include <utility>

#include "runtime/exception.h"

namespace tazmir::standin {
namespace {

constexpr size_t kMostUnitsKept = 4096;

}  // namespace

constinit THandleTable handles;

void THandleTable::TSpinLock::lock() {
  while (held_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

TCell& THandleTable::Add(TEngineInterface kind, std::shared_ptr<void> object) {
  const std::lock_guard lock(free_list_lock_);
  if (!free_list_) Grow();
  TCell& cell = *std::exchange(free_list_, free_list_->next_free);
  cell.header.slots = nullptr;
  cell.kind = kind;
  cell.object = std::move(object);
  cell.references.store(1, std::memory_order_relaxed);
  const uintptr_t name = uintptr_t{++cell.generation} << 32 | (cell.index * 2 + 1);
  cell.name.store(name, std::memory_order_release);
  return cell;
}

void THandleTable::Remove(TCell& cell) {
  cell.name.store(0, std::memory_order_relaxed);
  cell.object.reset();
  cell.error.reset();
  if (cell.payload.size() > kMostUnitsKept) cell.payload = std::vector<char16_t>();

  const std::lock_guard lock(free_list_lock_);
  cell.next_free = std::exchange(free_list_, &cell);
}

void THandleTable::SetError(TCell& cell, std::optional<std::string> text) {
  const std::lock_guard lock(error_mutex_);
  cell.error = std::move(text);
}

std::optional<std::string> THandleTable::GetError(const TCell& cell) {
  const std::lock_guard lock(error_mutex_);
  return cell.error;
}

int32_t THandleTable::Count(std::optional<TEngineInterface> kind) {
  const std::lock_guard lock(free_list_lock_);
  int32_t count = 0;
  for (uint32_t index = 0; index < size_; ++index) {
    const TCell& cell = At(index);
    if (cell.name != 0 && (!kind || cell.kind == kind)) ++count;
  }
  return count;
}

TCell* THandleTable::FindByAddress(uintptr_t address) const {
  const uint32_t size = size_.load(std::memory_order_acquire);
  for (uint32_t first = 0; first < size; first += kChunkSize) {
    const uintptr_t offset = address - reinterpret_cast<uintptr_t>(&At(first));
    if (offset >= sizeof(TChunk) || offset % sizeof(TCell) != 0) continue;
    auto* cell = reinterpret_cast<TCell*>(address);
    return cell->name.load(std::memory_order_acquire) != 0 && cell->header.slots ? cell : nullptr;
  }
  return nullptr;
}

void THandleTable::Grow() {
  const uint32_t first = size_;
  if (first / kChunkSize == chunks_.size()) throw Exception("Too many handles");
  chunks_[first / kChunkSize] = std::make_unique<TChunk>().release();
  for (uint32_t index = first + kChunkSize; index-- > first;) {
    TCell& cell = At(index);
    cell.index = index;
    cell.next_free = std::exchange(free_list_, &cell);
  }
  size_.store(first + kChunkSize, std::memory_order_release);
}

}  // namespace tazmir::standin
