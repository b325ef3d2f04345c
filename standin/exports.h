// What the stand-in engine exports beside CreateIFactory. The real engine has none of it.
//
// These are plain C functions, so Python tests reach them through ctypes. Any thread may call them.
#pragma once

#include <cstdint>

#define STANDIN_EXPORT extern "C" [[gnu::visibility("default")]]

// For the stand-in host resolver: the flat function of an entry. Negative when there is none.
STANDIN_EXPORT int32_t standin_find_entry(const char* group, const char* name,
                                          void** function) noexcept;

// The handles of all kinds that have not been released, and how many of them are factories.
STANDIN_EXPORT int32_t standin_live_handles() noexcept;
STANDIN_EXPORT int32_t standin_live_factories() noexcept;

// Empties the call log, and turns it on or off. It starts off.
STANDIN_EXPORT void standin_log_calls(int32_t on) noexcept;

// A logged call with its in-arguments, such as "SetCommandTimeout(60)", "SetDecimalSeparator(.)" or
// "SetConnectionString(Server=a)"; null past the last one. It is valid until the log is emptied.
// Entries that only read or release a text or a buffer are not logged.
STANDIN_EXPORT const char* standin_logged_call(int32_t index) noexcept;

// After `spared` more calls, the next call of the entry does nothing but give `status`, and leave
// `message`, which may be null, for GetLastError. "CreateFactory" also stands for CreateIFactory.
STANDIN_EXPORT void standin_fail_entry(const char* name, int32_t spared, int32_t status,
                                       const char* message) noexcept;

// The next attempt to bind the entry gives `status` and no function.
STANDIN_EXPORT void standin_withhold_entry(const char* name, int32_t status) noexcept;

// Drops the failures that are still to come, and turns the log off.
STANDIN_EXPORT void standin_reset() noexcept;
