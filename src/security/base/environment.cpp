#include "security/base/environment.h"

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "runtime/date_time.h"
#include "runtime/format.h"
#include "runtime/platform/system.h"

namespace tazmir {

std::string GetHomeDir() { return GetEnvironmentVariable("HOME"); }

int GetLastOSError() { return errno; }

double GetUTCOffsetDays() { return GetTimeZoneSeconds() * 1000.0 / kMillisecondsPerDay; }

int64_t GetUnixTime() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::seconds>(since_epoch).count();
}

uint32_t GetLocalUnixTime() { return static_cast<uint32_t>(GetUnixTime() + GetTimeZoneSeconds()); }

std::string CreateTempFileName(std::string_view folder) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path parent = folder.empty() ? fs::temp_directory_path(ignored) : fs::path(folder);
  for (int counter = 0;; ++counter) {
    const fs::path name = parent / Format("VxVault%.5d.tmp", counter);
    // A link takes its name even when it leads nowhere.
    if (!fs::exists(fs::symlink_status(name, ignored))) return name.string();
  }
}

}  // namespace tazmir
