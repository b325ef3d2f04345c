#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/abi/interfaces.h"

namespace tazmir::standin {

// The kind of a cell that holds a text or a buffer.
inline constexpr TEngineInterface kPayloadKind = TEngineInterface::IUnknown;

// What a handle names. A flat handle is the cell's index and generation, and is odd. In the object
// modes the handle is the cell's own address.
struct TCell {
  EngineObject header{};            // It has slots only when the address is the handle.
  std::atomic<uintptr_t> name = 0;  // The flat handle, or 0 while the cell is free.
  TEngineInterface kind{};          // The kInterface of the object's class.
  std::shared_ptr<void> object;
  std::atomic<uint32_t> references = 0;

  std::vector<char16_t> payload;  // Its room outlives the handle, so most values allocate nothing.
  int32_t payload_length = 0;

  std::optional<std::string> error;
  uint32_t index = 0;
  uint32_t generation = 0;
  TCell* next_free = nullptr;

  [[nodiscard]] EngineHandle Handle() {
    if (header.slots) return this;
    return reinterpret_cast<EngineHandle>(name.load(std::memory_order_relaxed));
  }
};

// Every handle of the engine. Cells never move and are never given back to the system, so a look-up
// takes no lock. Thread-safe, unless a handle is released while another thread uses it.
class THandleTable {
 public:
  // A cell with one reference.
  [[nodiscard]] TCell& Add(TEngineInterface kind, std::shared_ptr<void> object = nullptr);
  void Remove(TCell& cell);

  // Null for a handle that is unknown or released.
  [[nodiscard]] TCell* Find(EngineHandle handle) const {
    const auto name = reinterpret_cast<uintptr_t>(handle);
    if (name % 2 == 0) return FindByAddress(name);
    const uint32_t index = static_cast<uint32_t>(name) / 2;
    if (index >= size_.load(std::memory_order_acquire)) return nullptr;
    TCell& cell = At(index);
    return cell.name.load(std::memory_order_acquire) == name ? &cell : nullptr;
  }

  void SetError(TCell& cell, std::optional<std::string> text);
  [[nodiscard]] std::optional<std::string> GetError(const TCell& cell);

  // The live handles of one kind, or of all.
  [[nodiscard]] int32_t Count(std::optional<TEngineInterface> kind = {});

 private:
  // Every text takes this twice for a few instructions, which a mutex would outweigh.
  class TSpinLock {
   public:
    void lock();
    void unlock() { held_.clear(std::memory_order_release); }

   private:
    std::atomic_flag held_;
  };

  static constexpr uint32_t kChunkSize = 1024;
  using TChunk = std::array<TCell, kChunkSize>;

  [[nodiscard]] TCell& At(uint32_t index) const {
    return (*chunks_[index / kChunkSize])[index % kChunkSize];
  }
  [[nodiscard]] TCell* FindByAddress(uintptr_t address) const;
  void Grow();

  std::array<TChunk*, 4096> chunks_{};
  std::atomic<uint32_t> size_ = 0;
  TSpinLock free_list_lock_;
  TCell* free_list_ = nullptr;
  std::mutex error_mutex_;
};

extern constinit THandleTable handles;

}  // namespace tazmir::standin
