// Lets a host program show that the data layer is waiting, as for a pooled connection.
#pragma once

#include <atomic>
#include <string>

namespace tazmir {

// Unset until a host sets them. They are called on whichever thread waits.
inline constinit std::atomic<void (*)()> StartWaitProc = nullptr;
inline constinit std::atomic<void (*)()> StopWaitProc = nullptr;
inline constinit std::atomic<std::string (*)()> GetWaitTextProc = nullptr;

inline void StartWait() {
  if (const auto hook = StartWaitProc.load()) hook();
}

inline void StopWait() {
  if (const auto hook = StopWaitProc.load()) hook();
}

[[nodiscard]] inline std::string GetWaitText() {
  const auto hook = GetWaitTextProc.load();
  return hook ? hook() : std::string();
}

}  // namespace tazmir
