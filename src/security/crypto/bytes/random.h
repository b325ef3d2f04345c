#pragma once

#include "runtime/bytes.h"

namespace tazmir {

class TStream;

// A source of bytes fit for keys and nonces.
class IVxRandom {
 public:
  virtual ~IVxRandom() = default;

  virtual void GetBytes(ByteSpan buffer) = 0;

  // Offers seed material, which a source is free to ignore.
  virtual void Seed(ByteView) {}
};

// Takes every byte from the kernel's generator, and raises "Internal Error" if that fails.
//
// It keeps no state. So it is thread-safe, a forked process never repeats its parent's bytes, and
// neither a seed nor a register size has any effect.
class TVxRandom : public IVxRandom {
 public:
  void GetBytes(ByteSpan buffer) override;

  void SeedFromStream(TStream&) {}
  void SetSize(int /*bits*/) {}
};

using TVxRandomLFSR = TVxRandom;

// The process-wide generator.
[[nodiscard]] IVxRandom& DefaultRandom();

}  // namespace tazmir
