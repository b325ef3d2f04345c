// GHASH for processors with CpuFeature::kPclmul.
#pragma once

#include "security/crypto/cipher/ghash.h"

namespace tazmir::x86 {

using GhashPowers = std::array<TGhash::Element, 16>;

void ComputeGhashPowers(TGhash::Element key, GhashPowers& powers);
void UpdateGhash(const GhashPowers& powers, TGhash::Block& hash, ByteView blocks);

}  // namespace tazmir::x86
