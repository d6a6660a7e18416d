// The plain kernels: the code every vector kernel is measured against, one
// point or face at a time.
#include "scene/camera_view.h"
#include "scene/face_inputs.h"
#include "scene/lambert.h"
#include "scene/local_frame.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/turn_pairs.h"

namespace simd::plain {

void turnPoints(ScenePoint* points, size_t count, const RotationBlock& block) {
  turnEachPoint(points, count, block);
}

// The stride is in bytes, so the normals may sit inside larger records and be turned where they
// lie. Each local is overwritten with its turned value, so turns add up from call to call, while
// world is rebuilt from local and pivot every time.
void turnNormals(NormalPoint* first, size_t stride, size_t count, const Vector3& pivot,
                 const RotationBlock& block) {
  const TurnPairs pairs(block);
  auto* at = reinterpret_cast<unsigned char*>(first);
  for (size_t i = 0; i < count; ++i, at += stride) {
    auto& normal = *reinterpret_cast<NormalPoint*>(at);
    turnXYZ(normal.local, pairs);
    placeAbout(normal.world, normal.local, pivot);
  }
}

void viewAndProject(ScenePoint* points, size_t count, const ViewFrame& view, int16_t centreX,
                    int16_t centreY) {
  // Built once for the whole run, since the eye and the axes are the same for every point.
  const camera_view::ViewAxes axes(view.eye, view.right, view.up, view.forward);
  for (size_t i = 0; i < count; ++i) camera_view::viewAndProject(points[i], axes, centreX, centreY);
}

void lambertScaled(const LitPoints& points, size_t count, const LightSet& lights, double scale,
                   int32_t* values) {
  const auto lightAt = [&](size_t i) { return Vector3{lights.x[i], lights.y[i], lights.z[i]}; };
  for (size_t i = 0; i < count; ++i) {
    const Vector3 position{points.px[i], points.py[i], points.pz[i]};
    const Vector3 normal{points.nx[i], points.ny[i], points.nz[i]};
    values[i] = scaledIntensity(lambertOf(position, normal, lights.count, lightAt), scale);
  }
}

void faceDepths(const FaceInputs& faces, size_t count, const Vector3& eye, float* depths,
                uint8_t* shown) {
  for (size_t i = 0; i < count; ++i) {
    const float a = faces.depthA[i], b = faces.depthB[i], c = faces.depthC[i];
    // The order of the float additions is fixed, a + b before c, because another grouping can
    // round differently and change the last bit of the depth.
    const float sum = a + b;
    depths[i] = (sum + c) / 3.0f;
    // The normal's dot product with the vector from corner A to the eye, in
    // the order dot and difference form it.
    const float x = eye.x - faces.ax[i], y = eye.y - faces.ay[i], z = eye.z - faces.az[i];
    // Summed in double as y, x, z, then rounded to float before the sign is tested. With normal
    // (0, 0, -1), corner A at (0, 0, 200) and the eye at the origin, z is -200 and facing is 200,
    // so the face is turned to the eye.
    const float facing = static_cast<float>(static_cast<double>(faces.ny[i]) * y +
                                            static_cast<double>(faces.nx[i]) * x +
                                            static_cast<double>(faces.nz[i]) * z);
    // An edge-on face (facing 0), a corner at depth 0 or behind, or a NaN gives 0. The depth above
    // is stored either way.
    shown[i] = facing > 0.0f && a > 0.0f && b > 0.0f && c > 0.0f ? 1 : 0;
  }
}

void faceDepthsOfRecords(const Face* faces, size_t count, const ScenePoint* vertices,
                         const Vector3& eye, float* depths, uint8_t* shown) {
  faceDepthsThrough(faceDepths, faces, count, vertices, eye, depths, shown);
}

void lambertOfFaces(const Face* faces, const uint32_t* which, size_t count,
                    const ScenePoint* vertices, const LightSet& lights, double scale,
                    int32_t* values) {
  lambertThrough(lambertScaled, faces, which, count, vertices, lights, scale, values);
}

void lambertOfVertices(const ScenePoint* vertices, size_t count, const NormalPoint* normals,
                       size_t normalCount, const LightSet& lights, double scale, int32_t* values) {
  lambertOfVerticesThrough(lambertScaled, vertices, count, normals, normalCount, lights, scale,
                           values);
}

// The low half of an entry holds the face number shifted left by one, with the draw flag in bit 0:
// 13 is face 6, drawn. The upper 32 bits are dropped here.
size_t facesOfEntries(const uint64_t* entries, size_t count, uint32_t* order, uint32_t* toDraw) {
  size_t drawn = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t low = static_cast<uint32_t>(entries[i]);
    const uint32_t face = low >> 1;
    order[i] = face;
    // Stored without a branch and kept only if the flag advances drawn. Low halves 13, 8, 3 write
    // 6, then 4, then 1 over the 4, and return 2. toDraw therefore needs room for count entries,
    // and what lies past the returned number is meaningless.
    toDraw[drawn] = face;
    drawn += low & 1u;
  }
  return drawn;
}

}  // namespace simd::plain

namespace simd {

// The entries are matched by position, so their order must follow the members of Kernels.
const Kernels kScalarKernels = {InstructionSet::kScalar, false,
                                plain::turnPoints,       plain::turnNormals,
                                plain::viewAndProject,   plain::lambertScaled,
                                plain::faceDepths,       plain::faceDepthsOfRecords,
                                plain::lambertOfFaces,   plain::lambertOfVertices,
                                plain::facesOfEntries};

}  // namespace simd
