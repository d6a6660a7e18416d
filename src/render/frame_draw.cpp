// drawObjects on the frame's worker threads.
//
// A frame is four jobs. The first two are cut into the same number of
// chunks, so that a thread keeps its part of the points and of the faces
// from job to job and from frame to frame (the faces' chunks cut by how long
// each took in the frame before, so that they hold about as much work):
//  1. points: each vertex turned (the automatic run), into camera space and
//     onto the screen, its vertex normal turned with it and its Gouraud shade
//     lit; the dots of an object drawn as dots;
//  2. faces, each object's in the order its last sort left them (in a large
//     frame: as they lie in memory, each keyed by its place in that order,
//     which the first job finds): the face normal turned, the depth key, the
//     tests, and the lit item of a face that passes; each chunk then spreads
//     its entries into its object's buckets of keys;
//  3. buckets, a few to a piece of work: each gathered chunk by chunk (so in
//     the last order, or in memory order with equal keys then put in the
//     last order), sorted, its faces written into the object's new order,
//     and the items of those that passed copied in that order and listed
//     band by band;
//  4. bands of screen rows: every item of the frame in the painter's order,
//     each band on one thread, clipped to its rows.
// Between the jobs the main thread adds up what the threads found. Each
// thread writes only memory that no other thread writes in the same job.
// This file runs the jobs; their steps are in the files of frame_jobs.h,
// and what they work with in the records of frame_draw_state.h.
#include "render/frame_draw.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "display/video.h"
#include "render/face_tests.h"
#include "render/frame_jobs.h"
#include "render/frame_workers.h"
#include "render/lighting.h"
#include "render/textured.h"
#include "scene/camera.h"
#include "scene/camera_view.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"

namespace frame_draw {

ThreadStates threadStates;

namespace {

// Work worth a thread of its own.
constexpr size_t kFacesPerThread = 128;
constexpr size_t kItemsPerThread = 64;
// Pieces of each job per thread, so that a thread held up by the system
// delays a job by a small piece only: a few, and more in a large frame, so
// that the threads that finish their last pieces first do not wait long for
// the others (a piece is then about kFacesPerChunk faces). Two are enough
// in a small frame, the faces' pieces being cut to equal work.
constexpr size_t kLeastChunksPerThread = 2;
constexpr size_t kMostChunksPerThread = 16;
constexpr size_t kFacesPerChunk = 4096;

}  // namespace

bool drawsInParallel(const Scene& scene) {
  if (frame_workers::threadCount() <= 1) return false;
  if (Display.ScreenMaxY < 0 || Display.ScreenMaxY >= kMostRows) return false;
  for (const int32_t* table : Display.EdgeTables) {
    if (table == nullptr) return false;
  }
  if (Display.VideoMode == kModeVga) {
    if (Display.FrameBuffer == nullptr) return false;
  } else if (raster::KitPage().base == nullptr) {
    return false;
  }
  if (TexturedTriangleRoutine != nullptr && TexturedTriangleRoutine != fillTexturedTriangleVga &&
      TexturedTriangleRoutine != fillTexturedTriangleSvga) {
    return false;
  }
  return frameWork(scene) >= threadStates.parallelFrom;
}

void setParallelFrom(size_t work) { threadStates.parallelFrom = work; }

void setFacesInMemoryOrderFrom(size_t faces) { threadStates.facesInMemoryOrderFrom = faces; }

void drawObjectsInParallel(Scene& scene, PointSteps steps) {
  threadStates.workers.resize(frame_workers::threadCount());
  ++threadStates.frameNumber;
  planFrame(scene, steps);
  if (steps == PointSteps::kTurnAndTransform) {
    for (MeshObject* object : scene.objects) {
      if (object->midpoint != nullptr) toCamera(*object->midpoint, screenCentre());
    }
  }
  const size_t work = facesWorkedOn(scene);
  const unsigned threads = frame_workers::threadsFor(work, kFacesPerThread);
  const size_t chunks = threads * std::clamp(work / (threads * kFacesPerChunk),
                                             kLeastChunksPerThread, kMostChunksPerThread);

  planChunks(chunks);
  const simd::LightSet lights = takeSceneLights();

  // 1. The points, and the faces' places in last frame's order when the
  // faces job goes through them in memory order.
  if (framePlan.vertexTotal + framePlan.looseTotal > 0 || framePlan.facesInMemoryOrder) {
    std::optional<camera_view::ViewAxes> axes;
    if (currentCamera != nullptr) axes.emplace(*currentCamera);
    const camera_view::ViewAxes* view = axes ? &*axes : nullptr;
    frame_workers::forEachChunk(chunks, threads, [&](size_t chunk, unsigned w) {
      for (size_t p = framePlan.chunkVertexParts[chunk]; p < framePlan.chunkVertexParts[chunk + 1];
           ++p) {
        pointsOfPart(framePlan.vertexParts[p], view, lights, threadStates.of(w));
      }
      for (size_t p = framePlan.chunkLooseParts[chunk]; p < framePlan.chunkLooseParts[chunk + 1];
           ++p) {
        looseNormalsOfPart(framePlan.looseParts[p]);
      }
      if (!framePlan.facesInMemoryOrder) return;
      for (size_t p = framePlan.chunkFaceParts[chunk]; p < framePlan.chunkFaceParts[chunk + 1];
           ++p) {
        placesOfPart(framePlan.faceParts[p]);
      }
    });
  }

  // 2. The faces.
  const FaceTests tests;
  faceChunkCosts.times.resize(chunks);
  frame_workers::forEachChunk(chunks, threads, [&](size_t chunk, unsigned w) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t p = framePlan.chunkFaceParts[chunk]; p < framePlan.chunkFaceParts[chunk + 1]; ++p) {
      facesOfPart(framePlan.faceParts[p], tests, lights, threadStates.of(w));
    }
    const auto time = std::chrono::steady_clock::now() - start;
    faceChunkCosts.times[chunk].nanoseconds =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(time).count());
  });
  keepChunkTimes();

  // 3. The buckets, with the bands chosen for what the faces and dots draw.
  size_t shown = 0;
  for (const Part& part : framePlan.faceParts) shown += part.shown;
  for (const Part& part : framePlan.vertexParts) shown += part.shown;
  const unsigned drawingThreads = frame_workers::threadsFor(shown, kItemsPerThread);
  chooseBands(drawingThreads);
  planSort(framePlan.faceTotal, chunks);
  frame_workers::forEachChunk(faceSort.units.size(), threads, [&](size_t unit, unsigned w) {
    sortUnit(faceSort.units[unit], threadStates.of(w));
  });
  faceSort.binnedWanted = faceSort.binnedUsed.load(std::memory_order_relaxed);
  for (ObjectJob& job : framePlan.jobs) {
    job.object->faceOrder.swap(job.object->keptSort.spareOrder);
  }
  if (shown == 0) return;

  // 4. The bands.
  frame_workers::forEachChunk(bandPlan.bands.size(), drawingThreads, [&](size_t band, unsigned w) {
    drawBand(band, threadStates.of(w).tablePointers);
  });
  DrawnBox drawn = DrawnBox::nothing();
  for (const WorkerState& state : threadStates.workers) {
    if (state.frame == threadStates.frameNumber) drawn.add(state.drawn);
  }
  if (!drawn.empty()) markDrawn(drawn.x0, drawn.y0, drawn.x1, drawn.y1);
}

void resetFrameDrawing() {
  threadStates.parallelFrom = kDefaultParallelFrom;
  threadStates.facesInMemoryOrderFrom = kDefaultFacesInMemoryOrderFrom;
  std::vector<WorkerState>().swap(threadStates.workers);
  threadStates.frameNumber = 0;
  framePlan = FramePlan{};
  placeArrays = PlaceArrays{};
  faceSort.bucketStarts = {};
  faceSort.bucketRanks = {};
  faceSort.bucketTotals = {};
  faceSort.units = {};
  faceSort.binned = {};
  faceSort.binnedUsed.store(0, std::memory_order_relaxed);
  faceSort.binnedWanted = 0;
  faceSort.binStarts = {};
  bandPlan.bands = {};
  faceChunkCosts = FaceChunkCosts{};
}

}  // namespace frame_draw
