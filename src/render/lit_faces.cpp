// Drawing the faces of an object that passed the tests with their lighting
// done first for all of them, by the frame's kernels over arrays: the flat
// colours and texture levels of the faces, and the Gouraud shade of each
// vertex lit with its vertex normal once, not once for every face it is a
// corner of (the same value each time, as it depends on the vertex alone).
#include <algorithm>
#include <vector>

#include "render/flat_batch.h"
#include "render/gouraud_batch.h"
#include "render/lighting.h"
#include "render/rasterisers.h"
#include "render/rasterisers_common.h"
#include "render/shading_modes.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

namespace {

// How far ahead of the drawing the faces' records are asked for, and then
// their corners' screen positions (once the face's record has come in).
constexpr size_t kFaceAhead = 16;
constexpr size_t kCornersAhead = 8;

// Points to be lit, one array per coordinate, and where each result goes.
struct LitBatch {
  std::vector<float> px, py, pz, nx, ny, nz;
  std::vector<uint32_t> place;
  std::vector<int32_t> values;
  size_t count = 0;

  void start(size_t most) {
    for (std::vector<float>* v : {&px, &py, &pz, &nx, &ny, &nz}) {
      if (v->size() < most) v->resize(most);
    }
    if (place.size() < most) {
      place.resize(most);
      values.resize(most);
    }
    count = 0;
  }
  void add(const Vector3& position, const Vector3& normal, uint32_t at) {
    px[count] = position.x;
    py[count] = position.y;
    pz[count] = position.z;
    nx[count] = normal.x;
    ny[count] = normal.y;
    nz[count] = normal.z;
    place[count++] = at;
  }
  void light(const simd::LightSet& lights, double scale) {
    if (count == 0) return;
    simd::kernels().lambertScaled(
        {px.data(), py.data(), pz.data(), nx.data(), ny.data(), nz.data()}, count, lights, scale,
        values.data());
  }
};

// Faces to be lit at their corner A with their face normal, by their places
// in the object's faces, and where each result goes; the kernel reads the
// records itself.
struct FaceBatch {
  std::vector<uint32_t> faces, place;
  std::vector<int32_t> values;
  size_t count = 0;

  void start(size_t most) {
    if (faces.size() < most) {
      faces.resize(most);
      place.resize(most);
      values.resize(most);
    }
    count = 0;
  }
  void add(uint32_t face, uint32_t at) {
    faces[count] = face;
    place[count++] = at;
  }
  void light(const MeshObject& object, const simd::LightSet& lights, double scale) {
    if (count == 0) return;
    simd::kernels().lambertOfFaces(object.faces.data(), faces.data(), count, object.vertices.data(),
                                   lights, scale, values.data());
  }
};

std::vector<float> lightX, lightY, lightZ;
FaceBatch flatFaces;
LitBatch colours, levels;
// By place in the faces drawn: the flat colour or the texture level.
std::vector<int32_t> faceValues;
// By place in the faces drawn: whether the face is a flat triangle, and then
// its corners' screen positions, taken while its record is in the cache so
// that the drawing need not read the face or its corners again.
std::vector<uint8_t> flatAt;
std::vector<uint32_t> flatA, flatB, flatC;
// By vertex: the value its shade is made from, lit with its vertex normal.
std::vector<int32_t> vertexValues;

}  // namespace

simd::LightSet takeSceneLights() {
  const size_t count = currentScene != nullptr ? currentScene->lights.size() : 0;
  lightX.resize(count);
  lightY.resize(count);
  lightZ.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Vector3& at = currentScene->lights[i]->world;
    lightX[i] = at.x;
    lightY[i] = at.y;
    lightZ[i] = at.z;
  }
  return {lightX.data(), lightY.data(), lightZ.data(), count};
}

void shadeVertices(ScenePoint* vertices, size_t count, const NormalPoint* normals,
                   size_t normalCount, const simd::LightSet& lights) {
  // A block of vertices at a time, lit by a kernel that reads the records.
  constexpr size_t kBlock = 128;
  int32_t values[kBlock];
  const simd::Kernels& kernels = simd::kernels();
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = std::min(kBlock, count - first);
    ScenePoint* block = vertices + first;
    kernels.lambertOfVertices(block, n, normals, normalCount, lights, kColourScale, values);
    for (size_t k = 0; k < n; ++k) {
      if (block[k].normalPoint < normalCount) block[k].shade = static_cast<int16_t>(values[k]);
    }
  }
}

namespace {

bool litByVertexNormals(const Face& face) {
  switch (face.shadingMode) {
    case 5:
    case 7:
      return true;
    case 9:
    case 10:
      return face.texture == nullptr;
    default:
      return false;
  }
}

// Whether a face is a Gouraud triangle whose corners are all lit by their
// vertex normals, whose shades come from vertexValues.
bool gouraudLitByVertices(const MeshObject& object, const Face& face) {
  switch (face.shadingMode) {
    case 5:
    case 7:
      break;
    case 9:
    case 10:
      if (face.texture != nullptr) return false;
      break;
    default:
      return false;
  }
  const ScenePoint* v = object.vertices.data();
  return v[face.vertexA].normalPoint != kNoNormalPoint &&
         v[face.vertexB].normalPoint != kNoNormalPoint &&
         v[face.vertexC].normalPoint != kNoNormalPoint;
}

// fillGouraudTriangle of such a face, with the shades of its corners set from
// vertexValues, through the batch (the kernel leaves the values of vertices
// without one of the object's normal points as they were).
void addGouraudLit(MeshObject& object, const Face& face, raster::GouraudBatch& batch) {
  ScenePoint* v = object.vertices.data();
  ScenePoint& a = v[face.vertexA];
  ScenePoint& b = v[face.vertexB];
  ScenePoint& c = v[face.vertexC];
  a.shade = static_cast<int16_t>(vertexValues[face.vertexA]);
  b.shade = static_cast<int16_t>(vertexValues[face.vertexB]);
  c.shade = static_cast<int16_t>(vertexValues[face.vertexC]);
  batch.add(a.screenX, a.screenY, a.shade, b.screenX, b.screenY, b.shade, c.screenX, c.screenY,
            c.shade);
}

}  // namespace

void drawFacesLit(MeshObject& object, const uint32_t* order, size_t count) {
  const Face* faces = object.faces.data();
  const ScenePoint* vertices = object.vertices.data();
  const simd::LightSet lights = takeSceneLights();
  if (faceValues.size() < count) faceValues.resize(count);
  if (flatAt.size() < count) flatAt.resize(count);
  const bool readsRows = simd::kernels().readsRows;
  flatFaces.start(readsRows ? count : 0);
  colours.start(readsRows ? 0 : count);
  levels.start(count);
  bool vertexNormals = false;
  // The arrays' starts in locals: the stores through them could otherwise
  // change the vectors' own pointers, as far as the compiler knows.
  uint8_t* const isFlat = flatAt.data();
  // The corners' arrays are grown at the first flat face.
  bool anyFlat = false;
  uint32_t* cornersA = nullptr;
  uint32_t* cornersB = nullptr;
  uint32_t* cornersC = nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (i + kFaceAhead < count) __builtin_prefetch(&faces[order[i + kFaceAhead]]);
    if (i + kCornersAhead < count) {
      __builtin_prefetch(&vertices[faces[order[i + kCornersAhead]].vertexA].world);
    }
    const Face& face = faces[order[i]];
    const auto at = static_cast<uint32_t>(i);
    isFlat[i] = 0;
    switch (face.shadingMode) {
      case 3:
      case 4:
        if (!anyFlat) {
          anyFlat = true;
          for (std::vector<uint32_t>* v : {&flatA, &flatB, &flatC}) {
            if (v->size() < count) v->resize(count);
          }
          cornersA = flatA.data();
          cornersB = flatB.data();
          cornersC = flatC.data();
        }
        isFlat[i] = 1;
        cornersA[i] = raster::packedCorner(vertices[face.vertexA]);
        cornersB[i] = raster::packedCorner(vertices[face.vertexB]);
        cornersC[i] = raster::packedCorner(vertices[face.vertexC]);
        // The light direction is taken at corner A. Where the kernels read
        // the records' rows, only the face is noted; elsewhere its inputs
        // are gathered here, while its record is in the cache.
        if (readsRows) {
          flatFaces.add(order[i], at);
        } else {
          colours.add(vertices[face.vertexA].world, face.normalPoint.world, at);
        }
        break;
      case 9:
      case 10:
        if (face.texture != nullptr) {
          if (face.shadingMode == kModeTextureLit) {
            levels.add(vertices[face.vertexA].world, face.normalPoint.world, at);
          } else {
            faceValues[i] = kFullTextureLevel;
          }
          break;
        }
        [[fallthrough]];
      default:
        vertexNormals = vertexNormals || litByVertexNormals(face);
        break;
    }
  }
  flatFaces.light(object, lights, kColourScale);
  colours.light(lights, kColourScale);
  levels.light(lights, kLevelScale);
  for (size_t k = 0; k < flatFaces.count; ++k) faceValues[flatFaces.place[k]] = flatFaces.values[k];
  for (const LitBatch* batch : {&colours, &levels}) {
    for (size_t k = 0; k < batch->count; ++k) faceValues[batch->place[k]] = batch->values[k];
  }
  if (vertexNormals) {
    // Each vertex with a normal point lit with it, by a kernel that reads the
    // records.
    const size_t vertexTotal = object.vertices.size();
    if (vertexValues.size() < vertexTotal) vertexValues.resize(vertexTotal);
    simd::kernels().lambertOfVertices(vertices, vertexTotal, object.normalPoints.data(),
                                      object.normalPoints.size(), lights, kColourScale,
                                      vertexValues.data());
  }

  // Flat and Gouraud triangles are set up several at once.
  raster::FlatBatch flat;
  raster::GouraudBatch gouraud;
  for (size_t i = 0; i < count; ++i) {
    if (anyFlat && isFlat[i] != 0) {
      // A run of flat faces, from the corners taken above. The triangles
      // held in one batch are drawn before any face after them.
      gouraud.flush();
      size_t end = i + 1;
      while (end < count && isFlat[end] != 0) ++end;
      flat.addRun(cornersA + i, cornersB + i, cornersC + i, faceValues.data() + i, end - i);
      i = end - 1;
      continue;
    }
    if (i + kFaceAhead < count) __builtin_prefetch(&faces[order[i + kFaceAhead]]);
    if (i + kCornersAhead < count) {
      const Face& ahead = faces[order[i + kCornersAhead]];
      __builtin_prefetch(&vertices[ahead.vertexA].screenX);
      __builtin_prefetch(&vertices[ahead.vertexB].screenX);
      __builtin_prefetch(&vertices[ahead.vertexC].screenX);
    }
    const Face& face = faces[order[i]];
    if (gouraudLitByVertices(object, face)) {
      flat.flush();
      addGouraudLit(object, face, gouraud);
      continue;
    }
    flat.flush();
    gouraud.flush();
    switch (face.shadingMode) {
      case 2:
        drawWireframe(object, face);
        break;
      case 5:
      case 6:
      case 7:
        drawGouraud(object, face);
        break;
      case 9:
      case 10:
        if (face.texture == nullptr) {
          drawGouraud(object, face);
        } else if (TexturedTriangleRoutine != nullptr) {
          TexturedTriangleRoutine(object, face, *face.texture, faceValues[i]);
        }
        break;
      default:
        // 8 and codes outside 1 to 10 draw nothing.
        break;
    }
  }
  flat.flush();
  gouraud.flush();
}

void releaseLightingArrays() {
  for (std::vector<float>* v : {&lightX, &lightY, &lightZ}) std::vector<float>().swap(*v);
  flatFaces = FaceBatch{};
  for (LitBatch* batch : {&colours, &levels}) *batch = LitBatch{};
  std::vector<int32_t>().swap(faceValues);
  std::vector<uint8_t>().swap(flatAt);
  for (std::vector<uint32_t>* v : {&flatA, &flatB, &flatC}) std::vector<uint32_t>().swap(*v);
  std::vector<int32_t>().swap(vertexValues);
}
