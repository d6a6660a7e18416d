// One frame of the scene: every object's points into camera space and onto the
// screen, objects and faces sorted far to near (painter's algorithm), back
// faces and faces reaching behind the eye dropped, the rest drawn by shading
// mode.
#include "render/pipeline.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "render/face_tests.h"
#include "render/frame_draw.h"
#include "render/frame_workers.h"
#include "render/lighting.h"
#include "render/pipeline_sort.h"
#include "render/plot_dot.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"

namespace {

constexpr uint8_t kDotColour = 255;
constexpr int16_t kModeDots = 1;
// Points worth a thread of their own in the camera transform.
constexpr size_t kPointsPerThread = 1024;

// The depth of an object is that of its midpoint; larger is farther.
float objectDepth(const MeshObject* object) {
  return object->midpoint != nullptr ? object->midpoint->view.z : NAN;
}

// The faces of a sorted array lie anywhere in memory. The passes over them
// ask for the records a few faces ahead, so that their loads overlap instead
// of waiting one after another.
constexpr size_t kFaceAhead = 16;
constexpr size_t kPointsAhead = 8;

// Asks for the face record kFaceAhead places on and for the corners (and the
// normal point, when the pass reads it) of the face kPointsAhead places on.
inline void prefetchAhead(Face* const* faces, size_t i, size_t count, bool withNormal) {
  if (i + kFaceAhead < count) __builtin_prefetch(faces[i + kFaceAhead]);
  if (i + kPointsAhead < count) {
    const Face* ahead = faces[i + kPointsAhead];
    __builtin_prefetch(ahead->vertexA);
    __builtin_prefetch(ahead->vertexB);
    __builtin_prefetch(ahead->vertexC);
    if (withNormal) __builtin_prefetch(ahead->normalPoint);
  }
}

// The per-frame work arrays of the face sort, grown to the largest object:
// the entries (depth key, then the face's place in last frame's order and
// whether it passed the tests), the faces in last frame's order, and the faces
// to draw in this frame's.
std::vector<uint64_t> sortEntries;
std::vector<Face*> lastOrder;
std::vector<Face*> facesToDraw;
constexpr uint64_t kShown = 1;

// Hands a face that passed the tests to the drawing operation of its code.
void dispatch(Face& face) {
  switch (face.shadingMode) {
    case 2:
      drawWireframe(face);
      break;
    case 3:
    case 4:
      drawFlat(face);
      break;
    case 5:
    case 6:
    case 7:
      drawGouraud(face);
      break;
    case 9:
    case 10:
      drawTextured(face);
      break;
    default:
      // 8 and codes outside 1 to 10 draw nothing.
      break;
  }
}

// The faces of a large object in memory order, kept from frame to frame: the
// sorted array lies anywhere in memory, while the faces, their normal points
// and their corners were made one after another. The pass that finds the keys
// and the tests goes through them in this order instead.
struct MemoryOrder {
  std::vector<Face*> sorted;     // the object's faces as the last sort left them
  std::vector<Face*> byAddress;  // the same faces by increasing address
  std::vector<uint32_t> place;   // where byAddress[j] stands in sorted
  std::vector<uint32_t> moved;   // work array: a face's new place by its old one
};
constexpr size_t kMemoryOrderFrom = 256;  // faces; smaller objects stay in cache anyway
std::unordered_map<const MeshObject*, MemoryOrder> memoryOrders;

// The object's memory order, rebuilt when its faces are not those the last
// sort left (a new object, or faces changed by others). Everything in it
// follows from the faces array alone, so an entry left by an object that no
// longer exists is used only when it matches the faces exactly.
MemoryOrder& memoryOrderOf(const MeshObject& object) {
  MemoryOrder& order = memoryOrders[&object];
  const std::vector<Face*>& faces = object.faces;
  if (order.sorted != faces) {
    const size_t count = faces.size();
    order.sorted = faces;
    order.byAddress = faces;
    std::sort(order.byAddress.begin(), order.byAddress.end(), std::less<Face*>());
    // Where each face stands; a face listed twice keeps one place per listing.
    std::vector<uint32_t> places(count);
    for (size_t i = 0; i < count; ++i) places[i] = static_cast<uint32_t>(i);
    std::stable_sort(places.begin(), places.end(), [&](uint32_t p, uint32_t q) {
      return std::less<Face*>()(faces[p], faces[q]);
    });
    order.place = std::move(places);
    order.moved.resize(count);
  }
  return order;
}

// The entry of one face for the sort: its depth key, its place in last
// frame's order and whether it passed the tests.
inline uint64_t entryOfFace(const Face& face, size_t place, bool test, const FaceTests& tests) {
  const uint32_t key = depth_order::farFirstKey(faceDepth(face));
  const bool shown = test && tests.passes(face);
  // Places fit in 31 bits: no object holds 2^31 faces.
  return depth_order::entryOf(key, static_cast<uint32_t>(place << 1) | (shown ? kShown : 0));
}

// Sorts the faces farthest first by this frame's depths; the order stays in
// the faces array (and the depths in faceKeys) for the next frame, and faces
// of equal depth keep their order. Which faces pass the tests does not depend
// on the order, so that is found in the same pass over the faces, while their
// records are at hand (dots need no tests); those that pass are left in
// facesToDraw, in the sorted order. Returns how many there are.
size_t sortFaces(MeshObject& object, bool test) {
  std::vector<Face*>& faces = object.faces;
  const size_t count = faces.size();
  // Sized once for the object's faces, so that later frames allocate nothing.
  if (object.faceKeys.size() != count) object.faceKeys.resize(count);
  if (sortEntries.size() < count) {
    sortEntries.resize(count);
    lastOrder.resize(count);
    facesToDraw.resize(count);
  }
  const FaceTests tests;
  MemoryOrder* order = count >= kMemoryOrderFrom ? &memoryOrderOf(object) : nullptr;
  Face* const* previous;
  // The lowest and highest keys, for the sort.
  uint32_t low = UINT32_MAX, high = 0;
  const auto note = [&](uint64_t entry) {
    const uint32_t key = depth_order::keyOfEntry(entry);
    low = std::min(low, key);
    high = std::max(high, key);
    return entry;
  };
  if (order != nullptr) {
    const uint32_t* place = order->place.data();
    Face* const* byAddress = order->byAddress.data();
    for (size_t j = 0; j < count; ++j) {
      // Memory order still leaves gaps between the blocks the faces were
      // made in.
      if (j + kFaceAhead < count) __builtin_prefetch(byAddress[j + kFaceAhead]);
      sortEntries[place[j]] = note(entryOfFace(*byAddress[j], place[j], test, tests));
    }
    previous = order->sorted.data();
  } else {
    for (size_t i = 0; i < count; ++i) {
      prefetchAhead(faces.data(), i, count, test);
      lastOrder[i] = faces[i];
      sortEntries[i] = note(entryOfFace(*faces[i], i, test, tests));
    }
    previous = lastOrder.data();
  }
  depth_order::sortByKey(sortEntries.data(), count, low, high);
  size_t drawn = 0;
  uint32_t* moved = order != nullptr ? order->moved.data() : nullptr;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t entry = sortEntries[i];
    const uint32_t from = static_cast<uint32_t>(entry) >> 1;
    Face* face = previous[from];
    faces[i] = face;
    object.faceKeys[i] = depth_order::depthOfKey(depth_order::keyOfEntry(entry));
    facesToDraw[drawn] = face;
    drawn += entry & kShown;
    if (moved != nullptr) moved[from] = static_cast<uint32_t>(i);
  }
  if (order != nullptr) {
    for (uint32_t& place : order->place) place = moved[place];
    std::copy(faces.begin(), faces.end(), order->sorted.begin());
  }
  return drawn;
}

}  // namespace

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

void drawObjects(Scene& scene) {
  if (frame_draw::drawsInParallel(scene)) {
    frame_draw::drawObjectsInParallel(scene);
    return;
  }
  for (MeshObject* object : scene.objects) drawObject(*object);
}

void transformPoints(MeshObject& object) {
  if (object.midpoint != nullptr) toCamera(*object.midpoint);
  // Each vertex on its own: the threads take pieces of the list.
  ScenePoint* const* vertices = object.vertices.data();
  frame_workers::forEachRange(
      object.vertices.size(), kPointsPerThread,
      [&](size_t begin, size_t end, unsigned) { toCameraEach(vertices + begin, end - begin); });
}

void drawObject(MeshObject& object) {
  // Sorted whatever the mode, dots included.
  const bool dots = object.shadingMode == kModeDots;
  const size_t count = sortFaces(object, !dots);
  if (dots) {
    drawDots(object, kDotColour);
    return;
  }
  // The faces that passed the tests, first to last in the sorted order.
  Face* const* faces = facesToDraw.data();
  for (size_t i = 0; i < count; ++i) {
    prefetchAhead(faces, i, count, true);
    dispatch(*faces[i]);
  }
}

void drawDots(MeshObject& object, uint8_t colour) {
  // Every vertex in front of the eye and on the screen, far side included.
  for (const ScenePoint* vertex : object.vertices) plotDot(*vertex, colour);
}

float faceDepth(const Face& face) { return depthOfFace(face); }

void releasePipelineCaches() { memoryOrders.clear(); }

void drawFace(Face& face) {
  if (FaceTests().passes(face)) dispatch(face);
}
