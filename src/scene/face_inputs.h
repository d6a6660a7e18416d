// The inputs of the faces' depths and tests, and of their lighting, gathered
// from their records into arrays a block at a time, for a kernel that reads
// arrays.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "scene/face.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

namespace simd {
// Each file of kernels compiles these for its own instruction set, so each
// keeps a copy of its own: the linker must not take one file's (say the
// AVX2 one) for another's.
namespace {

// Faces gathered a block at a time, so that the arrays stay in the nearest
// cache.
constexpr size_t kFaceInputsBlock = 128;

// For faces faces[at(0)] to faces[at(count - 1)]: depthsOf(inputs, n, first)
// is called for each block of n faces from the first, with their inputs in
// arrays. depthOf(v) and worldOf(v) give vertex v's depth and world position.
template <typename At, typename DepthOf, typename WorldOf, typename Kernel>
void forEachBlockOfInputs(const Face* faces, At at, size_t count, DepthOf depthOf, WorldOf worldOf,
                          Kernel depthsOf) {
  float depthA[kFaceInputsBlock], depthB[kFaceInputsBlock], depthC[kFaceInputsBlock];
  float nx[kFaceInputsBlock], ny[kFaceInputsBlock], nz[kFaceInputsBlock];
  float ax[kFaceInputsBlock], ay[kFaceInputsBlock], az[kFaceInputsBlock];
  for (size_t first = 0; first < count; first += kFaceInputsBlock) {
    const size_t n = std::min(kFaceInputsBlock, count - first);
    for (size_t k = 0; k < n; ++k) {
      const Face& face = faces[at(first + k)];
      depthA[k] = depthOf(face.vertexA);
      depthB[k] = depthOf(face.vertexB);
      depthC[k] = depthOf(face.vertexC);
      const Vector3& normal = face.normalPoint.world;
      nx[k] = normal.x;
      ny[k] = normal.y;
      nz[k] = normal.z;
      const Vector3& corner = worldOf(face.vertexA);
      ax[k] = corner.x;
      ay[k] = corner.y;
      az[k] = corner.z;
    }
    depthsOf(FaceInputs{depthA, depthB, depthC, nx, ny, nz, ax, ay, az}, n, first);
  }
}

// The inputs of faces[0] to faces[count - 1] from their vertices' records,
// each block handed to the kernel given.
inline void faceDepthsThrough(void (*kernel)(const FaceInputs&, size_t, const Vector3&, float*,
                                             uint8_t*),
                              const Face* faces, size_t count, const ScenePoint* vertices,
                              const Vector3& eye, float* depths, uint8_t* shown) {
  forEachBlockOfInputs(
      faces, [](size_t f) { return f; }, count,
      [vertices](uint16_t v) { return vertices[v].view.z; },
      [vertices](uint16_t v) -> const Vector3& { return vertices[v].world; },
      [&](const FaceInputs& inputs, size_t n, size_t first) {
        kernel(inputs, n, eye, depths + first, shown + first);
      });
}

// lambertOfFaces through a kernel that reads arrays: the positions and
// normals of faces[which[0]] to faces[which[count - 1]] gathered a block at a
// time.
inline void lambertThrough(void (*kernel)(const LitPoints&, size_t, const LightSet&, double,
                                          int32_t*),
                           const Face* faces, const uint32_t* which, size_t count,
                           const ScenePoint* vertices, const LightSet& lights, double scale,
                           int32_t* values) {
  float px[kFaceInputsBlock], py[kFaceInputsBlock], pz[kFaceInputsBlock];
  float nx[kFaceInputsBlock], ny[kFaceInputsBlock], nz[kFaceInputsBlock];
  for (size_t first = 0; first < count; first += kFaceInputsBlock) {
    const size_t n = std::min(kFaceInputsBlock, count - first);
    for (size_t k = 0; k < n; ++k) {
      const Face& face = faces[which[first + k]];
      const Vector3& at = vertices[face.vertexA].world;
      const Vector3& normal = face.normalPoint.world;
      px[k] = at.x;
      py[k] = at.y;
      pz[k] = at.z;
      nx[k] = normal.x;
      ny[k] = normal.y;
      nz[k] = normal.z;
    }
    kernel({px, py, pz, nx, ny, nz}, n, lights, scale, values + first);
  }
}

// lambertOfVertices through a kernel that reads arrays, the vertices with
// normals gathered a block at a time.
inline void lambertOfVerticesThrough(void (*kernel)(const LitPoints&, size_t, const LightSet&,
                                                    double, int32_t*),
                                     const ScenePoint* vertices, size_t count,
                                     const NormalPoint* normals, size_t normalCount,
                                     const LightSet& lights, double scale, int32_t* values) {
  float px[kFaceInputsBlock], py[kFaceInputsBlock], pz[kFaceInputsBlock];
  float nx[kFaceInputsBlock], ny[kFaceInputsBlock], nz[kFaceInputsBlock];
  uint32_t place[kFaceInputsBlock];
  int32_t lit[kFaceInputsBlock];
  size_t waiting = 0;
  const auto light = [&] {
    kernel({px, py, pz, nx, ny, nz}, waiting, lights, scale, lit);
    for (size_t k = 0; k < waiting; ++k) values[place[k]] = lit[k];
    waiting = 0;
  };
  for (size_t v = 0; v < count; ++v) {
    const ScenePoint& vertex = vertices[v];
    if (vertex.normalPoint >= normalCount) continue;
    const Vector3& normal = normals[vertex.normalPoint].world;
    px[waiting] = vertex.world.x;
    py[waiting] = vertex.world.y;
    pz[waiting] = vertex.world.z;
    nx[waiting] = normal.x;
    ny[waiting] = normal.y;
    nz[waiting] = normal.z;
    place[waiting++] = static_cast<uint32_t>(v);
    if (waiting == kFaceInputsBlock) light();
  }
  if (waiting > 0) light();
}

}  // namespace
}  // namespace simd
