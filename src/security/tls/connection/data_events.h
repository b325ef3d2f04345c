// How an application that has its own transport moves the bytes of a connection. What these raise
// reaches whoever is reading or writing.
#pragma once

#include <functional>

#include "runtime/bytes.h"

namespace tazmir {

// Waits for bytes, puts some at the start of `buffer` and tells how many; 0 at the end.
using TVxReceiveDataFromSourceEvent = std::function<size_t(ByteSpan buffer)>;

// Sends all of `data`.
using TVxSendDataToTargetEvent = std::function<void(ByteView data)>;

}  // namespace tazmir
