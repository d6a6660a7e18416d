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
FaceChunkCosts faceChunkCosts;

namespace {

// The faces of an object drawn as dots are turned and sorted but neither
// tested, lit nor drawn: about a sixth of the work of a face drawn.
constexpr size_t kSortedFacesPerDrawnFace = 6;

// A face's least cost in a chunk's time, in nanoseconds, so that a piece of
// the places that took no time still counts; and how far one chunk's time a
// face may lie from the frame's average, so that a chunk the system held up
// does not give its places away for good.
constexpr uint64_t kLeastFaceCost = 1;
constexpr double kMostCostRatio = 8.0;

// The chunks' cuts of places 0 to total - 1 into equal numbers of places.
void equalCuts(size_t total, size_t chunks, std::vector<size_t>& cuts) {
  cuts.resize(chunks + 1);
  for (size_t chunk = 0; chunk <= chunks; ++chunk) cuts[chunk] = total * chunk / chunks;
}

// Whether last frame's chunk times were measured on the same objects.
bool costsFit() {
  const FaceChunkCosts& last = faceChunkCosts;
  if (last.objects.size() != framePlan.jobs.size() || last.cuts.size() < 2 ||
      last.times.size() + 1 != last.cuts.size() || last.cuts.back() != framePlan.faceTotal) {
    return false;
  }
  for (size_t j = 0; j < framePlan.jobs.size(); ++j) {
    const ObjectJob& job = framePlan.jobs[j];
    if (last.objects[j].object != reinterpret_cast<uintptr_t>(job.object) ||
        last.objects[j].faceCount != job.faceCount) {
      return false;
    }
  }
  return true;
}

// The chunks' cuts of the frame's faces into about equal work by last
// frame's chunk times, or into equal numbers of faces without them.
void faceCuts(size_t chunks, std::vector<size_t>& cuts) {
  const size_t total = framePlan.faceTotal;
  if (!costsFit()) {
    equalCuts(total, chunks, cuts);
    return;
  }
  const FaceChunkCosts& last = faceChunkCosts;
  const size_t measured = last.times.size();
  // Each measured chunk's cost, its time per face kept within kMostCostRatio
  // of the average.
  std::vector<double>& costs = faceChunkCosts.costs;
  costs.resize(measured);
  double time = 0;
  for (size_t c = 0; c < measured; ++c) time += static_cast<double>(last.times[c].nanoseconds);
  const double average = std::max(time / static_cast<double>(std::max<size_t>(total, 1)),
                                  static_cast<double>(kLeastFaceCost));
  double sum = 0;
  for (size_t c = 0; c < measured; ++c) {
    const double faces = static_cast<double>(last.cuts[c + 1] - last.cuts[c]);
    const double perFace =
        std::clamp(faces > 0 ? static_cast<double>(last.times[c].nanoseconds) / faces : average,
                   average / kMostCostRatio, average * kMostCostRatio);
    costs[c] = perFace * faces;
    sum += costs[c];
  }
  cuts.assign(chunks + 1, 0);
  cuts[chunks] = total;
  size_t piece = 0;
  double before = 0;  // the cost of the measured chunks before `piece`
  for (size_t chunk = 1; chunk < chunks; ++chunk) {
    const double target = sum * static_cast<double>(chunk) / static_cast<double>(chunks);
    while (piece + 1 < measured && before + costs[piece] <= target) before += costs[piece++];
    const size_t begin = last.cuts[piece], length = last.cuts[piece + 1] - begin;
    const double into =
        costs[piece] > 0 ? (target - before) * static_cast<double>(length) / costs[piece] : 0.0;
    const auto offset = static_cast<size_t>(std::clamp(into, 0.0, static_cast<double>(length)));
    cuts[chunk] = std::clamp(begin + std::min(offset, length), cuts[chunk - 1], total);
  }
}

// Splits the frame's places 0 to total - 1 into chunks at the cuts given, and
// each chunk at the objects' borders: parts in order, and each chunk's first
// part.
void makeParts(const std::vector<size_t>& cuts, size_t ObjectJob::*first, size_t ObjectJob::*count,
               std::vector<Part>& parts, std::vector<size_t>& chunkFirst) {
  const size_t chunks = cuts.size() - 1;
  parts.clear();
  chunkFirst.assign(chunks + 1, 0);
  size_t job = 0;
  for (size_t chunk = 0; chunk < chunks; ++chunk) {
    chunkFirst[chunk] = parts.size();
    const size_t begin = cuts[chunk], end = cuts[chunk + 1];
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
  framePlan.facesInMemoryOrder = faces >= threadStates.facesInMemoryOrderFrom;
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
    grow(placeArrays.lastPlaces, faces);
  }
  if (vertices > placeArrays.vertexCapacity) {
    placeArrays.vertexCapacity = vertices;
    grow(placeArrays.projected, vertices);
    grow(placeArrays.dotPositions, vertices);
  }
}

void planChunks(size_t chunks) {
  // The chunks' parts of the points and of the faces.
  std::vector<size_t>& cuts = framePlan.cuts;
  equalCuts(framePlan.vertexTotal, chunks, cuts);
  makeParts(cuts, &ObjectJob::firstVertex, &ObjectJob::vertexCount, framePlan.vertexParts,
            framePlan.chunkVertexParts);
  equalCuts(framePlan.looseTotal, chunks, cuts);
  makeParts(cuts, &ObjectJob::firstLoose, &ObjectJob::looseCount, framePlan.looseParts,
            framePlan.chunkLooseParts);
  faceCuts(chunks, framePlan.faceCuts);
  makeParts(framePlan.faceCuts, &ObjectJob::firstFace, &ObjectJob::faceCount, framePlan.faceParts,
            framePlan.chunkFaceParts);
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

void keepChunkTimes() {
  FaceChunkCosts& costs = faceChunkCosts;
  costs.objects.clear();
  for (const ObjectJob& job : framePlan.jobs) {
    costs.objects.push_back({reinterpret_cast<uintptr_t>(job.object), job.faceCount});
  }
  costs.cuts = framePlan.faceCuts;
}

}  // namespace frame_draw
