// The vector kernels for SSE2, 4 points or faces a step.
#include <cstddef>

namespace simd::sse2_lanes {
constexpr size_t kLanes = 4;
}
#define TROVAK_SIMD_NAMESPACE sse2_lanes
#define TROVAK_SIMD_TABLE kSse2Kernels
#define TROVAK_SIMD_SET InstructionSet::kSse2
// The turns in lanes measured no faster than the plain ones here.
#define TROVAK_SIMD_PLAIN_TURNS 1
// So did the camera transform in lanes (four points a step).
#define TROVAK_SIMD_PLAIN_VIEW 1
#include "scene/simd_kernels_body.h"
