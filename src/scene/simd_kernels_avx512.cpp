// The vector kernels for AVX512, 16 points or faces a step.
#include <cstddef>

namespace simd::avx512_lanes {
constexpr size_t kLanes = 16;
}
#define TROVAK_SIMD_NAMESPACE avx512_lanes
#define TROVAK_SIMD_TABLE kAvx512Kernels
#define TROVAK_SIMD_SET InstructionSet::kAvx512
#include "scene/simd_kernels_body.h"
