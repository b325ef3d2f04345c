#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace tazmir {

// The one owner of a POSIX descriptor, which it closes.
class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  // A negative value, as a failed call returns it, owns nothing.
  explicit TFileDescriptor(int descriptor) : descriptor_(descriptor) {}
  TFileDescriptor(TFileDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~TFileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  [[nodiscard]] int get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// Repeats a system call for as long as a signal interrupts it.
template <class Call>
auto RetryOnInterrupt(Call call) {
  while (true) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

// The system's text for an errno value.
[[nodiscard]] inline std::string SysErrorMessage(int error) {
  return std::generic_category().message(error);
}

}  // namespace tazmir
