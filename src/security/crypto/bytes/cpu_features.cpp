/*
 * Answers whether a processor feature may be used, from a set detected on the first question and
 * kept for the life of the process. A shared count of living TPortableScope objects overrides that
 * set.
 */
#include "security/crypto/bytes/cpu_features.h"

#ifdef __x86_64__
#include <cpuid.h>
#endif

#include <atomic>

#include "runtime/enum_set.h"

namespace tazmir {
namespace {

// A count rather than a flag, so that scopes may nest or overlap between threads.
constinit std::atomic<int> portable_scopes = 0;

TEnumSet<CpuFeature> DetectFeatures() {
  TEnumSet<CpuFeature> features;
#ifdef __x86_64__
  // Without SSE4.1 no feature is reported, even if the processor has it.
  if (!__builtin_cpu_supports("sse4.1")) return features;
  if (__builtin_cpu_supports("aes")) features.Include(CpuFeature::kAesNi);
  if (__builtin_cpu_supports("pclmul")) features.Include(CpuFeature::kPclmul);
  if (__builtin_cpu_supports("avx2")) features.Include(CpuFeature::kAvx2);
  if (__builtin_cpu_supports("avx512f")) features.Include(CpuFeature::kAvx512);
  // Not every compiler's built-in knows the SHA extensions.
  unsigned eax, ebx, ecx, edx;
  // The registers are filled only if the call succeeds, so its result is tested first.
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA)) {
    features.Include(CpuFeature::kShaNi);
  }
#endif
  return features;
}

}  // namespace

bool HasCpuFeature(CpuFeature feature) {
  static const TEnumSet<CpuFeature> features = DetectFeatures();
  return features.Contains(feature) && portable_scopes.load(std::memory_order_relaxed) == 0;
}

TPortableScope::TPortableScope() { ++portable_scopes; }
TPortableScope::~TPortableScope() { --portable_scopes; }

}  // namespace tazmir
