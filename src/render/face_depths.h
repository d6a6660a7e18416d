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
#include "scene/face_inputs.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

namespace face_depths {

// Faces gathered a block at a time, so that the arrays stay in the nearest
// cache.
constexpr size_t kBlock = simd::kFaceInputsBlock;

// For faces faces[at(0)] to faces[at(count - 1)]: depths[i] is the depth of
// face at(i), shown[i] 1 when it passes the tests (never without a camera,
// nor unless `test`). depthOf(v) and worldOf(v) give vertex v's depth and
// world position.
template <typename At, typename DepthOf, typename WorldOf>
void depthsAndTests(const Face* faces, At at, size_t count, const FaceTests& tests, bool test,
                    DepthOf depthOf, WorldOf worldOf, float* depths, uint8_t* shown) {
  const simd::Kernels& kernels = simd::kernels();
  const bool any = test && tests.camera;
  simd::forEachBlockOfInputs(faces, at, count, depthOf, worldOf,
                             [&](const simd::FaceInputs& inputs, size_t n, size_t first) {
                               kernels.faceDepths(inputs, n, tests.eye, depths + first,
                                                  shown + first);
                               if (!any) std::fill_n(shown + first, n, uint8_t{0});
                             });
}

// The same for faces[0] to faces[count - 1] of the object whose vertices are
// given, the inputs read from the records by the kernel itself.
inline void depthsAndTests(const Face* faces, size_t count, const FaceTests& tests, bool test,
                           const ScenePoint* vertices, float* depths, uint8_t* shown) {
  simd::kernels().faceDepthsOfRecords(faces, count, vertices, tests.eye, depths, shown);
  if (!(test && tests.camera)) std::fill_n(shown, count, uint8_t{0});
}

}  // namespace face_depths
