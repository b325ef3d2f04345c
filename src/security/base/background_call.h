#pragma once

#include "runtime/callback.h"

namespace tazmir {

// Calls a handler that has no caller to fail to, and tells whether it returned. What it raises is
// reported on standard error, unless that is an EAbort.
bool CallAndReport(const TCallback<void()>& handler) noexcept;

}  // namespace tazmir
