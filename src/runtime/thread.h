#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace tazmir {

// A thread that is joined when it goes out of scope, and that no exception leaves.
//
// The body may join or destroy its own TThread: the thread is then left to finish alone, so what
// the body touches afterwards must be its own or shared with it. One TThread is not thread-safe.
class TThread {
 public:
  TThread() = default;
  explicit TThread(std::function<void()> body);
  TThread(TThread&&) noexcept = default;
  TThread& operator=(TThread&& other) noexcept;
  ~TThread() { Join(); }

  // Waits for the body to end. Meanwhile the main thread serves Synchronize calls.
  void Join() noexcept;

  [[nodiscard]] bool Joinable() const { return thread_.joinable(); }
  [[nodiscard]] bool IsCurrent() const { return thread_.get_id() == std::this_thread::get_id(); }

  // Whether the body has ended, or there never was one.
  [[nodiscard]] bool Finished() const;

  // What ended the body; null while it runs and when it returned.
  [[nodiscard]] std::exception_ptr FatalException() const;

 private:
  struct TOutcome;

  std::shared_ptr<TOutcome> outcome_;
  std::thread thread_;
};

// The main thread is the one that loaded this code.
[[nodiscard]] bool IsMainThread();

// Runs `action` on the main thread and waits for it; what it throws is thrown here. From another
// thread this takes until the main thread calls CheckSynchronize or joins a TThread.
void Synchronize(const std::function<void()>& action);

// Runs the waiting Synchronize calls and tells whether there were any. Main thread only.
bool CheckSynchronize();

}  // namespace tazmir
