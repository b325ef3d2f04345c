/*
 * Serves a request either from a size-class free list backed by pages or from an allocation of its
 * own, and finds the way back from a buffer through the Header in front of it. AllocStr() picks
 * the place, and DisposeBuf() returns the buffer there once its last user is gone. AllocStr(),
 * AddRefStr(), DisposeBuf() and Clear() take the lock; the private methods below them expect it
 * held, as a std::mutex cannot be locked twice by one thread.
 */
#include "values/string_heap.h"

#include <new>

#include "foundation/text/char_buffer.h"
#include "runtime/bytes.h"
#include "runtime/exception.h"
#include "runtime/poison.h"

namespace tazmir {

// Lies in front of every buffer.
struct TStringHeap::Header {
  uint32_t users;
  uint32_t is_large : 1;
  uint32_t place : 31;  // The index in large_buffers_, or the size class.

  [[nodiscard]] uint8_t* Buffer() { return reinterpret_cast<uint8_t*>(this + 1); }
  [[nodiscard]] static Header* Of(void* buffer) { return static_cast<Header*>(buffer) - 1; }
};

namespace {

// Counts the terminator in, so even an empty text gets a buffer and not null: u"ab" takes 6 bytes.
template <class Char>
Char* NewText(TStringHeap& heap, std::basic_string_view<Char> text) {
  auto* copy = reinterpret_cast<Char*>(heap.AllocStr((text.size() + 1) * sizeof(Char)));
  CopyBytes(AsBytes(text), copy);
  copy[text.size()] = 0;
  return copy;
}

}  // namespace

uint8_t* TStringHeap::AllocStr(size_t size) {
  if (size == 0) return nullptr;
  const auto lock = Lock();
  // Rounding up to granules gives the class: 13 bytes are (13 + 7) / 8 = 2, and 2000 are 250, the
  // last list. Class 0 is never asked for.
  Header* header =
      size <= kMaxPooledSize ? AllocPooled((size + kGranule - 1) / kGranule) : AllocLarge(size);
  empty_ = false;
  header->users = 1;
  // Opens the requested size, not the rounded one: of the 16 pooled bytes for a request of 13, the
  // last 3 stay poisoned.
  Unpoison(header->Buffer(), size);
  return header->Buffer();
}

void TStringHeap::AddRefStr(void* buffer) {
  if (!buffer) return;
  const auto lock = Lock();
  Header* header = Header::Of(buffer);
  TAZMIR_CHECK(header->users > 0, "AddRefStr failed");
  ++header->users;
}

void TStringHeap::DisposeBuf(void* buffer) {
  if (!buffer) return;
  const auto lock = Lock();
  Header* header = Header::Of(buffer);
  TAZMIR_CHECK(header->users > 0, "DisposeBuf failed");
  if (--header->users > 0) return;
  if (header->is_large) {
    FreeLarge(header);
  } else {
    FreePooled(header);
  }
}

char* TStringHeap::NewStr(std::string_view text) { return NewText(*this, text); }

char16_t* TStringHeap::NewWideStr(std::u16string_view text) { return NewText(*this, text); }

std::string_view TStringHeap::NewTrimStr(std::string_view text) {
  text = WithoutPadding(text);
  return {NewStr(text), text.size()};
}

std::u16string_view TStringHeap::NewTrimWideStr(std::u16string_view text) {
  text = WithoutPadding(text);
  return {NewWideStr(text), text.size()};
}

void TStringHeap::Clear() {
  const auto lock = Lock();
  if (empty_) return;
  // The lists link buffers inside the pages, so they must not outlive them.
  free_lists_.fill(nullptr);
  pages_.clear();
  free_space_ = 0;
  large_buffers_.clear();
  empty_ = true;
}

std::unique_lock<std::mutex> TStringHeap::Lock() {
  return thread_safety_ ? std::unique_lock(mutex_) : std::unique_lock<std::mutex>();
}

TStringHeap::Header* TStringHeap::AllocPooled(size_t size_class) {
  if (Header* header = free_lists_[size_class]) {
    Unpoison(header->Buffer(), sizeof(Header*));
    free_lists_[size_class] = LoadUnaligned<Header*>(header->Buffer());
    Poison(header->Buffer(), sizeof(Header*));
    return header;
  }
  if (free_space_ < sizeof(Header) + size_class * kGranule) StartPage();
  return CutFromPage(size_class);
}

TStringHeap::Header* TStringHeap::CutFromPage(size_t size_class) {
  static_assert(sizeof(Header) == kGranule);
  uint8_t* start = &pages_.back()[kPageSize - free_space_];
  free_space_ -= sizeof(Header) + size_class * kGranule;
  Unpoison(start, sizeof(Header));
  return new (start) Header{0, false, static_cast<uint32_t>(size_class)};
}

void TStringHeap::StartPage() {
  // What is left of the old page can still serve a smaller request.
  if (free_space_ > sizeof(Header)) {
    // The request did not fit, so this rest is of a smaller class and has a list. It must be cut
    // before the new page is added, because CutFromPage() works on the last one.
    FreePooled(CutFromPage((free_space_ - sizeof(Header)) / kGranule));
  }
  pages_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kPageSize));
  Poison(pages_.back().get(), kPageSize);
  free_space_ = kPageSize;
}

void TStringHeap::FreePooled(Header* header) {
  Unpoison(header->Buffer(), sizeof(Header*));
  // The link fits in every buffer, as the smallest class has one granule of 8 bytes.
  StoreUnaligned(header->Buffer(), free_lists_[header->place]);
  Poison(header->Buffer(), header->place * kGranule);
  free_lists_[header->place] = header;
}

TStringHeap::Header* TStringHeap::AllocLarge(size_t size) {
  // Keeps the sum below from wrapping.
  if (size > PTRDIFF_MAX - sizeof(Header)) throw std::bad_alloc();
  const auto index = static_cast<uint32_t>(large_buffers_.size());
  large_buffers_.push_back(std::make_unique_for_overwrite<uint8_t[]>(sizeof(Header) + size));
  return new (large_buffers_.back().get()) Header{0, true, index};
}

void TStringHeap::FreeLarge(Header* header) {
  const uint32_t index = header->place;
  // The last buffer fills the gap, so its header must learn the new index first. Only the pointers
  // are swapped; the buffers stay where their users expect them.
  reinterpret_cast<Header*>(large_buffers_.back().get())->place = index;
  large_buffers_[index].swap(large_buffers_.back());
  large_buffers_.pop_back();
}

}  // namespace tazmir
