// The first two jobs of a frame drawn on the threads: the points (turned,
// into camera space and onto the screen, lit, projected; the dots listed)
// and the faces (turned, keyed, tested, made into lit items and spread into
// their object's buckets).
#include <algorithm>

#include "display/video.h"
#include "render/face_depths.h"
#include "render/face_tests.h"
#include "render/frame_jobs.h"
#include "render/lighting.h"
#include "render/pipeline_sort.h"
#include "scene/camera_view.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/turn_pairs.h"

namespace frame_draw {

PlaceArrays placeArrays;

// The first job's work on the vertices begin to end - 1 of one object: their
// projected corners, and the dots of an object drawn as dots.
void pointsOfPart(Part& part, const camera_view::ViewAxes* axes, const simd::LightSet& lights,
                  WorkerState& state) {
  const ObjectJob& job = framePlan.jobs[part.job];
  MeshObject& object = *job.object;
  ScenePoint* vertices = object.vertices.data() + (part.begin - job.firstVertex);
  const size_t count = part.end - part.begin;
  NormalPoint* normals = object.normalPoints.data();
  const size_t normalCount = object.normalPoints.size();
  const Vector3 pivot = object.normalOrigin;
  const int16_t centreX = Display.ScreenCentreX, centreY = Display.ScreenCentreY;
  const simd::Kernels& kernels = simd::kernels();
  if (job.turn) kernels.turnPoints(vertices, count, object.rotation);
  if (job.transform && axes != nullptr) {
    for (size_t v = 0; v < count; ++v) {
      camera_view::viewAndProject(vertices[v], *axes, centreX, centreY);
    }
  }
  if (job.turn && job.normalsWithVertices) {
    // The normal points of these vertices lie one after another, in the
    // vertices' order.
    size_t firstNormal = normalCount, endNormal = 0;
    for (size_t v = 0; v < count; ++v) {
      const uint32_t at = vertices[v].normalPoint;
      if (at >= normalCount) continue;
      firstNormal = std::min<size_t>(firstNormal, at);
      endNormal = std::max<size_t>(endNormal, size_t{at} + 1);
    }
    if (firstNormal < endNormal) {
      kernels.turnNormals(normals + firstNormal, sizeof(NormalPoint), endNormal - firstNormal,
                          pivot, object.rotation);
    }
  }
  if (job.shadesLit) shadeVertices(vertices, count, normals, normalCount, lights);
  ProjectedCorner* corners = &placeArrays.projected[part.begin];
  for (size_t v = 0; v < count; ++v) corners[v] = projectedOf(vertices[v]);
  uint32_t dots = 0;
  if (job.dots) {
    DotPosition* positions = &placeArrays.dotPositions[part.begin];
    for (size_t v = 0; v < count; ++v) {
      ItemBox box;
      if (!dotOnScreen(vertices[v], box)) continue;
      state.add(box);
      positions[dots++] = {vertices[v].screenX, vertices[v].screenY};
    }
  }
  part.shown = dots;
}

// The first job's turn of normal points that are not turned with a vertex.
void looseNormalsOfPart(const Part& part) {
  const ObjectJob& job = framePlan.jobs[part.job];
  MeshObject& object = *job.object;
  NormalPoint* normals = object.normalPoints.data();
  const Vector3 pivot = object.normalOrigin;
  simd::kernels().turnNormals(normals + (part.begin - job.firstLoose), sizeof(NormalPoint),
                              part.end - part.begin, pivot, object.rotation);
}

// The first job's look at last frame's order: each face's place in it, for
// the faces job, which goes through the faces as they lie in memory and
// keys each by its place so that the sort keeps faces of equal depth in last
// frame's order.
void placesOfPart(const Part& part) {
  const ObjectJob& job = framePlan.jobs[part.job];
  const uint32_t* order = job.lastOrder;
  uint32_t* places = &placeArrays.lastPlaces[job.firstFace];
  const size_t count = job.faceCount;
  for (size_t i = part.begin - job.firstFace; i < part.end - job.firstFace; ++i) {
    const uint32_t face = order[i];
    if (face < count) places[face] = static_cast<uint32_t>(i);
  }
}

namespace {

// How far ahead of the pass over the faces in last frame's order their
// records are asked for.
constexpr size_t kFaceAhead = 32;
constexpr size_t kCornersAhead = 16;

// The second job's work on the faces begin to end - 1 of one object's
// places: the faces as they lie in memory when kInMemory, each keyed by its
// place in last frame's order; otherwise the faces of those places in last
// frame's order. An item lies at its face's place in the job.
template <bool kInMemory>
void facesOfPartIn(Part& part, const FaceTests& tests, const simd::LightSet& lights,
                   WorkerState& state) {
  const ObjectJob& job = framePlan.jobs[part.job];
  MeshObject& object = *job.object;
  Face* faces = object.faces.data();
  const ProjectedCorner* corners = &placeArrays.projected[job.firstVertex];
  const uint32_t* order = job.lastOrder;
  const uint32_t* lastPlaces = &placeArrays.lastPlaces[job.firstFace];
  const auto lastPlace = static_cast<uint32_t>(job.faceCount - 1);
  // The face at place i.
  const auto faceAt = [order](size_t i) -> size_t { return kInMemory ? i : order[i]; };
  const size_t first = part.begin - job.firstFace, last = part.end - job.firstFace;
  const depth_order::Buckets buckets = job.buckets;
  uint32_t* starts = faceSort.bucketStarts.data() + part.starts;
  std::fill_n(starts, buckets.count + 1, 0u);
  // The arrays taken once, not again after every call in the loop.
  DrawItem* items = placeArrays.items.get();
  uint32_t* rows = placeArrays.rows.get();
  const TextureImage** textures = placeArrays.itemTextures.get();
  uint64_t* entries = placeArrays.entries.get();
  uint32_t low = UINT32_MAX, high = 0, shown = 0;
  // A block of faces at a time: their normals turned, then their depths and
  // tests side by side, then each keyed and, when it passes, made an item.
  float depths[face_depths::kBlock];
  uint8_t passed[face_depths::kBlock];
  // The flat items of a block, lit together once the block's items are made:
  // corner A's world position and the face normal (what flatColourAt lights),
  // and the item's place.
  float px[face_depths::kBlock], py[face_depths::kBlock], pz[face_depths::kBlock];
  float nx[face_depths::kBlock], ny[face_depths::kBlock], nz[face_depths::kBlock];
  size_t flatAt[face_depths::kBlock];
  int32_t colours[face_depths::kBlock];
  const simd::Kernels& kernels = simd::kernels();
  for (size_t blockFirst = first; blockFirst < last; blockFirst += face_depths::kBlock) {
    const size_t blockEnd = std::min(last, blockFirst + face_depths::kBlock);
    if constexpr (kInMemory) {
      if (job.turn) {
        kernels.turnNormals(&faces[blockFirst].normalPoint, sizeof(Face), blockEnd - blockFirst,
                            object.normalOrigin, object.rotation);
      }
    } else {
      for (size_t i = blockFirst; i < blockEnd; ++i) {
        if (i + kFaceAhead < last) {
          // Both lines a face may lie across.
          const char* ahead = reinterpret_cast<const char*>(&faces[order[i + kFaceAhead]]);
          __builtin_prefetch(ahead);
          __builtin_prefetch(ahead + sizeof(Face) - 1);
        }
        if (i + kCornersAhead < last) {
          const Face& ahead = faces[order[i + kCornersAhead]];
          __builtin_prefetch(&corners[ahead.vertexA]);
          __builtin_prefetch(&corners[ahead.vertexB]);
          __builtin_prefetch(&corners[ahead.vertexC]);
        }
        if (job.turn) {
          Face& face = faces[order[i]];
          turnXYZ(face.normalPoint.local, job.pairs);
          placeAbout(face.normalPoint.world, face.normalPoint.local, object.normalOrigin);
        }
      }
    }
    face_depths::depthsAndTests(
        faces, [&](size_t k) { return faceAt(blockFirst + k); }, blockEnd - blockFirst, tests,
        job.test, [corners](uint16_t v) { return corners[v].depth; },
        [corners](uint16_t v) -> const Vector3& { return corners[v].world; }, depths, passed);
    size_t flats = 0;
    for (size_t i = blockFirst; i < blockEnd; ++i) {
      const Face& face = faces[faceAt(i)];
      const uint32_t key = depth_order::farFirstKey(depths[i - blockFirst]);
      const size_t at = job.firstFace + i;
      ItemBox box;
      // Places fit in 31 bits: no object holds 2^31 faces.
      uint32_t payload = (kInMemory ? std::min(lastPlaces[i], lastPlace) : static_cast<uint32_t>(i))
                         << 1;
      if (passed[i - blockFirst] != 0 &&
          itemOfFace(object, corners, face, items[at], box, job.shadesLit, false)) {
        payload |= kShown;
        if (items[at].kind == ItemKind::kFlat) {
          const Vector3& position = corners[face.vertexA].world;
          const Vector3& normal = face.normalPoint.world;
          px[flats] = position.x;
          py[flats] = position.y;
          pz[flats] = position.z;
          nx[flats] = normal.x;
          ny[flats] = normal.y;
          nz[flats] = normal.z;
          flatAt[flats++] = at;
        }
        rows[at] = rowsOf(box);
        // Only a textured item's texture is kept: the others leave its line
        // alone, and the threads of the bands read no line of it.
        if (isTextured(items[at].kind)) textures[at] = face.texture;
        state.add(box);
        ++shown;
      }
      entries[at] = depth_order::entryOf(key, payload);
      ++starts[buckets.of(key) + 1];
      low = std::min(low, key);
      high = std::max(high, key);
    }
    if (flats > 0) {
      kernels.lambertScaled({px, py, pz, nx, ny, nz}, flats, lights, kColourScale, colours);
      for (size_t k = 0; k < flats; ++k) items[flatAt[k]].value = static_cast<int16_t>(colours[k]);
    }
  }
  part.lowKey = low;
  part.highKey = high;
  part.shown = shown;
  depth_order::spreadCounted(&entries[part.begin], part.end - part.begin, buckets, starts,
                             &placeArrays.spread[part.begin]);
}

}  // namespace

void facesOfPart(Part& part, const FaceTests& tests, const simd::LightSet& lights,
                 WorkerState& state) {
  if (framePlan.facesInMemoryOrder) {
    facesOfPartIn<true>(part, tests, lights, state);
  } else {
    facesOfPartIn<false>(part, tests, lights, state);
  }
}

}  // namespace frame_draw
