// The vector kernels, written once over GCC's vector types and compiled for
// each instruction set by a file of its own, which defines the namespace
// TROVAK_SIMD_NAMESPACE, the table's name TROVAK_SIMD_TABLE and its
// InstructionSet TROVAK_SIMD_SET, and kLanes: the points or faces a step
// takes, as many as two of the widest registers hold in double.
//
// Each lane does exactly what the plain kernels do for one value: float
// differences in float, products and sums in double in the same order, each
// stored result rounded to float by the conversion the plain code makes
// (round to nearest), truncation toward zero only of values known to be in
// range. A step of fewer than kLanes values (the last one) repeats its last
// value in the lanes beyond it and stores only its own.
//
// The camera transform is the plain kernel everywhere: in lanes (the points
// gathered from their records and scattered back field by field) it took
// 1.7 to 2.4 times the plain code's time, which forms a point's view x and y
// side by side already. A file may take the plain turns too, where the vector
// ones measured no faster on its instruction set (bench_kernels), with
// TROVAK_SIMD_PLAIN_TURNS.
#include <algorithm>
#include <cstring>

#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#else
#include <immintrin.h>
#endif

namespace simd {
namespace TROVAK_SIMD_NAMESPACE {
namespace {

constexpr size_t L = kLanes;
typedef float VF __attribute__((vector_size(L * 4)));
typedef double VD __attribute__((vector_size(L * 8)));
typedef int32_t VI __attribute__((vector_size(L * 4)));
// The same lanes read from or written to memory of any alignment.
typedef float VFMemory __attribute__((vector_size(L * 4), aligned(4), may_alias));

template <typename V, typename T>
[[gnu::always_inline]] inline V splat(T value) {
  V v{};
  for (size_t k = 0; k < L; ++k) v[k] = value;
  return v;
}

[[gnu::always_inline]] inline VD wide(VF v) { return __builtin_convertvector(v, VD); }
[[gnu::always_inline]] inline VF narrow(VD v) { return __builtin_convertvector(v, VF); }

// (The helpers are always inlined: a vector wider than the file's registers
// would otherwise pass through memory.)

// The square root of each lane, the IEEE one, a native register at a time.
[[gnu::always_inline]] inline VD sqrtOf(VD v) {
#if defined(__AVX512F__)
  using Native = __m512d;
  // Every lane of the mask: GCC 12 warns of the undefined source that the
  // unmasked form passes.
  const auto root = [](Native x) { return _mm512_maskz_sqrt_pd(0xFF, x); };
#elif defined(__AVX__)
  using Native = __m256d;
  const auto root = [](Native x) { return _mm256_sqrt_pd(x); };
#elif defined(__wasm_simd128__)
  using Native = v128_t;
  const auto root = [](Native x) { return wasm_f64x2_sqrt(x); };
#else
  using Native = __m128d;
  const auto root = [](Native x) { return _mm_sqrt_pd(x); };
#endif
  static_assert(sizeof(VD) % sizeof(Native) == 0);
  constexpr size_t kPieces = sizeof(VD) / sizeof(Native);
  Native pieces[kPieces];
  std::memcpy(pieces, &v, sizeof v);
  for (size_t i = 0; i < kPieces; ++i) pieces[i] = root(pieces[i]);
  std::memcpy(&v, pieces, sizeof v);
  return v;
}

// count values (1 to L) from an array; the lanes beyond repeat the last.
[[gnu::always_inline]] inline VF load(const float* from, size_t count) {
  if (count == L) return *reinterpret_cast<const VFMemory*>(from);
  VF v{};
  for (size_t k = 0; k < L; ++k) v[k] = from[std::min(k, count - 1)];
  return v;
}

// The turn of rotateXYZBy on the local positions x, y, z of L points.
struct Turn {
  VD sX, cX, sY, cY, sZ, cZ;
  explicit Turn(const RotationBlock& b)
      : sX(splat<VD>(double{b.sinX})),
        cX(splat<VD>(double{b.cosX})),
        sY(splat<VD>(double{b.sinY})),
        cY(splat<VD>(double{b.cosY})),
        sZ(splat<VD>(double{b.sinZ})),
        cZ(splat<VD>(double{b.cosZ})) {}

  [[gnu::always_inline]] void operator()(VF& lx, VF& ly, VF& lz) const {
    const VD x = wide(lx), y = wide(ly), z = wide(lz);
    // About Z.
    const VD t1 = wide(narrow(x * cZ - y * sZ));
    const VD t2 = wide(narrow(x * sZ + y * cZ));
    // About X.
    ly = narrow(t2 * cX - z * sX);
    const VD z1 = wide(narrow(z * cX + t2 * sX));
    // About Y, from the z just turned about X.
    lx = narrow(z1 * sY + t1 * cY);
    lz = narrow(z1 * cY - t1 * sY);
  }
};

#if !defined(TROVAK_SIMD_PLAIN_TURNS)
void turnPoints(ScenePoint* points, size_t count, const RotationBlock& block) {
  const Turn turn(block);
  for (size_t i = 0; i < count; i += L) {
    const size_t n = std::min(L, count - i);
    ScenePoint* p = points + i;
    VF x{}, y{}, z{};
    for (size_t k = 0; k < L; ++k) {
      const Vector3& local = p[std::min(k, n - 1)].local;
      x[k] = local.x;
      y[k] = local.y;
      z[k] = local.z;
    }
    turn(x, y, z);
    for (size_t k = 0; k < n; ++k) {
      ScenePoint& point = p[k];
      point.local = {x[k], y[k], z[k]};
      point.world.x = point.local.x + point.origin.x;
      point.world.y = point.local.y + point.origin.y;
      point.world.z = point.local.z + point.origin.z;
    }
  }
}

void turnNormals(NormalPoint* first, size_t stride, size_t count, const Vector3& pivot,
                 const RotationBlock& block) {
  const Turn turn(block);
  auto* base = reinterpret_cast<unsigned char*>(first);
  const auto at = [&](size_t i) -> NormalPoint& {
    return *reinterpret_cast<NormalPoint*>(base + i * stride);
  };
  for (size_t i = 0; i < count; i += L) {
    const size_t n = std::min(L, count - i);
    VF x{}, y{}, z{};
    for (size_t k = 0; k < L; ++k) {
      const Vector3& local = at(i + std::min(k, n - 1)).local;
      x[k] = local.x;
      y[k] = local.y;
      z[k] = local.z;
    }
    turn(x, y, z);
    for (size_t k = 0; k < n; ++k) {
      NormalPoint& normal = at(i + k);
      normal.local = {x[k], y[k], z[k]};
      normal.world.x = normal.local.x + pivot.x;
      normal.world.y = normal.local.y + pivot.y;
      normal.world.z = normal.local.z + pivot.z;
    }
  }
}

#endif

void lambertScaled(const LitPoints& points, size_t count, const LightSet& lights, double scale,
                   int32_t* values) {
  const VF zero = splat<VF>(0.0f), one = splat<VF>(1.0f), ambient = splat<VF>(0.2f);
  const VD scaleBy = splat<VD>(scale);
  for (size_t i = 0; i < count; i += L) {
    const size_t n = std::min(L, count - i);
    const VF px = load(points.px + i, n), py = load(points.py + i, n), pz = load(points.pz + i, n);
    const VD nx = wide(load(points.nx + i, n)), ny = wide(load(points.ny + i, n)),
             nz = wide(load(points.nz + i, n));
    VF sum = zero;
    for (size_t l = 0; l < lights.count; ++l) {
      VF x = splat<VF>(lights.x[l]) - px;
      VF y = splat<VF>(lights.y[l]) - py;
      VF z = splat<VF>(lights.z[l]) - pz;
      const VD dx = wide(x), dy = wide(y), dz = wide(z);
      const VF length = narrow(sqrtOf(dy * dy + dx * dx + dz * dz));
      // A light exactly at the position leaves the zero vector as it is.
      const auto divide = length != zero;
      x = divide ? x / length : x;
      y = divide ? y / length : y;
      z = divide ? z / length : z;
      const VF t = narrow(ny * wide(y) + nx * wide(x) + nz * wide(z));
      sum = t > zero ? sum + t : sum;
    }
    sum = ambient + sum;
    sum = sum > one ? one : sum;
    // From 0.2 to 1 times the scale: within the 32-bit range.
    const VI scaled = __builtin_convertvector(wide(sum) * scaleBy, VI);
    std::memcpy(values + i, &scaled, n * sizeof(int32_t));
  }
}

void faceDepths(const FaceInputs& faces, size_t count, const Vector3& eye, float* depths,
                uint8_t* shown) {
  const VF zero = splat<VF>(0.0f), three = splat<VF>(3.0f);
  const VF eyeX = splat<VF>(eye.x), eyeY = splat<VF>(eye.y), eyeZ = splat<VF>(eye.z);
  for (size_t i = 0; i < count; i += L) {
    const size_t n = std::min(L, count - i);
    const VF a = load(faces.depthA + i, n), b = load(faces.depthB + i, n),
             c = load(faces.depthC + i, n);
    const VF sum = a + b;
    const VF depth = (sum + c) / three;
    if (n == L) {
      *reinterpret_cast<VFMemory*>(depths + i) = depth;
    } else {
      std::memcpy(depths + i, &depth, n * sizeof(float));
    }
    const VF x = eyeX - load(faces.ax + i, n), y = eyeY - load(faces.ay + i, n),
             z = eyeZ - load(faces.az + i, n);
    const VF facing =
        narrow(wide(load(faces.ny + i, n)) * wide(y) + wide(load(faces.nx + i, n)) * wide(x) +
               wide(load(faces.nz + i, n)) * wide(z));
    const VI passes = (facing > zero) & (a > zero) & (b > zero) & (c > zero);
    for (size_t k = 0; k < n; ++k) shown[i + k] = passes[k] != 0 ? 1 : 0;
  }
}

}  // namespace
}  // namespace TROVAK_SIMD_NAMESPACE

// Where the file chose the plain kernel for a step (measured faster there).
#if defined(TROVAK_SIMD_PLAIN_TURNS)
#define TROVAK_SIMD_TURNS plain
#else
#define TROVAK_SIMD_TURNS TROVAK_SIMD_NAMESPACE
#endif

const Kernels TROVAK_SIMD_TABLE = {
    TROVAK_SIMD_SET,       TROVAK_SIMD_TURNS::turnPoints,        TROVAK_SIMD_TURNS::turnNormals,
    plain::viewAndProject, TROVAK_SIMD_NAMESPACE::lambertScaled, TROVAK_SIMD_NAMESPACE::faceDepths};

}  // namespace simd
