// One frame of the scene: every object's points into camera space and onto the
// screen, objects and faces sorted far to near (painter's algorithm), back
// faces and faces reaching behind the eye dropped, the rest drawn by shading
// mode.
#include "render/pipeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/video.h"
#include "render/depth_range.h"
#include "render/face_depths.h"
#include "render/face_tests.h"
#include "render/frame_workers.h"
#include "render/lighting.h"
#include "render/pipeline_sort.h"
#include "render/plot_dot.h"
#include "render/shading_modes.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

namespace {

constexpr uint8_t kDotColour = 255;
// Points worth a thread of their own in the camera transform.
constexpr size_t kPointsPerThread = 1024;
constexpr size_t kCacheLine = 64;

// The depth of an object is that of its midpoint; larger is farther.
float objectDepth(const MeshObject* object) {
  return object->midpoint != nullptr ? object->midpoint->view.z : NAN;
}

// The per-frame work arrays of the face sort, grown to the largest object:
// the entries (depth key, then the face's place in faces and whether it
// passed the tests) in last frame's order, and the faces to draw in this
// frame's order.
std::vector<uint64_t> sortEntries;
std::vector<uint32_t> facesToDraw;
// Each face's depth, its depth key and whether it passed the tests, by its
// place in faces.
std::vector<float> faceDepths;
std::vector<uint32_t> faceKeys;
std::vector<uint8_t> faceShown;

// Hands a face that passed the tests to the drawing operation of its code.
void dispatch(MeshObject& object, const Face& face) {
  switch (face.shadingMode) {
    case 2:
      drawWireframe(object, face);
      break;
    case 3:
    case 4:
      drawFlat(object, face);
      break;
    case 5:
    case 6:
    case 7:
      drawGouraud(object, face);
      break;
    case 9:
    case 10:
      drawTextured(object, face);
      break;
    default:
      // 8 and codes outside 1 to 10 draw nothing.
      break;
  }
}

// Sorts the faces farthest first by this frame's depths; the order stays in
// faceOrder for the next frame, and faces of equal depth keep their order.
// Which faces pass the tests does not depend on the order, so that is found
// in the same pass over the faces (dots need no tests), which goes through
// them as they lie in memory; those that pass are left in facesToDraw, in the
// sorted order. Returns how many there are.
size_t sortFaces(MeshObject& object, bool test, bool turnFaceNormals) {
  const size_t count = object.faces.size();
  std::vector<uint32_t>& order = object.faceOrder;
  if (order.size() != count) {
    order.resize(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  }
  // Sized for the largest object, so that later frames allocate nothing.
  if (sortEntries.size() < count) {
    sortEntries.resize(count);
    facesToDraw.resize(count);
    faceDepths.resize(count);
    faceKeys.resize(count);
    faceShown.resize(count);
  }
  const FaceTests tests;
  const Face* faces = object.faces.data();
  const ScenePoint* vertices = object.vertices.data();
  // A block of faces at a time, while it is in the cache: their normals
  // turned (the automatic run's turn), then their depths and tests, their
  // depth keys and the range of the keys, for the sort.
  const simd::Kernels& kernels = simd::kernels();
  depth_order::DepthRange range;
  for (size_t first = 0; first < count; first += face_depths::kBlock) {
    const size_t n = std::min(face_depths::kBlock, count - first);
    // The next block's records asked for (to be written: the turn writes
    // them), a cache line at a time, so that where the frame's faces do not
    // fit in the caches they come from memory while this block is worked on.
    if (first + n < count) {
      const size_t bytes = std::min(face_depths::kBlock, count - first - n) * sizeof(Face);
      const char* next = reinterpret_cast<const char*>(faces + first + n);
      for (size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(next + at, 1);
    }
    if (turnFaceNormals) {
      kernels.turnNormals(&object.faces[first].normalPoint, sizeof(Face), n, object.normalOrigin,
                          object.rotation);
    }
    face_depths::depthsAndTests(faces + first, n, tests, test, vertices, faceDepths.data() + first,
                                faceShown.data() + first);
    depth_order::farFirstKeys(faceDepths.data() + first, n, faceKeys.data() + first);
    range.add(faceDepths.data() + first, n);
  }
  // The entries in last frame's order (read through it, where the faces'
  // places in it were once written through it). Places fit in 31 bits: no
  // object holds 2^31 faces.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t f = order[i];
    sortEntries[i] = depth_order::entryOf(faceKeys[f], f << 1 | faceShown[f]);
  }
  depth_order::sortByKey(sortEntries.data(), count, range.lowKey(), range.highKey());
  return kernels.facesOfEntries(sortEntries.data(), count, order.data(), facesToDraw.data());
}

}  // namespace

void releaseFaceSortArrays() {
  std::vector<uint64_t>().swap(sortEntries);
  std::vector<uint32_t>().swap(facesToDraw);
  std::vector<float>().swap(faceDepths);
  std::vector<uint32_t>().swap(faceKeys);
  std::vector<uint8_t>().swap(faceShown);
  releaseLightingArrays();
}

void transformObjects(Scene& scene) {
  for (MeshObject* object : scene.objects) transformPoints(*object);
}

void sortObjects(Scene& scene) {
  if (objectCount(scene) < 2) return;
  std::sort(
      scene.objects.begin(), scene.objects.end(), [](const MeshObject* p, const MeshObject* q) {
        return depth_order::farFirstKey(objectDepth(p)) < depth_order::farFirstKey(objectDepth(q));
      });
}

void drawObjects(Scene& scene, bool turnFaceNormals) {
  for (MeshObject* object : scene.objects) drawObject(*object, turnFaceNormals);
}

void turnAndTransformPoints(MeshObject& object) {
  const ProjectionCentre centre = screenCentre();
  if (object.midpoint != nullptr) toCamera(*object.midpoint, centre);
  const simd::Kernels& kernels = simd::kernels();
  ScenePoint* vertices = object.vertices.data();
  const size_t count = object.vertices.size();
  // A block of vertices at a time, transformed while it is in the cache.
  constexpr size_t kBlock = 256;
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = std::min(kBlock, count - first);
    // The next block asked for while this one is worked on, as the faces'
    // pass does.
    if (first + n < count) {
      const size_t bytes = std::min(kBlock, count - first - n) * sizeof(ScenePoint);
      const char* next = reinterpret_cast<const char*>(vertices + first + n);
      for (size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(next + at, 1);
    }
    kernels.turnPoints(vertices + first, n, object.rotation);
    toCameraEach(vertices + first, n, centre);
  }
  kernels.turnNormals(object.normalPoints.data(), sizeof(NormalPoint), object.normalPoints.size(),
                      object.normalOrigin, object.rotation);
}

void transformPoints(MeshObject& object) {
  const ProjectionCentre centre = screenCentre();
  if (object.midpoint != nullptr) toCamera(*object.midpoint, centre);
  // Each vertex on its own: the threads take pieces of the list.
  ScenePoint* vertices = object.vertices.data();
  frame_workers::forEachRange(object.vertices.size(), kPointsPerThread,
                              [&](size_t begin, size_t end, unsigned) {
                                toCameraEach(vertices + begin, end - begin, centre);
                              });
}

void drawObject(MeshObject& object, bool turnFaceNormals) {
  // Sorted whatever the mode, dots included.
  const bool dots = object.shadingMode == kModeDots;
  const size_t count = sortFaces(object, !dots, turnFaceNormals);
  if (dots) {
    drawDots(object, kDotColour);
    return;
  }
  // The faces that passed the tests, first to last in the sorted order.
  drawFacesLit(object, facesToDraw.data(), count);
}

void drawDots(MeshObject& object, uint8_t colour) {
  // Every vertex in front of the eye and on the screen, far side included.
  for (const ScenePoint& vertex : object.vertices) plotDot(vertex, colour);
}

float faceDepth(const MeshObject& object, const Face& face) { return depthOfFace(object, face); }

void drawFace(MeshObject& object, const Face& face) {
  if (FaceTests().passes(object, face)) dispatch(object, face);
}
