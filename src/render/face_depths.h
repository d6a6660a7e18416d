// The depth keys' depths and the tests of many faces at once, by the kernels
// in force: each face's inputs gathered into arrays a block at a time, then
// computed side by side, with exactly the values of depthOfFace and
// FaceTests::passes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/face_tests.h"
#include "scene/face.h"
#include "scene/simd_kernels.h"

namespace face_depths {

// Faces gathered a block at a time, so that the arrays stay in the nearest
// cache.
constexpr size_t kBlock = 128;

// For faces faces[at(0)] to faces[at(count - 1)]: depths[i] is the depth of
// face at(i), shown[i] 1 when it passes the tests (never without a camera,
// nor unless `test`). depthOf(v) and worldOf(v) give vertex v's depth and
// world position.
template <typename At, typename DepthOf, typename WorldOf>
void depthsAndTests(const Face* faces, At at, size_t count, const FaceTests& tests, bool test,
                    DepthOf depthOf, WorldOf worldOf, float* depths, uint8_t* shown) {
  float depthA[kBlock], depthB[kBlock], depthC[kBlock];
  float nx[kBlock], ny[kBlock], nz[kBlock], ax[kBlock], ay[kBlock], az[kBlock];
  const simd::Kernels& kernels = simd::kernels();
  const bool any = test && tests.camera;
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = std::min(kBlock, count - first);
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
    kernels.faceDepths({depthA, depthB, depthC, nx, ny, nz, ax, ay, az}, n, tests.eye,
                       depths + first, shown + first);
    if (!any) std::fill_n(shown + first, n, uint8_t{0});
  }
}

}  // namespace face_depths
