#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace tazmir {

// Hands out text and byte buffers for the by-reference fields of one record set.
//
// Buffers up to kMaxPooledSize come from pages and are reused by size class, so a fetch does not
// allocate per value. Each buffer counts its users and is aligned to 8 bytes. The heap owns every
// buffer: all are gone after Clear(). Not thread-safe, unless SetThreadSafety() makes it so.
class TStringHeap {
 public:
  static constexpr size_t kMaxPooledSize = 2000;

  TStringHeap() = default;
  TStringHeap(const TStringHeap&) = delete;
  TStringHeap& operator=(const TStringHeap&) = delete;

  // Returns a buffer with one user, or null for size 0.
  [[nodiscard]] uint8_t* AllocStr(size_t size);

  // Add and give up one use of a buffer; the last user frees it. Null is ignored.
  void AddRefStr(void* buffer);
  void DisposeBuf(void* buffer);

  // A terminated copy in a buffer with one user.
  [[nodiscard]] char* NewStr(std::string_view text);
  [[nodiscard]] char16_t* NewWideStr(std::u16string_view text);

  // The same without trailing blanks and NULs. The result views the start of the new buffer.
  [[nodiscard]] std::string_view NewTrimStr(std::string_view text);
  [[nodiscard]] std::u16string_view NewTrimWideStr(std::u16string_view text);

  void Clear();

  // Whether nothing was allocated since the last Clear(), so that no pointer into it is live.
  [[nodiscard]] bool Empty() const { return empty_; }
  [[nodiscard]] bool HasLargeStrings() const { return !large_buffers_.empty(); }

  // To be switched only while one thread uses the heap.
  [[nodiscard]] bool ThreadSafety() const { return thread_safety_; }
  void SetThreadSafety(bool value) { thread_safety_ = value; }

 private:
  struct Header;
  using Memory = std::unique_ptr<uint8_t[]>;

  static constexpr size_t kGranule = 8;
  static constexpr size_t kPageSize = 16384;

  [[nodiscard]] std::unique_lock<std::mutex> Lock();
  [[nodiscard]] Header* AllocPooled(size_t size_class);
  [[nodiscard]] Header* CutFromPage(size_t size_class);
  [[nodiscard]] Header* AllocLarge(size_t size);
  void StartPage();
  void FreePooled(Header* header);
  void FreeLarge(Header* header);

  // By size class, which is the size in granules. A free buffer starts with the link to the next.
  std::array<Header*, kMaxPooledSize / kGranule + 1> free_lists_{};
  std::vector<Memory> pages_;
  size_t free_space_ = 0;  // At the end of the last page.
  std::vector<Memory> large_buffers_;
  bool empty_ = true;
  bool thread_safety_ = false;
  std::mutex mutex_;
};

}  // namespace tazmir
