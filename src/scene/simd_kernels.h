// The per-point and per-face arithmetic of a frame over arrays, in one table
// of functions for each instruction set: the plain code (the reference every
// other one must match to the bit), SSE2 (every x86-64), AVX2 and AVX-512 on
// the CPUs that have them, and WebAssembly's 128-bit SIMD in the page. Each
// vector kernel does, lane by lane, the operations of the plain code in the
// same order: the same IEEE products and sums, each result stored as a 32-bit
// float where the plain code stores one, truncation toward zero, no fused
// multiply-add. The table is chosen once at start-up for the CPU it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "scene/local_frame.h"
#include "scene/vector3.h"

struct ScenePoint;
struct NormalPoint;
struct Face;

namespace simd {

enum class InstructionSet : uint8_t { kScalar, kSse2, kAvx2, kAvx512, kWasm128 };

// The camera as the transform reads it.
struct ViewFrame {
  Vector3 eye, right, up, forward;
};

// Positions and normals of the points to be lit, one array per coordinate
// (count entries each).
struct LitPoints {
  const float *px, *py, *pz;
  const float *nx, *ny, *nz;
};

// The scene's point lights, one array per coordinate.
struct LightSet {
  const float *x, *y, *z;
  size_t count;
};

// The inputs of the depth keys and the tests of faces, one array per value:
// the corners' depths, the face normal and corner A's world position.
struct FaceInputs {
  const float *depthA, *depthB, *depthC;
  const float *nx, *ny, *nz;
  const float *ax, *ay, *az;
};

struct Kernels {
  InstructionSet set;
  // Whether the kernels that read records move them a row at a time (16
  // bytes) rather than gathering them into arrays first; where they gather,
  // a caller that passes over the records anyway gathers as well itself,
  // ahead of the array kernel.
  bool readsRows;
  // rotateEachXYZBy: each point's local position turned about Z, X and Y, its
  // world position the local one plus its origin.
  void (*turnPoints)(ScenePoint* points, size_t count, const RotationBlock& block);
  // The same for normal points lying `stride` bytes apart, placed about pivot.
  void (*turnNormals)(NormalPoint* first, size_t stride, size_t count, const Vector3& pivot,
                      const RotationBlock& block);
  // The camera transform and projection of each point (the screen position
  // only of a point in front of the eye), about the screen centre given.
  void (*viewAndProject)(ScenePoint* points, size_t count, const ViewFrame& view, int16_t centreX,
                         int16_t centreY);
  // The Lambert sum of each point (the ambient term, each light in front of
  // the surface, saturated at 1) times scale, truncated toward zero.
  void (*lambertScaled)(const LitPoints& points, size_t count, const LightSet& lights, double scale,
                        int32_t* values);
  // Each face's depth (the mean of its corners'), and whether it passes the
  // tests, its normal toward the eye and its corners in front of it (1, else
  // 0).
  void (*faceDepths)(const FaceInputs& faces, size_t count, const Vector3& eye, float* depths,
                     uint8_t* shown);
  // faceDepths of count faces with their inputs read from the records: the
  // depths (view z) of faces[i]'s corners among vertices, the world position
  // of its corner A and of its normal point.
  void (*faceDepthsOfRecords)(const Face* faces, size_t count, const ScenePoint* vertices,
                              const Vector3& eye, float* depths, uint8_t* shown);
  // lambertScaled of faces faces[which[0]] to faces[which[count - 1]], each
  // lit at its corner A (among vertices) with its normal point's world
  // position as the normal.
  void (*lambertOfFaces)(const Face* faces, const uint32_t* which, size_t count,
                         const ScenePoint* vertices, const LightSet& lights, double scale,
                         int32_t* values);
  // lambertScaled of each of count vertices whose normal point (its
  // normalPoint) is one of the normalCount normals, lit at its world position
  // with that normal point's: values[v] for vertex v; the values of the other
  // vertices are left as they are.
  void (*lambertOfVertices)(const ScenePoint* vertices, size_t count, const NormalPoint* normals,
                            size_t normalCount, const LightSet& lights, double scale,
                            int32_t* values);
  // The faces of count sorted face entries, each one's low 32 bits its
  // face's place times two, plus one when the face passed the tests:
  // order[i] is the face of entries[i], and toDraw holds the faces that
  // passed, in that order; returns how many. Any of toDraw's count places
  // may be written.
  size_t (*facesOfEntries)(const uint64_t* entries, size_t count, uint32_t* order,
                           uint32_t* toDraw);
};

// The plain kernels, which the vector tables also take where a vector kernel
// measured no faster (the turns and the camera transform with SSE2's two
// lanes of double, where moving the records into lanes and back costs as
// much as the arithmetic saves).
namespace plain {
void turnPoints(ScenePoint* points, size_t count, const RotationBlock& block);
void turnNormals(NormalPoint* first, size_t stride, size_t count, const Vector3& pivot,
                 const RotationBlock& block);
void viewAndProject(ScenePoint* points, size_t count, const ViewFrame& view, int16_t centreX,
                    int16_t centreY);
void lambertScaled(const LitPoints& points, size_t count, const LightSet& lights, double scale,
                   int32_t* values);
void faceDepths(const FaceInputs& faces, size_t count, const Vector3& eye, float* depths,
                uint8_t* shown);
void faceDepthsOfRecords(const Face* faces, size_t count, const ScenePoint* vertices,
                         const Vector3& eye, float* depths, uint8_t* shown);
void lambertOfFaces(const Face* faces, const uint32_t* which, size_t count,
                    const ScenePoint* vertices, const LightSet& lights, double scale,
                    int32_t* values);
void lambertOfVertices(const ScenePoint* vertices, size_t count, const NormalPoint* normals,
                       size_t normalCount, const LightSet& lights, double scale, int32_t* values);
size_t facesOfEntries(const uint64_t* entries, size_t count, uint32_t* order, uint32_t* toDraw);
}  // namespace plain

// The tables, each built only where its instruction set can be compiled.
extern const Kernels kScalarKernels;
#if defined(__x86_64__)
extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;
#endif
#if defined(__EMSCRIPTEN__)
extern const Kernels kWasmKernels;
#endif

// The table in force; the best this CPU runs until useInstructionSet.
const Kernels& kernels();
// The best instruction set this CPU and build run, and whether one can run.
InstructionSet bestInstructionSet();
bool supported(InstructionSet set);
// Puts the kernels of a supported instruction set in force (false, and
// nothing changed, for one that is not). Called before the drawing threads
// work, never while they do.
bool useInstructionSet(InstructionSet set);

// The names of the switch: scalar, sse2, avx2, avx512, wasm128.
const char* nameOf(InstructionSet set);
std::optional<InstructionSet> instructionSetNamed(std::string_view name);

}  // namespace simd
