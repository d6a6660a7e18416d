// The vector kernels for AVX2, 8 points or faces a step.
#include <cstddef>

namespace simd::avx2_lanes {
constexpr size_t kLanes = 8;
}
#define TROVAK_SIMD_NAMESPACE avx2_lanes
#define TROVAK_SIMD_TABLE kAvx2Kernels
#define TROVAK_SIMD_SET InstructionSet::kAvx2
#include "scene/simd_kernels_body.h"
