// The vector kernels for WebAssembly's 128-bit SIMD, 4 points or faces a step.
#include <cstddef>

namespace simd::wasm_lanes {
constexpr size_t kLanes = 4;
}
#define TROVAK_SIMD_NAMESPACE wasm_lanes
#define TROVAK_SIMD_TABLE kWasmKernels
#define TROVAK_SIMD_SET InstructionSet::kWasm128
// The turns in lanes measured no faster than the plain ones here.
#define TROVAK_SIMD_PLAIN_TURNS 1
#include "scene/simd_kernels_body.h"
