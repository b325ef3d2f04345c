#pragma once

namespace tazmir {

// How a sort column orders texts.
enum class TSortType { stCaseSensitive, stCaseInsensitive, stBinary };

}  // namespace tazmir
