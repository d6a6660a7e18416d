// Choosing the kernels' instruction set: the best the CPU runs, once at
// start-up, or the one asked for.
#include <array>
#include <atomic>
#include <utility>

#include "scene/simd_kernels.h"

namespace simd {
namespace {

constexpr std::array<std::pair<InstructionSet, const char*>, 5> kNames = {{
    {InstructionSet::kScalar, "scalar"},
    {InstructionSet::kSse2, "sse2"},
    {InstructionSet::kAvx2, "avx2"},
    {InstructionSet::kAvx512, "avx512"},
    {InstructionSet::kWasm128, "wasm128"},
}};

const Kernels* tableOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::kScalar:
      return &kScalarKernels;
#if defined(__x86_64__)
    case InstructionSet::kSse2:
      return &kSse2Kernels;
    case InstructionSet::kAvx2:
      return &kAvx2Kernels;
    case InstructionSet::kAvx512:
      return &kAvx512Kernels;
#endif
#if defined(__EMSCRIPTEN__)
    case InstructionSet::kWasm128:
      return &kWasmKernels;
#endif
    default:
      return nullptr;
  }
}

// Read by the drawing threads too: set before they work, never while they do.
std::atomic<const Kernels*> inForce{nullptr};

}  // namespace

bool supported(InstructionSet set) {
  if (tableOf(set) == nullptr) return false;
#if defined(__x86_64__)
  __builtin_cpu_init();
  // The AVX-512 kernels are built for the foundation with the byte, word,
  // double-word and vector-length parts that every such CPU has had since.
  if (set == InstructionSet::kAvx2) return __builtin_cpu_supports("avx2");
  if (set == InstructionSet::kAvx512) {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  }
#endif
  return true;
}

InstructionSet bestInstructionSet() {
  for (const InstructionSet set : {InstructionSet::kAvx512, InstructionSet::kAvx2,
                                   InstructionSet::kSse2, InstructionSet::kWasm128}) {
    if (supported(set)) return set;
  }
  return InstructionSet::kScalar;
}

const Kernels& kernels() {
  const Kernels* table = inForce.load(std::memory_order_relaxed);
  if (table == nullptr) {
    table = tableOf(bestInstructionSet());
    inForce.store(table, std::memory_order_relaxed);
  }
  return *table;
}

bool useInstructionSet(InstructionSet set) {
  if (!supported(set)) return false;
  inForce.store(tableOf(set), std::memory_order_relaxed);
  return true;
}

const char* nameOf(InstructionSet set) {
  for (const auto& [named, name] : kNames) {
    if (named == set) return name;
  }
  return "?";
}

std::optional<InstructionSet> instructionSetNamed(std::string_view name) {
  for (const auto& [set, named] : kNames) {
    if (name == named) return set;
  }
  return std::nullopt;
}

}  // namespace simd
