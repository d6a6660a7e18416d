// The plan of a frame drawn on the threads: each object's part of the
// frame, the places its points and faces take, and the parts of the chunks
// that the first two jobs cut those places into.
#include <algorithm>
#include <memory>
#include <vector>

#include "render/frame_jobs.h"
#include "render/shading_modes.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"

namespace frame_draw {

FramePlan framePlan;

namespace {

// The faces of an object drawn as dots are turned and sorted but neither
// tested, lit nor drawn: about a sixth of the work of a face drawn.
constexpr size_t kSortedFacesPerDrawnFace = 6;

// Splits the frame's places 0 to total - 1 into chunks and each chunk at the
// objects' borders: parts in order, and each chunk's first part.
void makeParts(size_t total, size_t chunks, size_t ObjectJob::*first, size_t ObjectJob::*count,
               std::vector<Part>& parts, std::vector<size_t>& chunkFirst) {
  parts.clear();
  chunkFirst.assign(chunks + 1, 0);
  size_t job = 0;
  for (size_t chunk = 0; chunk < chunks; ++chunk) {
    chunkFirst[chunk] = parts.size();
    const size_t begin = total * chunk / chunks, end = total * (chunk + 1) / chunks;
    for (size_t at = begin; at < end;) {
      while (framePlan.jobs[job].*first + framePlan.jobs[job].*count <= at) ++job;
      const size_t stop = std::min(end, framePlan.jobs[job].*first + framePlan.jobs[job].*count);
      parts.push_back({static_cast<uint32_t>(job), at, stop, 0, UINT32_MAX, 0, 0});
      at = stop;
    }
  }
  chunkFirst[chunks] = parts.size();
}

template <typename T>
void grow(std::unique_ptr<T[]>& array, size_t count) {
  array.reset(new T[count]);
}

}  // namespace

size_t frameWork(const Scene& scene) {
  size_t work = 0;
  for (const MeshObject* object : scene.objects) {
    work += object->shadingMode == kModeDots ? object->faces.size() / kSortedFacesPerDrawnFace
                                             : object->faces.size();
  }
  return work;
}

size_t facesWorkedOn(const Scene& scene) {
  size_t faces = 0;
  for (const MeshObject* object : scene.objects) faces += object->faces.size();
  return faces;
}

void planFrame(Scene& scene, PointSteps steps) {
  framePlan.jobs.clear();
  framePlan.jobs.reserve(scene.objects.size());
  size_t vertices = 0, loose = 0, faces = 0;
  for (MeshObject* object : scene.objects) {
    ObjectJob job{};
    job.object = object;
    job.turn = steps == PointSteps::kTurnAndTransform;
    job.transform = steps != PointSteps::kNone;
    job.dots = object->shadingMode == kModeDots;
    job.test = !job.dots;
    job.normalsWithVertices = object->normalPointsFollowVertices;
    // Gouraud shading lights a vertex with its vertex normal alike for every
    // face it is a corner of: once for each vertex, with its points. Vertex
    // normals turned on their own are not turned yet there.
    job.shadesLit = job.test &&
                    (object->shadingMode == kModeGouraud || object->shadingMode == kModePhong) &&
                    (job.normalsWithVertices || !job.turn);
    if (job.turn) {
      job.pairs = TurnPairs(object->rotation);
    }
    // Every vertex gets its projected corner.
    job.firstVertex = vertices;
    job.vertexCount = object->vertices.size();
    vertices += job.vertexCount;
    job.firstLoose = loose;
    job.looseCount = job.turn && !job.normalsWithVertices ? object->normalPoints.size() : 0;
    loose += job.looseCount;
    job.firstFace = faces;
    job.faceCount = object->faces.size();
    faces += job.faceCount;
    // The order the sort starts from.
    std::vector<uint32_t>& order = object->faceOrder;
    const size_t count = object->faces.size();
    if (order.size() != count) {
      order.resize(count);
      for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
    }
    KeptFaceSort& kept = object->keptSort;
    kept.spareOrder.resize(count);
    job.lastOrder = order.data();
    job.newOrder = kept.spareOrder.data();
    job.buckets = depth_order::bucketsFor(kept.lowKey, kept.highKey, count);
    framePlan.jobs.push_back(job);
  }
  framePlan.vertexTotal = vertices;
  framePlan.looseTotal = loose;
  framePlan.faceTotal = faces;
  if (faces > placeArrays.faceCapacity) {
    placeArrays.faceCapacity = faces;
    grow(placeArrays.entries, faces);
    grow(placeArrays.spread, faces);
    grow(placeArrays.scratch, faces);
    grow(placeArrays.items, faces);
    grow(placeArrays.itemTextures, faces);
    grow(placeArrays.rows, faces);
    grow(placeArrays.shownList, faces);
    grow(placeArrays.shownItems, faces);
  }
  if (vertices > placeArrays.vertexCapacity) {
    placeArrays.vertexCapacity = vertices;
    grow(placeArrays.projected, vertices);
    grow(placeArrays.dotPositions, vertices);
  }
}

void planChunks(size_t chunks) {
  // The chunks' parts of the points and of the faces.
  makeParts(framePlan.vertexTotal, chunks, &ObjectJob::firstVertex, &ObjectJob::vertexCount,
            framePlan.vertexParts, framePlan.chunkVertexParts);
  makeParts(framePlan.looseTotal, chunks, &ObjectJob::firstLoose, &ObjectJob::looseCount,
            framePlan.looseParts, framePlan.chunkLooseParts);
  makeParts(framePlan.faceTotal, chunks, &ObjectJob::firstFace, &ObjectJob::faceCount,
            framePlan.faceParts, framePlan.chunkFaceParts);
  for (ObjectJob& job : framePlan.jobs) job.dotPartCount = 0;
  for (size_t p = 0; p < framePlan.vertexParts.size(); ++p) {
    ObjectJob& job = framePlan.jobs[framePlan.vertexParts[p].job];
    if (job.dotPartCount++ == 0) job.firstDotPart = p;
  }
  size_t startsNeeded = 0;
  for (ObjectJob& job : framePlan.jobs) job.partCount = 0;
  for (size_t p = 0; p < framePlan.faceParts.size(); ++p) {
    ObjectJob& job = framePlan.jobs[framePlan.faceParts[p].job];
    if (job.partCount++ == 0) job.firstPart = p;
    framePlan.faceParts[p].starts = startsNeeded;
    startsNeeded += job.buckets.count + 1;
  }
  faceSort.bucketStarts.resize(startsNeeded);
}

}  // namespace frame_draw
