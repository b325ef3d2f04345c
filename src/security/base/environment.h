// Readings of the user's environment and of the wall clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tazmir {

// HOME; empty when it is not set.
[[nodiscard]] std::string GetHomeDir();

// The error number of this thread's last failed system call.
[[nodiscard]] int GetLastOSError();

// Local time minus UTC, as a fraction of a day.
[[nodiscard]] double GetUTCOffsetDays();

// Seconds since 1970-01-01 00:00, in UTC and as the local clock shows them.
[[nodiscard]] int64_t GetUnixTime();
[[nodiscard]] uint32_t GetLocalUnixTime();

// The first of VxVault00000.tmp, VxVault00001.tmp and so on that `folder` does not hold. An empty
// folder means the system's temporary one. No file is made and the name is easy to guess, so create
// it exclusively.
[[nodiscard]] std::string CreateTempFileName(std::string_view folder);

}  // namespace tazmir
