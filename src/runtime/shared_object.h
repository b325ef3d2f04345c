#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <utility>

namespace tazmir {

// The base of values that records, parameters and variants share.
//
// The count lives in the object, so a record slot can own a reference as a bare pointer. All other
// holders use Ref. An object starts with one reference. Counting is safe across threads.
class TSharedObject {
 public:
  TSharedObject() = default;
  TSharedObject(const TSharedObject&) = delete;
  TSharedObject& operator=(const TSharedObject&) = delete;
  virtual ~TSharedObject() = default;

  void AddRef() const noexcept { ref_count_.fetch_add(1, std::memory_order_relaxed); }

  // Gives up one reference; the last one destroys the object.
  void Release() const noexcept;

  [[nodiscard]] int RefCount() const noexcept { return ref_count_.load(std::memory_order_acquire); }

 private:
  mutable std::atomic<int> ref_count_ = 1;
};

// Owns one reference to a TSharedObject, or nothing.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(const Ref& other) noexcept : Ref(Retain(other.get())) {}
  Ref(Ref&& other) noexcept : object_(other.Detach()) {}
  template <std::derived_from<T> Derived>
  Ref(Ref<Derived> other) noexcept : object_(other.Detach()) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) object_->Release();
  }

  // Takes over a reference that the caller owns.
  [[nodiscard]] static Ref Adopt(T* object) noexcept {
    Ref ref;
    ref.object_ = object;
    return ref;
  }

  // Adds a reference of its own.
  [[nodiscard]] static Ref Retain(T* object) noexcept {
    if (object) object->AddRef();
    return Adopt(object);
  }

  // Hands the reference to the caller.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(object_, nullptr); }

  [[nodiscard]] T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  bool operator==(const Ref&) const = default;

 private:
  T* object_ = nullptr;
};

template <std::derived_from<TSharedObject> T, class... Args>
[[nodiscard]] Ref<T> MakeRef(Args&&... args) {
  return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace tazmir
