// The compression functions of SHA-1 and SHA-256 for processors with CpuFeature::kShaNi.
#pragma once

#include <array>

#include "runtime/bytes.h"

namespace tazmir::x86 {

void CompressSha1(std::array<uint32_t, 5>& state, ByteView blocks);
void CompressSha256(std::array<uint32_t, 8>& state, ByteView blocks);

}  // namespace tazmir::x86
