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
// On x86 the whole steps of the turns, of the camera transform and of the
// kernels that read records move 16 bytes of a record at a time and
// transpose them in registers (SSE2's one piece of four floats, AVX2's two,
// AVX-512's four); the last, partial step goes into lanes and back a float
// at a time, as every step does in the page. A file may take the plain
// turns or the plain camera transform where the vector ones measured no
// faster on its instruction set (bench_kernels), with
// TROVAK_SIMD_PLAIN_TURNS or TROVAK_SIMD_PLAIN_VIEW, and may have the record
// kernels gather instead, with TROVAK_SIMD_GATHERED_RECORDS.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "scene/face.h"
#include "scene/face_inputs.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#else
#include <immintrin.h>
#endif

// The kernels that read records read them as rows on x86, unless the file
// chose to gather them (TROVAK_SIMD_GATHERED_RECORDS).
#if !defined(__wasm_simd128__) && !defined(TROVAK_SIMD_GATHERED_RECORDS)
#define TROVAK_SIMD_RECORD_ROWS 1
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
// One step of the turns over n records (1 to L) of type Record lying
// `stride` bytes apart from `at`: each one's local position turned, its world
// position the turned local plus the pivot that pivotOf gives for it. Whole
// steps (kWhole, n == L) are unrolled by the compiler: no lane repeats
// another and every store is of a known place.
template <bool kWhole, typename Record, typename Pivot>
[[gnu::always_inline]] inline void turnStep(unsigned char* at, size_t stride, size_t n,
                                            const Turn& turn, Pivot pivotOf) {
  if constexpr (kWhole) n = L;
  const auto record = [&](size_t k) -> Record& {
    return *reinterpret_cast<Record*>(at + k * stride);
  };
  VF x{}, y{}, z{};
  for (size_t k = 0; k < L; ++k) {
    const Vector3& local = record(kWhole ? k : std::min(k, n - 1)).local;
    x[k] = local.x;
    y[k] = local.y;
    z[k] = local.z;
  }
  turn(x, y, z);
  for (size_t k = 0; k < n; ++k) {
    Record& r = record(k);
    r.local = {x[k], y[k], z[k]};
    const Vector3& pivot = pivotOf(r);
    r.world.x = r.local.x + pivot.x;
    r.world.y = r.local.y + pivot.y;
    r.world.z = r.local.z + pivot.z;
  }
}

#endif

#if !defined(__wasm_simd128__)
// The record moves of the x86 kernels: the whole steps read and write the
// records 16 bytes at a time instead of a float at a time. Record k's four
// floats lie in 128-bit piece k / 4 of register k % 4 of a set of four
// ("rows"; a register of L floats holds L / 4 pieces), and a 4 x 4 transpose
// in each piece makes them into four registers of one value for each of the
// L records (lanes), and back.
#if defined(__AVX512F__)
using Rows = __m512;
using RowsD = __m512d;
// The unpacks and extracts in their masked forms with every lane of the mask:
// GCC 12 warns of the undefined source that the unmasked forms pass.
[[gnu::always_inline]] inline __m512 unpackLowPs(__m512 a, __m512 b) {
  return _mm512_maskz_unpacklo_ps(0xFFFF, a, b);
}
[[gnu::always_inline]] inline __m512 unpackHighPs(__m512 a, __m512 b) {
  return _mm512_maskz_unpackhi_ps(0xFFFF, a, b);
}
[[gnu::always_inline]] inline __m512d unpackLowPd(__m512d a, __m512d b) {
  return _mm512_maskz_unpacklo_pd(0xFF, a, b);
}
[[gnu::always_inline]] inline __m512d unpackHighPd(__m512d a, __m512d b) {
  return _mm512_maskz_unpackhi_pd(0xFF, a, b);
}
[[gnu::always_inline]] inline __m512d asDoubles(__m512 v) { return _mm512_castps_pd(v); }
[[gnu::always_inline]] inline __m512 asFloats(__m512d v) { return _mm512_castpd_ps(v); }
template <int kPiece>
[[gnu::always_inline]] inline __m128 pieceOf(__m512 v) {
  return _mm512_maskz_extractf32x4_ps(0xF, v, kPiece);
}
// Four floats from each of at(0), at(4), at(8) and at(12), as one row.
template <typename At>
[[gnu::always_inline]] inline __m512 rowOf(At at) {
  __m512 v = _mm512_zextps128_ps512(_mm_loadu_ps(at(0)));
  v = _mm512_insertf32x4(v, _mm_loadu_ps(at(4)), 1);
  v = _mm512_insertf32x4(v, _mm_loadu_ps(at(8)), 2);
  return _mm512_insertf32x4(v, _mm_loadu_ps(at(12)), 3);
}
// The first three floats of v, and its first, stored at `to`.
[[gnu::always_inline]] inline void storeThree(float* to, __m128 v) {
  _mm_mask_storeu_ps(to, 0x7, v);
}
[[gnu::always_inline]] inline void storeFirst(float* to, __m128 v) {
  _mm_mask_storeu_ps(to, 0x1, v);
}
#else
#if defined(__AVX__)
using Rows = __m256;
using RowsD = __m256d;
[[gnu::always_inline]] inline __m256 unpackLowPs(__m256 a, __m256 b) {
  return _mm256_unpacklo_ps(a, b);
}
[[gnu::always_inline]] inline __m256 unpackHighPs(__m256 a, __m256 b) {
  return _mm256_unpackhi_ps(a, b);
}
[[gnu::always_inline]] inline __m256d unpackLowPd(__m256d a, __m256d b) {
  return _mm256_unpacklo_pd(a, b);
}
[[gnu::always_inline]] inline __m256d unpackHighPd(__m256d a, __m256d b) {
  return _mm256_unpackhi_pd(a, b);
}
[[gnu::always_inline]] inline __m256d asDoubles(__m256 v) { return _mm256_castps_pd(v); }
[[gnu::always_inline]] inline __m256 asFloats(__m256d v) { return _mm256_castpd_ps(v); }
template <int kPiece>
[[gnu::always_inline]] inline __m128 pieceOf(__m256 v) {
  if constexpr (kPiece == 0) return _mm256_castps256_ps128(v);
  return _mm256_extractf128_ps(v, 1);
}
// Four floats from each of at(0) and at(4), as one row.
template <typename At>
[[gnu::always_inline]] inline __m256 rowOf(At at) {
  return _mm256_set_m128(_mm_loadu_ps(at(4)), _mm_loadu_ps(at(0)));
}
#else
using Rows = __m128;
using RowsD = __m128d;
[[gnu::always_inline]] inline __m128 unpackLowPs(__m128 a, __m128 b) {
  return _mm_unpacklo_ps(a, b);
}
[[gnu::always_inline]] inline __m128 unpackHighPs(__m128 a, __m128 b) {
  return _mm_unpackhi_ps(a, b);
}
[[gnu::always_inline]] inline __m128d unpackLowPd(__m128d a, __m128d b) {
  return _mm_unpacklo_pd(a, b);
}
[[gnu::always_inline]] inline __m128d unpackHighPd(__m128d a, __m128d b) {
  return _mm_unpackhi_pd(a, b);
}
[[gnu::always_inline]] inline __m128d asDoubles(__m128 v) { return _mm_castps_pd(v); }
[[gnu::always_inline]] inline __m128 asFloats(__m128d v) { return _mm_castpd_ps(v); }
template <int kPiece>
[[gnu::always_inline]] inline __m128 pieceOf(__m128 v) {
  return v;
}
template <typename At>
[[gnu::always_inline]] inline __m128 rowOf(At at) {
  return _mm_loadu_ps(at(0));
}
#endif
// Without masked stores (AVX2's are slow on some CPUs): eight bytes and
// four.
[[gnu::always_inline]] inline void storeThree(float* to, __m128 v) {
  _mm_storel_pi(reinterpret_cast<__m64*>(to), v);
  _mm_store_ss(to + 2, _mm_movehl_ps(v, v));
}
[[gnu::always_inline]] inline void storeFirst(float* to, __m128 v) { _mm_store_ss(to, v); }
#endif
static_assert(sizeof(Rows) == sizeof(VF) && L % 4 == 0);
constexpr int kPieces = static_cast<int>(L / 4);

// each.template operator()<p>() for each piece p of a register.
template <typename Each>
[[gnu::always_inline]] inline void forEachPiece(Each each) {
  each.template operator()<0>();
  if constexpr (kPieces > 1) each.template operator()<1>();
  if constexpr (kPieces > 2) {
    each.template operator()<2>();
    each.template operator()<3>();
  }
}

// Four floats from `offset` floats into each of the L records that
// floatsOf(k) gives, as rows.
template <typename FloatsOf>
[[gnu::always_inline]] inline void loadRows(FloatsOf floatsOf, size_t offset, Rows rows[4]) {
  for (size_t i = 0; i < 4; ++i)
    rows[i] = rowOf([&](size_t k) { return floatsOf(k + i) + offset; });
}

// Rows into lanes or lanes into rows: out[j]'s element i in each piece is
// in[i]'s element j there.
[[gnu::always_inline]] inline void transpose(const Rows in[4], Rows out[4]) {
  const RowsD t0 = asDoubles(unpackLowPs(in[0], in[1]));
  const RowsD t1 = asDoubles(unpackHighPs(in[0], in[1]));
  const RowsD t2 = asDoubles(unpackLowPs(in[2], in[3]));
  const RowsD t3 = asDoubles(unpackHighPs(in[2], in[3]));
  out[0] = asFloats(unpackLowPd(t0, t2));
  out[1] = asFloats(unpackHighPd(t0, t2));
  out[2] = asFloats(unpackLowPd(t1, t3));
  out[3] = asFloats(unpackHighPd(t1, t3));
}

// The first three floats of each row stored `offset` floats into its record.
template <typename FloatsOf>
[[gnu::always_inline]] inline void storeThreeOfRows(FloatsOf floatsOf, size_t offset,
                                                    const Rows rows[4]) {
  forEachPiece([&]<int kPiece>() {
    for (size_t i = 0; i < 4; ++i)
      storeThree(floatsOf(4 * kPiece + i) + offset, pieceOf<kPiece>(rows[i]));
  });
}

[[gnu::always_inline]] inline Rows rowsOf(VF v) { return reinterpret_cast<Rows>(v); }
[[gnu::always_inline]] inline VF lanes(Rows v) { return reinterpret_cast<VF>(v); }

// The first element of each row, as lanes.
[[gnu::always_inline]] inline VF firstOfRows(const Rows rows[4]) {
  const RowsD t0 = asDoubles(unpackLowPs(rows[0], rows[1]));
  const RowsD t2 = asDoubles(unpackLowPs(rows[2], rows[3]));
  return lanes(asFloats(unpackLowPd(t0, t2)));
}

// camera_view::screenOffset of each quotient: times 256, truncated toward
// zero when within the 32-bit range (only such values are converted), else
// 0x8000; of that the low 16 bits. A native register at a time, its
// comparisons as masks.
[[gnu::always_inline]] inline VI screenOffsets(VD quotient) {
  static_assert(sizeof(VD) == 2 * sizeof(RowsD));
  RowsD halves[2];
  std::memcpy(halves, &quotient, sizeof quotient);
#if defined(__AVX512F__)
  __m256i offsets[2];
  for (size_t h = 0; h < 2; ++h) {
    const __m512d scaled = _mm512_mul_pd(halves[h], _mm512_set1_pd(256.0));
    const __mmask8 inRange = _mm512_cmp_pd_mask(scaled, _mm512_set1_pd(-2147483649.0), _CMP_GT_OQ) &
                             _mm512_cmp_pd_mask(scaled, _mm512_set1_pd(2147483648.0), _CMP_LT_OQ);
    const __m256i whole = _mm512_maskz_cvttpd_epi32(inRange, scaled);
    offsets[h] = _mm256_mask_blend_epi32(inRange, _mm256_set1_epi32(0x8000), whole);
  }
#else
  // A value out of range (or NaN) is replaced by 32768 before the
  // conversion, whose low 16 bits are the 0x8000 it stands for.
  __m128i offsets[2];
#if defined(__AVX__)
  for (size_t h = 0; h < 2; ++h) {
    const __m256d scaled = _mm256_mul_pd(halves[h], _mm256_set1_pd(256.0));
    const __m256d inRange =
        _mm256_and_pd(_mm256_cmp_pd(scaled, _mm256_set1_pd(-2147483649.0), _CMP_GT_OQ),
                      _mm256_cmp_pd(scaled, _mm256_set1_pd(2147483648.0), _CMP_LT_OQ));
    offsets[h] = _mm256_cvttpd_epi32(_mm256_blendv_pd(_mm256_set1_pd(32768.0), scaled, inRange));
  }
#else
  __m128i pairs[2];
  for (size_t h = 0; h < 2; ++h) {
    const __m128d scaled = _mm_mul_pd(halves[h], _mm_set1_pd(256.0));
    const __m128d inRange = _mm_and_pd(_mm_cmpgt_pd(scaled, _mm_set1_pd(-2147483649.0)),
                                       _mm_cmplt_pd(scaled, _mm_set1_pd(2147483648.0)));
    const __m128d taken =
        _mm_or_pd(_mm_and_pd(inRange, scaled), _mm_andnot_pd(inRange, _mm_set1_pd(32768.0)));
    pairs[h] = _mm_cvttpd_epi32(taken);
  }
  offsets[0] = _mm_unpacklo_epi64(pairs[0], pairs[1]);
  offsets[1] = offsets[0];
#endif
#endif
  VI v;
  static_assert(sizeof v <= sizeof offsets);
  std::memcpy(&v, offsets, sizeof v);
  // Only the low 16 bits, as camera_view's uint16_t: the sums with the centre
  // then stay well within int32_t.
  return v & splat<VI>(0xFFFF);
}

// The camera as the lanes read it, made once for all the steps.
struct ViewLanes {
  VF eyeX, eyeY, eyeZ;
  VD rightX, rightY, rightZ, upX, upY, upZ, forwardX, forwardY, forwardZ;
  VI centreX, centreY;
  ViewLanes(const ViewFrame& view, int16_t x, int16_t y)
      : eyeX(splat<VF>(view.eye.x)),
        eyeY(splat<VF>(view.eye.y)),
        eyeZ(splat<VF>(view.eye.z)),
        rightX(splat<VD>(double{view.right.x})),
        rightY(splat<VD>(double{view.right.y})),
        rightZ(splat<VD>(double{view.right.z})),
        upX(splat<VD>(double{view.up.x})),
        upY(splat<VD>(double{view.up.y})),
        upZ(splat<VD>(double{view.up.z})),
        forwardX(splat<VD>(double{view.forward.x})),
        forwardY(splat<VD>(double{view.forward.y})),
        forwardZ(splat<VD>(double{view.forward.z})),
        centreX(splat<VI>(int32_t{x})),
        centreY(splat<VI>(int32_t{y})) {}
};

// A whole step of the camera transform and projection of L points, each
// lane the operations of camera_view::viewAndProject: the world position
// less the eye in float, the view coordinates as sums of double products in
// its order, each rounded to float; for a point in front of the eye, each
// view coordinate over the depth in double, and its screen offset added to
// the centre's x or taken from its y, of which the low 16 bits are kept. The
// view written with three-float stores, the screen position as one 32-bit
// store of both, the old one for a point that gets none.
[[gnu::always_inline]] inline void viewAndProjectWhole(ScenePoint* points, const ViewLanes& view) {
  static_assert(offsetof(ScenePoint, world) == 0 && offsetof(ScenePoint, view) == 12 &&
                offsetof(ScenePoint, screenX) == 48 && offsetof(ScenePoint, screenY) == 50);
  const auto floats = [points](size_t k) { return reinterpret_cast<float*>(points + k); };
  Rows rows[4], values[4];
  loadRows(floats, 0, rows);
  transpose(rows, values);
  const VD dx = wide(lanes(values[0]) - view.eyeX);
  const VD dy = wide(lanes(values[1]) - view.eyeY);
  const VD dz = wide(lanes(values[2]) - view.eyeZ);
  const VF vx = narrow(view.rightX * dx + view.rightY * dy + view.rightZ * dz);
  const VF vy = narrow(view.upX * dx + view.upY * dy + view.upZ * dz);
  const VF vz = narrow(view.forwardX * dx + view.forwardY * dy + view.forwardZ * dz);
  const Rows viewLanes[4] = {rowsOf(vx), rowsOf(vy), rowsOf(vz), rowsOf(vz)};
  transpose(viewLanes, rows);
  storeThreeOfRows(floats, 3, rows);

  const VD depth = wide(vz);
  const VI offsetX = screenOffsets(wide(vx) / depth), offsetY = screenOffsets(wide(vy) / depth);
  // The low 16 bits of each sum, x in the low half of the word, y above.
  const VI sx = (view.centreX + offsetX) & splat<VI>(0xFFFF);
  const VI sy = (view.centreY - offsetY) << 16;
  loadRows(floats, 12, rows);
  transpose(rows, values);
  const VI old = reinterpret_cast<VI>(values[0]);
  const VI screen = vz > splat<VF>(0.0f) ? (sx | sy) : old;
  const Rows screenLanes[4] = {rowsOf(reinterpret_cast<VF>(screen)), values[1], values[2],
                               values[3]};
  transpose(screenLanes, rows);
  forEachPiece([&]<int kPiece>() {
    for (size_t i = 0; i < 4; ++i)
      storeFirst(floats(4 * kPiece + i) + 12, pieceOf<kPiece>(rows[i]));
  });
}

#if !defined(TROVAK_SIMD_PLAIN_VIEW)
void viewAndProject(ScenePoint* points, size_t count, const ViewFrame& view, int16_t centreX,
                    int16_t centreY) {
  const ViewLanes lanesOfView(view, centreX, centreY);
  size_t i = 0;
  for (; i + L <= count; i += L) viewAndProjectWhole(points + i, lanesOfView);
  plain::viewAndProject(points + i, count - i, view, centreX, centreY);
}
#endif

#if !defined(TROVAK_SIMD_PLAIN_TURNS)
// A whole step of the points' turn: local x, y, z and origin x from the
// seventh float of each record, origin y and z from the eleventh; world and
// local written with three-float stores.
[[gnu::always_inline]] inline void turnPointsWhole(ScenePoint* points, const Turn& turn) {
  static_assert(offsetof(ScenePoint, world) == 0 && offsetof(ScenePoint, local) == 24 &&
                offsetof(ScenePoint, origin) == 36 && sizeof(ScenePoint) >= 56);
  const auto floats = [points](size_t k) { return reinterpret_cast<float*>(points + k); };
  Rows rows[4], values[4];
  loadRows(floats, 6, rows);
  transpose(rows, values);
  VF x = lanes(values[0]), y = lanes(values[1]), z = lanes(values[2]);
  const VF originX = lanes(values[3]);
  loadRows(floats, 10, rows);
  transpose(rows, values);
  const VF originY = lanes(values[0]), originZ = lanes(values[1]);
  turn(x, y, z);
  const VF wx = x + originX, wy = y + originY, wz = z + originZ;
#if !defined(__AVX512F__)
  // Without masked stores, the local position as 16 bytes whose last four
  // are origin x as it was read.
  const Rows local[4] = {rowsOf(x), rowsOf(y), rowsOf(z), rowsOf(originX)};
  transpose(local, rows);
  forEachPiece([&]<int kPiece>() {
    for (size_t i = 0; i < 4; ++i)
      _mm_storeu_ps(floats(4 * kPiece + i) + 6, pieceOf<kPiece>(rows[i]));
  });
#else
  const Rows local[4] = {rowsOf(x), rowsOf(y), rowsOf(z), rowsOf(z)};
  transpose(local, rows);
  storeThreeOfRows(floats, 6, rows);
#endif
  const Rows world[4] = {rowsOf(wx), rowsOf(wy), rowsOf(wz), rowsOf(wz)};
  transpose(world, rows);
  storeThreeOfRows(floats, 0, rows);
}

// A whole step of the normals' turn over L normal points lying `stride`
// bytes apart: each one's world z and local x, y, z (16 bytes from its
// eighth) read as rows; then each written with a 16-byte store (world x, y,
// z, local x) and an 8-byte one (local y, z).
[[gnu::always_inline]] inline void turnNormalsWhole(unsigned char* at, size_t stride,
                                                    const Turn& turn, const Vector3& pivot) {
  const auto floats = [&](size_t k) { return reinterpret_cast<float*>(at + k * stride); };
  Rows q[4];
  loadRows(floats, 2, q);
  const RowsD t0 = asDoubles(unpackLowPs(q[0], q[1]));
  const RowsD t1 = asDoubles(unpackHighPs(q[0], q[1]));
  const RowsD t2 = asDoubles(unpackLowPs(q[2], q[3]));
  const RowsD t3 = asDoubles(unpackHighPs(q[2], q[3]));
  VF x = lanes(asFloats(unpackHighPd(t0, t2)));
  VF y = lanes(asFloats(unpackLowPd(t1, t3)));
  VF z = lanes(asFloats(unpackHighPd(t1, t3)));
  turn(x, y, z);
  const VF wx = x + splat<VF>(pivot.x), wy = y + splat<VF>(pivot.y), wz = z + splat<VF>(pivot.z);
  const RowsD a0 = asDoubles(unpackLowPs(rowsOf(wx), rowsOf(wy)));
  const RowsD a1 = asDoubles(unpackHighPs(rowsOf(wx), rowsOf(wy)));
  const RowsD b0 = asDoubles(unpackLowPs(rowsOf(wz), rowsOf(x)));
  const RowsD b1 = asDoubles(unpackHighPs(rowsOf(wz), rowsOf(x)));
  const Rows c0 = unpackLowPs(rowsOf(y), rowsOf(z));
  const Rows c1 = unpackHighPs(rowsOf(y), rowsOf(z));
  const Rows d[4] = {asFloats(unpackLowPd(a0, b0)), asFloats(unpackHighPd(a0, b0)),
                     asFloats(unpackLowPd(a1, b1)), asFloats(unpackHighPd(a1, b1))};
  forEachPiece([&]<int kPiece>() {
    const __m128 low = pieceOf<kPiece>(c0);
    const __m128 high = pieceOf<kPiece>(c1);
    const size_t k = 4 * kPiece;
    _mm_storeu_ps(floats(k), pieceOf<kPiece>(d[0]));
    _mm_storel_pi(reinterpret_cast<__m64*>(floats(k) + 4), low);
    _mm_storeu_ps(floats(k + 1), pieceOf<kPiece>(d[1]));
    _mm_storeh_pi(reinterpret_cast<__m64*>(floats(k + 1) + 4), low);
    _mm_storeu_ps(floats(k + 2), pieceOf<kPiece>(d[2]));
    _mm_storel_pi(reinterpret_cast<__m64*>(floats(k + 2) + 4), high);
    _mm_storeu_ps(floats(k + 3), pieceOf<kPiece>(d[3]));
    _mm_storeh_pi(reinterpret_cast<__m64*>(floats(k + 3) + 4), high);
  });
}
#endif
#endif

#if !defined(TROVAK_SIMD_PLAIN_TURNS)
// The turn of count records: whole steps of L by wholeStep(at, turn), the
// last one of fewer by turnStep.
template <typename Record, typename Pivot, typename WholeStep>
[[gnu::always_inline]] inline void turnAll(Record* first, size_t stride, size_t count,
                                           const RotationBlock& block, Pivot pivotOf,
                                           WholeStep wholeStep) {
  const Turn turn(block);
  auto* base = reinterpret_cast<unsigned char*>(first);
  size_t i = 0;
  for (; i + L <= count; i += L) wholeStep(base + i * stride, turn);
  if (i < count) turnStep<false, Record>(base + i * stride, stride, count - i, turn, pivotOf);
}

void turnPoints(ScenePoint* points, size_t count, const RotationBlock& block) {
  // Each point's world position is its turned local one plus its origin.
  const auto originOf = [](const ScenePoint& point) -> const Vector3& { return point.origin; };
  turnAll(points, sizeof(ScenePoint), count, block, originOf,
          [&](unsigned char* at, const Turn& turn) {
#if !defined(__wasm_simd128__)
            turnPointsWhole(reinterpret_cast<ScenePoint*>(at), turn);
#else
            turnStep<true, ScenePoint>(at, sizeof(ScenePoint), L, turn, originOf);
#endif
          });
}

void turnNormals(NormalPoint* first, size_t stride, size_t count, const Vector3& pivot,
                 const RotationBlock& block) {
  // One pivot for all, taken before any record is written.
  const Vector3 about = pivot;
  const auto pivotOf = [&about](const NormalPoint&) -> const Vector3& { return about; };
  turnAll(first, stride, count, block, pivotOf, [&](unsigned char* at, const Turn& turn) {
#if !defined(__wasm_simd128__)
    turnNormalsWhole(at, stride, turn, about);
#else
    turnStep<true, NormalPoint>(at, stride, L, turn, pivotOf);
#endif
  });
}
#endif

// narrow(wide(a1) * wide(b1) + wide(a2) * wide(b2) + wide(a3) * wide(b3)):
// with AVX2, half the lanes at a time, in one register of double each (GCC
// otherwise passed the sums of the two-register vectors through memory).
[[gnu::always_inline]] inline VF dotOf(VF a1, VF b1, VF a2, VF b2, VF a3, VF b3) {
#if defined(__AVX__) && !defined(__AVX512F__)
  static_assert(L == 8);
  const auto half = [](VF v, int h) {
    return _mm256_cvtps_pd(h == 0 ? _mm256_castps256_ps128(reinterpret_cast<__m256>(v))
                                  : _mm256_extractf128_ps(reinterpret_cast<__m256>(v), 1));
  };
  __m128 r[2];
  for (int h = 0; h < 2; ++h) {
    const __m256d sum = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(half(a1, h), half(b1, h)),
                                                    _mm256_mul_pd(half(a2, h), half(b2, h))),
                                      _mm256_mul_pd(half(a3, h), half(b3, h)));
    r[h] = _mm256_cvtpd_ps(sum);
  }
  return reinterpret_cast<VF>(_mm256_set_m128(r[1], r[0]));
#else
  return narrow(wide(a1) * wide(b1) + wide(a2) * wide(b2) + wide(a3) * wide(b3));
#endif
}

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

#if defined(TROVAK_SIMD_RECORD_ROWS)
// lambertScaled's operations on L points already in lanes (positions px,
// py, pz, normals nx, ny, nz), for the kernels that read records. (The array
// kernel keeps its own copy of them: with AVX2's two registers to a vector of
// double, taking this function measured slower there.)
[[gnu::always_inline]] inline VI lambertLanes(VF px, VF py, VF pz, VD nx, VD ny, VD nz,
                                              const LightSet& lights, VD scaleBy) {
  const VF zero = splat<VF>(0.0f), one = splat<VF>(1.0f), ambient = splat<VF>(0.2f);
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
  return __builtin_convertvector(wide(sum) * scaleBy, VI);
}
#endif

// 1 for each lane of passes that is true (all ones), else 0: n bytes (1 to
// L) at shown.
[[gnu::always_inline]] inline void storeShown(VI passes, size_t n, uint8_t* shown) {
  typedef uint8_t VB __attribute__((vector_size(L)));
  const VB bytes = __builtin_convertvector(passes & splat<VI>(1), VB);
  if (n == L) {
    std::memcpy(shown, &bytes, L);
  } else {
    for (size_t k = 0; k < n; ++k) shown[k] = bytes[k];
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
        dotOf(load(faces.ny + i, n), y, load(faces.nx + i, n), x, load(faces.nz + i, n), z);
    const VI passes = (facing > zero) & (a > zero) & (b > zero) & (c > zero);
    storeShown(passes, n, shown + i);
  }
}

#if defined(TROVAK_SIMD_RECORD_ROWS)
// A whole step of faceDepthsOfRecords: L faces' normals (the normal point's
// world position, 16 bytes from the record's seventeenth) and their corners'
// depths (16 bytes from the sixth float of each vertex) and corner A's world
// position (from its first) read as rows, then faceDepths' operations on
// them.
[[gnu::always_inline]] inline void faceDepthsWhole(const Face* faces, const ScenePoint* vertices,
                                                   const Vector3& eye, float* depths,
                                                   uint8_t* shown) {
  static_assert(offsetof(Face, normalPoint) == 16 && offsetof(ScenePoint, world) == 0 &&
                offsetof(ScenePoint, view) == 12);
  const ScenePoint *a[L], *b[L], *c[L];
  for (size_t k = 0; k < L; ++k) {
    a[k] = vertices + faces[k].vertexA;
    b[k] = vertices + faces[k].vertexB;
    c[k] = vertices + faces[k].vertexC;
  }
  const auto floatsOf = [](const ScenePoint* const* of) {
    return [of](size_t k) { return reinterpret_cast<const float*>(of[k]); };
  };
  Rows rows[4], values[4];
  loadRows(floatsOf(a), 5, rows);
  const VF depthA = firstOfRows(rows);
  loadRows(floatsOf(b), 5, rows);
  const VF depthB = firstOfRows(rows);
  loadRows(floatsOf(c), 5, rows);
  const VF depthC = firstOfRows(rows);
  const VF sum = depthA + depthB;
  const VF depth = (sum + depthC) / splat<VF>(3.0f);
  *reinterpret_cast<VFMemory*>(depths) = depth;

  loadRows(floatsOf(a), 0, rows);
  transpose(rows, values);
  const VF x = splat<VF>(eye.x) - lanes(values[0]), y = splat<VF>(eye.y) - lanes(values[1]),
           z = splat<VF>(eye.z) - lanes(values[2]);
  loadRows([faces](size_t k) { return reinterpret_cast<const float*>(faces + k) + 4; }, 0, rows);
  transpose(rows, values);
  const VF facing = dotOf(lanes(values[1]), y, lanes(values[0]), x, lanes(values[2]), z);
  const VF zero = splat<VF>(0.0f);
  const VI passes = (facing > zero) & (depthA > zero) & (depthB > zero) & (depthC > zero);
  storeShown(passes, L, shown);
}
#endif

void faceDepthsOfRecords(const Face* faces, size_t count, const ScenePoint* vertices,
                         const Vector3& eye, float* depths, uint8_t* shown) {
  size_t i = 0;
#if defined(TROVAK_SIMD_RECORD_ROWS)
  for (; i + L <= count; i += L) faceDepthsWhole(faces + i, vertices, eye, depths + i, shown + i);
#endif
  faceDepthsThrough(faceDepths, faces + i, count - i, vertices, eye, depths + i, shown + i);
}

void lambertOfFaces(const Face* faces, const uint32_t* which, size_t count,
                    const ScenePoint* vertices, const LightSet& lights, double scale,
                    int32_t* values) {
  size_t i = 0;
#if defined(TROVAK_SIMD_RECORD_ROWS)
  static_assert(offsetof(Face, normalPoint) == 16 && offsetof(ScenePoint, world) == 0);
  const VD scaleBy = splat<VD>(scale);
  for (; i + L <= count; i += L) {
    // Corner A's world position from the first float of its record, the
    // face normal's from the fifth of the face's.
    const Face* face[L];
    const ScenePoint* corner[L];
    for (size_t k = 0; k < L; ++k) {
      face[k] = faces + which[i + k];
      corner[k] = vertices + face[k]->vertexA;
    }
    Rows rows[4], position[4], normal[4];
    loadRows([&corner](size_t k) { return reinterpret_cast<const float*>(corner[k]); }, 0, rows);
    transpose(rows, position);
    loadRows([&face](size_t k) { return reinterpret_cast<const float*>(face[k]) + 4; }, 0, rows);
    transpose(rows, normal);
    const VI scaled = lambertLanes(lanes(position[0]), lanes(position[1]), lanes(position[2]),
                                   wide(lanes(normal[0])), wide(lanes(normal[1])),
                                   wide(lanes(normal[2])), lights, scaleBy);
    std::memcpy(values + i, &scaled, sizeof scaled);
  }
#endif
  lambertThrough(lambertScaled, faces, which + i, count - i, vertices, lights, scale, values + i);
}

void lambertOfVertices(const ScenePoint* vertices, size_t count, const NormalPoint* normals,
                       size_t normalCount, const LightSet& lights, double scale, int32_t* values) {
  size_t i = 0;
#if defined(TROVAK_SIMD_RECORD_ROWS)
  static_assert(offsetof(NormalPoint, world) == 0 && offsetof(ScenePoint, world) == 0);
  const VD scaleBy = splat<VD>(scale);
  for (; i + L <= count; i += L) {
    // Each vertex's world position from the first float of its record, its
    // normal point's from the first of that; a vertex without one reads its
    // own position as its normal, and its value is not stored.
    const ScenePoint* vertex = vertices + i;
    const float* normal[L];
    uint32_t lit = 0;
    for (size_t k = 0; k < L; ++k) {
      const uint32_t n = vertex[k].normalPoint;
      const bool has = n < normalCount;
      lit |= has ? 1u << k : 0u;
      normal[k] = has ? &normals[n].world.x : &vertex[k].world.x;
    }
    if (lit == 0) continue;
    Rows rows[4], position[4], direction[4];
    loadRows([vertex](size_t k) { return &vertex[k].world.x; }, 0, rows);
    transpose(rows, position);
    loadRows([&normal](size_t k) { return normal[k]; }, 0, rows);
    transpose(rows, direction);
    const VI scaled = lambertLanes(lanes(position[0]), lanes(position[1]), lanes(position[2]),
                                   wide(lanes(direction[0])), wide(lanes(direction[1])),
                                   wide(lanes(direction[2])), lights, scaleBy);
#if defined(__AVX512F__)
    _mm512_mask_storeu_epi32(values + i, static_cast<__mmask16>(lit),
                             reinterpret_cast<__m512i>(scaled));
#else
    for (size_t k = 0; k < L; ++k) {
      if ((lit >> k & 1) != 0) values[i + k] = scaled[k];
    }
#endif
  }
#endif
  lambertOfVerticesThrough(lambertScaled, vertices + i, count - i, normals, normalCount, lights,
                           scale, values + i);
}

}  // namespace
}  // namespace TROVAK_SIMD_NAMESPACE

// Where the file chose the plain kernel for a step (measured faster there).
#if defined(TROVAK_SIMD_PLAIN_TURNS)
#define TROVAK_SIMD_TURNS plain
#else
#define TROVAK_SIMD_TURNS TROVAK_SIMD_NAMESPACE
#endif

// The camera transform in lanes where the whole steps' moves are written
// (x86); the plain kernel elsewhere.
#if !defined(__wasm_simd128__) && !defined(TROVAK_SIMD_PLAIN_VIEW)
#define TROVAK_SIMD_VIEW TROVAK_SIMD_NAMESPACE
#else
#define TROVAK_SIMD_VIEW plain
#endif

#if defined(__AVX512F__)
// facesOfEntries sixteen entries a step: their low halves taken into one
// register, the faces shifted out of them, those that passed packed to the
// front of a register by their lowest bits and stored whole (the places
// beyond them are written again by the next step, and the faces so far
// never outrun the entries: the store ends within toDraw's count places).
namespace TROVAK_SIMD_NAMESPACE {
namespace {
size_t facesOfEntries(const uint64_t* entries, size_t count, uint32_t* order, uint32_t* toDraw) {
  size_t i = 0, drawn = 0;
  typedef uint32_t Words __attribute__((vector_size(64)));
  // The even words of two registers of entries: their low halves.
  const __m512i lowHalves =
      _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i one = _mm512_set1_epi32(1);
  for (; i + 16 <= count; i += 16) {
    const __m512i low = _mm512_permutex2var_epi32(_mm512_loadu_si512(entries + i), lowHalves,
                                                  _mm512_loadu_si512(entries + i + 8));
    const __mmask16 passed = _mm512_test_epi32_mask(low, one);
    const __m512i faces = reinterpret_cast<__m512i>(reinterpret_cast<Words>(low) >> 1);
    _mm512_storeu_si512(order + i, faces);
    _mm512_storeu_si512(toDraw + drawn, _mm512_maskz_compress_epi32(passed, faces));
    drawn += static_cast<size_t>(__builtin_popcount(passed));
  }
  return drawn + plain::facesOfEntries(entries + i, count - i, order + i, toDraw + drawn);
}
}  // namespace
}  // namespace TROVAK_SIMD_NAMESPACE
#define TROVAK_SIMD_FACES_OF_ENTRIES TROVAK_SIMD_NAMESPACE
#else
#define TROVAK_SIMD_FACES_OF_ENTRIES plain
#endif

#if defined(TROVAK_SIMD_RECORD_ROWS)
#define TROVAK_SIMD_READS_ROWS true
#else
#define TROVAK_SIMD_READS_ROWS false
#endif

const Kernels TROVAK_SIMD_TABLE = {TROVAK_SIMD_SET,
                                   TROVAK_SIMD_READS_ROWS,
                                   TROVAK_SIMD_TURNS::turnPoints,
                                   TROVAK_SIMD_TURNS::turnNormals,
                                   TROVAK_SIMD_VIEW::viewAndProject,
                                   TROVAK_SIMD_NAMESPACE::lambertScaled,
                                   TROVAK_SIMD_NAMESPACE::faceDepths,
                                   TROVAK_SIMD_NAMESPACE::faceDepthsOfRecords,
                                   TROVAK_SIMD_NAMESPACE::lambertOfFaces,
                                   TROVAK_SIMD_NAMESPACE::lambertOfVertices,
                                   TROVAK_SIMD_FACES_OF_ENTRIES::facesOfEntries};

}  // namespace simd
