// The set-up of triangles in lanes of SSE2's width, which every x86-64
// processor runs (and WebAssembly's), and the choice of the widest the
// instruction set in force allows.
#include "render/triangle_setup.h"

#include <cstdint>
#include <cstring>

#include "display/video.h"
#include "render/flat_batch.h"
#include "render/gouraud_batch.h"
#include "render/narrow_edges.h"
#include "scene/simd_kernels.h"

// Without AVX a function passing vectors by value would pass them in memory;
// none here is called across files.
#pragma GCC diagnostic ignored "-Wpsabi"

#define TROVAK_LANES_NAMESPACE lanes4
// Both macros have to be defined before the include below, which supplies the lanes4::flat and
// lanes4::gouraud that the dispatchers fall back on.
#define TROVAK_LANES_WIDTH 4
#include "render/triangle_setup_body.h"

#if defined(__x86_64__) || defined(__i386__)
namespace raster::lanes8 {
// Declared by hand for the dispatchers below, so the parameters have to match the definitions
// exactly; a difference would make another overload and show up only when linking.
void flat(const uint32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
          uint32_t pitch, setup::FlatSetUp& out);
void gouraud(const int32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
             uint32_t pitch, setup::GouraudSetUp& out);
}  // namespace raster::lanes8
namespace raster::lanes16 {
void flat(const uint32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
          uint32_t pitch, setup::FlatSetUp& out);
void gouraud(const int32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
             uint32_t pitch, setup::GouraudSetUp& out);
// Writers are declared for sixteen lanes alone, which is why writeFlat and writeGouraud report
// whether they did the work.
void writeFlat(const setup::FlatSetUp& s, const int32_t* colours, int count, uint8_t* base,
               setup::OtherTriangle other, void* context);
void writeGouraud(const setup::GouraudSetUp& s, int count, uint8_t* base,
                  setup::OtherTriangle other, void* context);
}  // namespace raster::lanes16
#endif

namespace raster::setup {

#if defined(__x86_64__) || defined(__i386__)
namespace {
// The lanes a vector: sixteen where the kernels in force are AVX-512's,
// eight where they are AVX2's, otherwise four.
int lanesOfSet() {
  // Asked anew on every call, so a set-up and the write that follows it choose the same width only
  // while the set in force stays unchanged between them.
  switch (simd::kernels().set) {
    case simd::InstructionSet::kAvx512:
      return 16;
    case simd::InstructionSet::kAvx2:
      return 8;
    default:
      return 4;
  }
}
}  // namespace
#endif

// Only the columns are tested for emptiness, so an empty box must have x0 greater than x1 whatever
// its rows hold. The ends have to fit in 16 bits: 639 passes the casts unchanged, while 40000
// would become -25536.
void Box::mark() const {
  if (x0 <= x1) {
    markDrawn(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
              static_cast<int16_t>(y1));
  }
}

void flat(const uint32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
          uint32_t pitch, FlatSetUp& out) {
#if defined(__x86_64__) || defined(__i386__)
  switch (lanesOfSet()) {
    case 16:
      lanes16::flat(corners, count, maxX, maxY, inclusive, pitch, out);
      return;
    case 8:
      lanes8::flat(corners, count, maxX, maxY, inclusive, pitch, out);
      return;
    // Four lanes leave the switch for the call after the #endif, the one path that also exists on
    // other processors.
    default:
      break;
  }
#endif
  lanes4::flat(corners, count, maxX, maxY, inclusive, pitch, out);
}

// Returns true once the sixteen-lane writer has taken the whole batch. False means nothing was
// written or handed to other, so the caller still has every triangle to draw from s.
bool writeFlat(const FlatSetUp& s, const int32_t* colours, int count, uint8_t* base,
               OtherTriangle other, void* context) {
#if defined(__x86_64__) || defined(__i386__)
  if (lanesOfSet() == 16) {
    lanes16::writeFlat(s, colours, count, base, other, context);
    return true;
  }
#endif
  // Without the x86 branch no parameter is used; the casts keep the compiler from warning and do
  // nothing at run time.
  static_cast<void>(s);
  static_cast<void>(colours);
  static_cast<void>(count);
  static_cast<void>(base);
  static_cast<void>(other);
  static_cast<void>(context);
  return false;
}

// Answers as writeFlat does, but takes no colours: what the writer needs for shading has to come
// through s.
bool writeGouraud(const GouraudSetUp& s, int count, uint8_t* base, OtherTriangle other,
                  void* context) {
#if defined(__x86_64__) || defined(__i386__)
  if (lanesOfSet() == 16) {
    lanes16::writeGouraud(s, count, base, other, context);
    return true;
  }
#endif
  static_cast<void>(s);
  static_cast<void>(count);
  static_cast<void>(base);
  static_cast<void>(other);
  static_cast<void>(context);
  return false;
}

void gouraud(const int32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
             uint32_t pitch, GouraudSetUp& out) {
#if defined(__x86_64__) || defined(__i386__)
  switch (lanesOfSet()) {
    case 16:
      lanes16::gouraud(corners, count, maxX, maxY, inclusive, pitch, out);
      return;
    case 8:
      lanes8::gouraud(corners, count, maxX, maxY, inclusive, pitch, out);
      return;
    default:
      break;
  }
#endif
  lanes4::gouraud(corners, count, maxX, maxY, inclusive, pitch, out);
}

}  // namespace raster::setup
