// What the operating system and the user's environment provide.
#pragma once

#include <string>

#include "runtime/bytes.h"

namespace tazmir {

// Empty when the variable is not set.
[[nodiscard]] std::string GetEnvironmentVariable(const char* name);

// Changes in a forked child.
[[nodiscard]] int GetCurrentProcessId();

// Fills `buffer` from the kernel's cryptographic generator, or raises.
void GetSystemRandom(ByteSpan buffer);

// The user's locale without its code set or modifier, such as "ru_RU": from LC_ALL, LC_CTYPE or
// LANG, and "C" when none is set.
[[nodiscard]] std::string GetLocaleName();

// The PEM file of trusted root certificates: SSL_CERT_FILE when it is set, else the system's. Empty
// when there is none.
[[nodiscard]] std::string GetSystemRootBundlePath();

// Starts the program named by BROWSER, or else the system's opener, with `url` as its only
// argument. No shell sees the URL, and the program is not waited for. False when it could not be
// started.
[[nodiscard]] bool OpenBrowser(const std::string& url);

}  // namespace tazmir
