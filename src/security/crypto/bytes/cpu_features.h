// Run-time choice between a processor's own instructions and their portable twins.
//
// A processor path has a file of its own, whose functions carry a target attribute: nothing else is
// compiled for more than the base instruction set.
#pragma once

namespace tazmir {

// Each of these includes SSE4.1.
enum class CpuFeature { kAesNi, kPclmul, kShaNi, kAvx2, kAvx512 };

// Cheap enough to ask per call. Always false on processors other than x86-64.
[[nodiscard]] bool HasCpuFeature(CpuFeature feature);

// While one of these lives, HasCpuFeature is false in the whole process.
class TPortableScope {
 public:
  TPortableScope();
  TPortableScope(const TPortableScope&) = delete;
  TPortableScope& operator=(const TPortableScope&) = delete;
  ~TPortableScope();
};

}  // namespace tazmir
