#include "foundation/numeric/hash.h"

#include <array>
#include <bit>

namespace tazmir {
namespace {

using TState = std::array<uint32_t, 3>;

// A short block is padded with zeros.
void Absorb(TState& state, ByteView block) {
  TState words{};
  CopyBytes(block, words.data());
  for (size_t i = 0; i < state.size(); ++i) state[i] += words[i];
}

// In both kinds of round the three words take turns.
void Mix(TState& state) {
  auto& [a, b, c] = state;
  for (const int rotation : {4, 6, 8, 16, 19, 4}) {
    state = {b, c + b, (a - c) ^ std::rotl(c, rotation)};
  }
}

uint32_t Finish(TState state) {
  auto& [a, b, c] = state;
  for (const int rotation : {14, 11, 25, 16, 4, 14, 24}) {
    state = {b, (c ^ b) - std::rotl(b, rotation), a};
  }
  return b;
}

}  // namespace

uint32_t HashLookup3(ByteView data, uint32_t seed) {
  const uint32_t start = 0xDEADBEEF + 4 * static_cast<uint32_t>(data.size()) + seed;
  if (data.empty()) return start;

  TState state{start, start, start};
  for (; data.size() > sizeof state; data = data.subspan(sizeof state)) {
    Absorb(state, data.first(sizeof state));
    Mix(state);
  }
  Absorb(state, data);
  return Finish(state);
}

}  // namespace tazmir
