// What the drawing threads work with while a frame is drawn on them
// (frame_draw.cpp), in one record for each of the frame's jobs: the plan of
// the frame, the work arrays by place, the face sort's buckets, the bands of
// rows, and each thread's own state. Everything here is grown to the largest
// frame so that later frames allocate nothing, and given back by
// resetFrameDrawing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "display/drawn_box.h"
#include "render/bucket_sort.h"
#include "render/draw_items.h"
#include "render/frame_draw.h"
#include "render/rasterisers_common.h"
#include "render/shading_modes.h"
#include "scene/local_frame.h"
#include "scene/turn_pairs.h"

struct MeshObject;
struct TextureImage;

namespace frame_draw {

// The flag in a sort entry's payload of a face that passed the tests.
constexpr uint32_t kShown = 1;
constexpr int kMostRows = 480;
constexpr size_t kBandsPerThread = 1;
constexpr size_t kMostBands = 256 * kBandsPerThread;
// How far ahead of the passes over the items they are asked for.
constexpr size_t kItemsAhead = 8;

// The cost of drawing an item, in rows of four: a fixed part where it starts
// and a part for each row it covers, which grows with its width. Only the
// sharing of rows into bands depends on it.
constexpr int kRowsPerCostBucket = 4;
constexpr int kCostBuckets = kMostRows / kRowsPerCostBucket + 1;
constexpr int64_t kItemCost = 24;

// The rows of an item, as rowsOf packs them: the top one in the low half.
inline int32_t topOf(uint32_t rows) { return static_cast<int32_t>(rows & 0xFFFF); }
inline int32_t bottomOf(uint32_t rows) { return static_cast<int32_t>(rows >> 16); }

// What each thread keeps of its own while a frame is drawn. A thread makes
// it ready for a frame itself, the first time it works on the frame, so that
// only the thread writes it until the main thread reads it after the job.
struct alignas(64) WorkerState {
  int32_t tables[4][kMostRows];  // edge tables
  int32_t* tablePointers[4];
  uint64_t frame = 0;  // the frame it is ready for
  int32_t startCost[kCostBuckets];
  int32_t rowCost[kCostBuckets + 1];  // per row from each bucket on
  DrawnBox drawn;
  uint32_t bandCounts[kMostBands + 1];
  depth_order::BucketWork sortWork;

  WorkerState& readyFor(uint64_t number) {
    if (frame != number) {
      frame = number;
      for (int i = 0; i < 4; ++i) tablePointers[i] = tables[i];
      std::fill(std::begin(startCost), std::end(startCost), 0);
      std::fill(std::begin(rowCost), std::end(rowCost), 0);
      drawn = DrawnBox::nothing();
    }
    return *this;
  }
  void add(const ItemBox& box) {
    drawn.add(box.x0, box.y0, box.x1, box.y1);
    const int first = box.y0 / kRowsPerCostBucket, last = box.y1 / kRowsPerCostBucket;
    const int32_t perRow = 1 + (box.x1 - box.x0) / 8;
    startCost[first] += kItemCost;
    rowCost[first] += perRow;
    rowCost[last + 1] -= perRow;
  }
};

// The threads' own states, and the number of the frame being drawn.
struct ThreadStates {
  // Frames of less work are drawn on the main thread alone.
  size_t parallelFrom = kDefaultParallelFrom;
  // Frames of fewer faces go through them in last frame's order.
  size_t facesInMemoryOrderFrom = kDefaultFacesInMemoryOrderFrom;
  std::vector<WorkerState> workers;
  uint64_t frameNumber = 0;

  // The state of the thread with the given number in a job of this frame.
  WorkerState& of(unsigned worker) { return workers[worker].readyFor(frameNumber); }
};

// One object's part of the frame. Its vertices, loose normal points (those
// not turned with a vertex) and faces have places of the frame's own, one
// object's after another's.
struct ObjectJob {
  MeshObject* object;
  TurnPairs pairs{RotationBlock{}};
  size_t firstVertex, vertexCount;  // of the vertices the first job goes through
  size_t firstLoose, looseCount;
  size_t firstFace, faceCount;
  bool turn, transform, dots, test, shadesLit, normalsWithVertices;
  depth_order::Buckets buckets;
  size_t firstPart, partCount;  // its faces' parts
  size_t firstBucket;           // in bucketRanks
  size_t firstUnit, unitCount;
  size_t firstDotPart, dotPartCount;
  const uint32_t* lastOrder;
  uint32_t* newOrder;
};

// The part of a chunk that lies in one object: places begin to end - 1.
struct Part {
  uint32_t job;
  size_t begin, end;
  size_t starts;  // where its buckets' starts lie in bucketStarts
  uint32_t lowKey, highKey;
  uint32_t shown;  // the faces that passed, or the dots it listed from begin on
};

// The frame's objects and how the first two jobs' chunks cut their places,
// made on the main thread before the jobs.
struct FramePlan {
  std::vector<ObjectJob> jobs;
  // How many places the frame's vertices, loose normal points and faces take.
  size_t vertexTotal = 0, looseTotal = 0, faceTotal = 0;
  std::vector<Part> vertexParts, looseParts, faceParts;
  // The first part of each chunk.
  std::vector<size_t> chunkVertexParts, chunkLooseParts, chunkFaceParts;
  // Where the chunks begin, and the last one ends: of the points, and of the
  // faces.
  std::vector<size_t> cuts, faceCuts;
  // Whether the faces job goes through the faces as they lie in memory, each
  // keyed by its place in last frame's order (lastPlaces, found by the first
  // job), rather than in last frame's order: in a large frame, whose records
  // last frame's order scatters beyond the caches.
  bool facesInMemoryOrder = false;
};

struct DotPosition {
  int16_t x, y;
};

// Work arrays by place in the frame's faces (or vertices), grown to the
// largest frame.
struct PlaceArrays {
  size_t faceCapacity = 0;
  std::unique_ptr<uint64_t[]> entries, spread, scratch;
  std::unique_ptr<DrawItem[]> items;
  // The items of the faces that passed, in the order of shownList, which the
  // threads of the bands read one after another.
  std::unique_ptr<DrawItem[]> shownItems;
  std::unique_ptr<const TextureImage*[]> itemTextures;
  std::unique_ptr<uint32_t[]> rows, shownList;
  // By face: its place in its object's last order, which the sort keeps
  // faces of equal depth in.
  std::unique_ptr<uint32_t[]> lastPlaces;
  // By place in the frame's vertices: the projected corners, and the screen
  // positions of the dots each part lists (only those, so that every band
  // reads them one after another and nothing else of the vertex).
  size_t vertexCapacity = 0;
  std::unique_ptr<ProjectedCorner[]> projected;
  std::unique_ptr<DotPosition[]> dotPositions;
};

// A piece of the third job: buckets first to last - 1 of one object, whose
// entries take its places outBegin to outEnd - 1 in the new order.
struct Unit {
  uint32_t job;
  uint32_t firstBucket, lastBucket;
  size_t outBegin, outEnd;
  size_t shown;     // faces that passed, listed from outBegin on
  size_t binsAt;    // where its lists by band lie in binned
  bool binnedOnes;  // the lists by band were made
};

// How long each chunk of last frame's faces job took, and where the chunks
// lay in the frame's places: what this frame's chunks are cut by, so that
// each holds about as much work (the faces that pass the tests, far and near
// ones, those off the screen cost very differently, and the places of last
// frame's order are about where they were). Only how the work is shared
// depends on it, never what is drawn.
struct FaceChunkCosts {
  struct Object {
    uintptr_t object;  // the object's address, compared and never followed
    size_t faceCount;
  };
  // Each on a line of its own: the threads of the chunks write them.
  struct alignas(64) Time {
    uint64_t nanoseconds;
  };
  std::vector<Object> objects;  // by job, of the frame measured
  std::vector<size_t> cuts;     // its chunks' cuts
  std::vector<Time> times;      // by chunk
  std::vector<double> costs;    // planChunks' own: each chunk's cost
};

// The face sort's buckets and the third job's units.
struct FaceSort {
  std::vector<uint32_t> bucketStarts;
  std::vector<uint32_t> bucketRanks;
  std::vector<uint32_t> bucketTotals;
  std::vector<Unit> units;
  // Lists by band of the faces each unit shows, and the start of each list.
  std::vector<uint32_t> binned;
  size_t binnedWanted = 0;
  std::vector<uint32_t> binStarts;
  // Taken by every unit's thread in turn: on a cache line of its own (the
  // record's last), so that taking it does not move the lines the others read.
  alignas(64) std::atomic<size_t> binnedUsed{0};
};

// The screen's rows shared into bands, one drawing thread each.
struct BandPlan {
  std::vector<raster::RowWindow> bands;
  uint16_t bandOfRow[kMostRows];
};

extern ThreadStates threadStates;
extern FramePlan framePlan;
extern PlaceArrays placeArrays;
extern FaceSort faceSort;
extern FaceChunkCosts faceChunkCosts;
extern BandPlan bandPlan;

}  // namespace frame_draw
