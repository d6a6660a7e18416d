// drawObjects on the frame's worker threads.
//
// A frame is four jobs. The first two are cut into the same number of
// chunks, so that a thread keeps its part of the points and of the faces
// from job to job and from frame to frame:
//  1. points: each vertex turned (the automatic run), into camera space and
//     onto the screen, its vertex normal turned with it and its Gouraud shade
//     lit; the dots of an object drawn as dots;
//  2. faces, each object's in the order its last sort left them: the face
//     normal turned, the depth key, the tests, and the lit item of a face
//     that passes; each chunk then spreads its entries into its object's
//     buckets of keys;
//  3. buckets, a few to a piece of work: each gathered chunk by chunk (so in
//     the last order), sorted, its faces written into the object's new order,
//     and the items of those that passed copied in that order and listed
//     band by band;
//  4. bands of screen rows: every item of the frame in the painter's order,
//     each band on one thread, clipped to its rows.
// Between the jobs the main thread adds up what the threads found. Each
// thread writes only memory that no other thread writes in the same job.
#include "render/frame_draw.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "display/video.h"
#include "render/bucket_sort.h"
#include "render/draw_items.h"
#include "render/face_tests.h"
#include "render/frame_workers.h"
#include "render/lighting.h"
#include "render/pipeline_sort.h"
#include "render/textured.h"
#include "scene/camera.h"
#include "scene/camera_view.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/turn_pairs.h"

namespace frame_draw {

namespace {

// Frames of less work are drawn on the main thread alone. The faces of an
// object drawn as dots are turned and sorted but neither tested, lit nor
// drawn: about a sixth of the work of a face drawn.
size_t parallelFrom = kDefaultParallelFrom;
constexpr size_t kSortedFacesPerDrawnFace = 6;
// Work worth a thread of its own.
constexpr size_t kFacesPerThread = 128;
constexpr size_t kItemsPerThread = 64;
// Pieces of each job per thread, so that a thread held up by the system
// delays a job by a small piece only: a few, and more in a large frame, so
// that the threads that finish their last pieces first do not wait long for
// the others (a piece is then about kFacesPerChunk faces).
constexpr size_t kLeastChunksPerThread = 4;
constexpr size_t kMostChunksPerThread = 16;
constexpr size_t kFacesPerChunk = 4096;
constexpr size_t kBandsPerThread = 1;
constexpr uint8_t kDotColour = 255;
constexpr int16_t kModeDots = 1;
constexpr int16_t kModeGouraud = 5;
constexpr int16_t kModePhong = 7;
constexpr uint32_t kShown = 1;
constexpr int kMostRows = 480;
constexpr size_t kMostBands = 256 * kBandsPerThread;
// How far ahead of the pass over the faces their records are asked for.
constexpr size_t kFaceAhead = 16;
constexpr size_t kCornersAhead = 8;
constexpr size_t kItemsAhead = 8;

int32_t topOf(uint32_t rows) { return static_cast<int32_t>(rows & 0xFFFF); }
int32_t bottomOf(uint32_t rows) { return static_cast<int32_t>(rows >> 16); }

// The cost of drawing an item, in rows of four: a fixed part where it starts
// and a part for each row it covers, which grows with its width. Only the
// sharing of rows into bands depends on it.
constexpr int kRowsPerCostBucket = 4;
constexpr int kCostBuckets = kMostRows / kRowsPerCostBucket + 1;
constexpr int64_t kItemCost = 24;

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

// What is kept of an object from frame to frame.
struct KeptObject {
  // The range of last frame's keys, for this frame's buckets.
  uint32_t lowKey = 0, highKey = UINT32_MAX;
  // The other array of the object's order: the sort writes the new order
  // into it while it reads the last, and the two are then exchanged.
  std::vector<uint32_t> spareOrder;
};

// One object's part of the frame. Its vertices, loose normal points (those
// not turned with a vertex) and faces have places of the frame's own, one
// object's after another's.
struct ObjectJob {
  MeshObject* object;
  KeptObject* keep;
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

std::vector<WorkerState> workers;
uint64_t frameNumber = 0;
// The state of the thread with the given number in a job of this frame.
WorkerState& stateOf(unsigned worker) { return workers[worker].readyFor(frameNumber); }
std::unordered_map<const MeshObject*, KeptObject> kept;
std::vector<ObjectJob> jobs;
std::vector<Part> vertexParts, looseParts, faceParts;
std::vector<size_t> chunkVertexParts, chunkLooseParts, chunkFaceParts;  // first part of each chunk
std::vector<uint32_t> bucketStarts;
std::vector<uint32_t> bucketRanks;
std::vector<uint32_t> bucketTotals;
std::vector<Unit> units;
std::vector<raster::RowWindow> bands;
uint16_t bandOfRow[kMostRows];
// Work arrays by place in the frame's faces (or vertices, for dots), grown to
// the largest frame.
size_t faceCapacity = 0;
std::unique_ptr<uint64_t[]> entries, spread, scratch;
std::unique_ptr<DrawItem[]> items;
// The items of the faces that passed, in the order of shownList, which the
// threads of the bands read one after another.
std::unique_ptr<DrawItem[]> shownItems;
std::unique_ptr<const TextureImage*[]> itemTextures;
std::unique_ptr<uint32_t[]> rows, shownList;
// By place in the frame's vertices: the projected corners, and the screen
// positions of the dots each part lists (only those, so that every band reads
// them one after another and nothing else of the vertex).
size_t vertexCapacity = 0;
std::unique_ptr<ProjectedCorner[]> projected;
struct DotPosition {
  int16_t x, y;
};
std::unique_ptr<DotPosition[]> dotPositions;
// Lists by band of the faces each unit shows, and the start of each list.
std::vector<uint32_t> binned;
std::atomic<size_t> binnedUsed{0};
size_t binnedWanted = 0;
std::vector<uint32_t> binStarts;

// The faces the frame draws, those of an object drawn as dots counting for a
// part of one: what decides whether the threads are worth waking.
size_t frameWork(const Scene& scene) {
  size_t work = 0;
  for (const MeshObject* object : scene.objects) {
    work += object->shadingMode == kModeDots ? object->faces.size() / kSortedFacesPerDrawnFace
                                             : object->faces.size();
  }
  return work;
}

// The faces the frame's jobs go through: what sets how many threads take
// part. An object drawn as dots still has its faces turned and sorted.
size_t facesWorkedOn(const Scene& scene) {
  size_t faces = 0;
  for (const MeshObject* object : scene.objects) faces += object->faces.size();
  return faces;
}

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
      while (jobs[job].*first + jobs[job].*count <= at) ++job;
      const size_t stop = std::min(end, jobs[job].*first + jobs[job].*count);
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

// How many places the frame's vertices, loose normal points and faces take.
size_t vertexTotal = 0, looseTotal = 0, faceTotal = 0;

// The frame's jobs, places and work arrays, on the main thread.
void planFrame(Scene& scene, PointSteps steps) {
  jobs.clear();
  jobs.reserve(scene.objects.size());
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
    KeptObject& keep = kept[object];
    job.keep = &keep;
    keep.spareOrder.resize(count);
    job.lastOrder = order.data();
    job.newOrder = keep.spareOrder.data();
    job.buckets = depth_order::bucketsFor(keep.lowKey, keep.highKey, count);
    jobs.push_back(job);
  }
  vertexTotal = vertices;
  looseTotal = loose;
  faceTotal = faces;
  if (faces > faceCapacity) {
    faceCapacity = faces;
    grow(entries, faces);
    grow(spread, faces);
    grow(scratch, faces);
    grow(items, faces);
    grow(itemTextures, faces);
    grow(rows, faces);
    grow(shownList, faces);
    grow(shownItems, faces);
  }
  if (vertices > vertexCapacity) {
    vertexCapacity = vertices;
    grow(projected, vertices);
    grow(dotPositions, vertices);
  }
}

// The first job's work on the vertices begin to end - 1 of one object: their
// projected corners, and the dots of an object drawn as dots.
void pointsOfPart(Part& part, const camera_view::ViewAxes* axes, WorkerState& state) {
  const ObjectJob& job = jobs[part.job];
  MeshObject& object = *job.object;
  ScenePoint* vertices = object.vertices.data() + (part.begin - job.firstVertex);
  const size_t count = part.end - part.begin;
  NormalPoint* normals = object.normalPoints.data();
  const size_t normalCount = object.normalPoints.size();
  const Vector3 pivot = object.normalOrigin;
  const int16_t centreX = Display.ScreenCentreX, centreY = Display.ScreenCentreY;
  VertexShades shades;
  for (size_t v = 0; v < count; ++v) {
    ScenePoint& vertex = vertices[v];
    if (job.turn) {
      turnXYZ(vertex.local, job.pairs);
      placeAbout(vertex.world, vertex.local, vertex.origin);  // updateWorld, inline
    }
    if (job.transform && axes != nullptr) {
      camera_view::viewAndProject(vertex, *axes, centreX, centreY);
    }
    if (vertex.normalPoint < normalCount) {
      NormalPoint& normal = normals[vertex.normalPoint];
      if (job.turn && job.normalsWithVertices) {
        turnXYZ(normal.local, job.pairs);
        placeAbout(normal.world, normal.local, pivot);
      }
      if (job.shadesLit) shades.add(vertex, normal);
    }
  }
  shades.finish();
  ProjectedCorner* corners = &projected[part.begin];
  for (size_t v = 0; v < count; ++v) corners[v] = projectedOf(vertices[v]);
  uint32_t dots = 0;
  if (job.dots) {
    for (size_t v = 0; v < count; ++v) {
      ItemBox box;
      if (!dotOnScreen(vertices[v], box)) continue;
      state.add(box);
      dotPositions[part.begin + dots++] = {vertices[v].screenX, vertices[v].screenY};
    }
  }
  part.shown = dots;
}

// The first job's turn of normal points that are not turned with a vertex.
void looseNormalsOfPart(const Part& part) {
  const ObjectJob& job = jobs[part.job];
  MeshObject& object = *job.object;
  NormalPoint* normals = object.normalPoints.data();
  const Vector3 pivot = object.normalOrigin;
  for (size_t at = part.begin; at < part.end; ++at) {
    NormalPoint& normal = normals[at - job.firstLoose];
    turnXYZ(normal.local, job.pairs);
    placeAbout(normal.world, normal.local, pivot);
  }
}

// The second job's work on the faces at places begin to end - 1 of one
// object's last order.
void facesOfPart(Part& part, const FaceTests& tests, WorkerState& state) {
  const ObjectJob& job = jobs[part.job];
  MeshObject& object = *job.object;
  Face* faces = object.faces.data();
  const ProjectedCorner* corners = &projected[job.firstVertex];
  const uint32_t* order = job.lastOrder;
  const Vector3 pivot = object.normalOrigin;
  const size_t first = part.begin - job.firstFace, last = part.end - job.firstFace;
  const depth_order::Buckets buckets = job.buckets;
  uint32_t* starts = bucketStarts.data() + part.starts;
  std::fill_n(starts, buckets.count + 1, 0u);
  uint32_t low = UINT32_MAX, high = 0, shown = 0;
  for (size_t i = first; i < last; ++i) {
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
    Face& face = faces[order[i]];
    if (job.turn) {
      turnXYZ(face.normalPoint.local, job.pairs);
      placeAbout(face.normalPoint.world, face.normalPoint.local, pivot);
    }
    const ProjectedCorner& a = corners[face.vertexA];
    const ProjectedCorner& b = corners[face.vertexB];
    const ProjectedCorner& c = corners[face.vertexC];
    const uint32_t key = depth_order::farFirstKey(depthOfFace(a.depth, b.depth, c.depth));
    const size_t at = job.firstFace + i;
    ItemBox box;
    // Places fit in 31 bits: no object holds 2^31 faces.
    uint32_t payload = static_cast<uint32_t>(i) << 1;
    if (job.test && tests.passes(face, a.world, a.depth, b.depth, c.depth) &&
        itemOfFace(object, corners, face, items[at], box, job.shadesLit)) {
      payload |= kShown;
      rows[at] = rowsOf(box);
      // Only a textured item's texture is kept: the others leave its line
      // alone, and the threads of the bands read no line of it.
      if (isTextured(items[at].kind)) itemTextures[at] = face.texture;
      state.add(box);
      ++shown;
    }
    entries[at] = depth_order::entryOf(key, payload);
    ++starts[buckets.of(key) + 1];
    low = std::min(low, key);
    high = std::max(high, key);
  }
  part.lowKey = low;
  part.highKey = high;
  part.shown = shown;
  depth_order::spreadCounted(&entries[part.begin], part.end - part.begin, buckets, starts,
                             &spread[part.begin]);
}

// The third job's work on one unit: its buckets gathered part by part (so
// in the last order), sorted, written into the new order, and the faces that
// passed listed with their items, then listed band by band (by their places
// in shownList).
void sortUnit(Unit& unit, WorkerState& state) {
  const ObjectJob& job = jobs[unit.job];
  const size_t base = job.firstFace;
  size_t shown = 0;
  uint32_t* shownAt = &shownList[base + unit.outBegin];
  for (uint32_t bucket = unit.firstBucket; bucket < unit.lastBucket; ++bucket) {
    const size_t rank = bucketRanks[job.firstBucket + bucket];
    uint64_t* gathered = &entries[base + rank];
    size_t count = 0;
    for (size_t p = job.firstPart; p < job.firstPart + job.partCount; ++p) {
      const Part& part = faceParts[p];
      const uint32_t* starts = bucketStarts.data() + part.starts;
      const uint32_t from = starts[bucket], to = starts[bucket + 1];
      if (to == from) continue;
      std::memcpy(gathered + count, &spread[part.begin + from], (to - from) * sizeof(uint64_t));
      count += to - from;
    }
    depth_order::sortBucket(gathered, count, &scratch[base + rank], state.sortWork);
    for (size_t k = 0; k < count; ++k) {
      const uint64_t entry = gathered[k];
      const uint32_t place = static_cast<uint32_t>(entry) >> 1;
      job.newOrder[rank + k] = job.lastOrder[place];
      shownAt[shown] = static_cast<uint32_t>(base + place);
      shown += entry & kShown;
    }
  }
  unit.shown = shown;
  // The items in the painter's order, for the bands to read in that order.
  DrawItem* itemsAt = &shownItems[base + unit.outBegin];
  for (size_t k = 0; k < shown; ++k) {
    if (k + kItemsAhead < shown) __builtin_prefetch(&items[shownAt[k + kItemsAhead]]);
    itemsAt[k] = items[shownAt[k]];
  }
  // The lists by band, when there is room for them.
  unit.binnedOnes = false;
  const size_t bandCount = bands.size();
  if (bandCount < 2) return;
  uint32_t* counts = state.bandCounts;
  std::fill_n(counts, bandCount + 1, 0u);
  size_t listed = 0;
  for (size_t k = 0; k < shown; ++k) {
    const uint32_t itemRows = rows[shownAt[k]];
    const uint32_t first = bandOfRow[topOf(itemRows)], last = bandOfRow[bottomOf(itemRows)];
    for (uint32_t band = first; band <= last; ++band) ++counts[band + 1];
    listed += last - first + 1;
  }
  const size_t at = binnedUsed.fetch_add(listed, std::memory_order_relaxed);
  if (at + listed > binned.size()) return;
  uint32_t* starts = binStarts.data() + unit.binsAt;
  for (size_t band = 0; band < bandCount; ++band) counts[band + 1] += counts[band];
  for (size_t band = 0; band <= bandCount; ++band)
    starts[band] = static_cast<uint32_t>(counts[band]);
  uint32_t* lists = binned.data() + at;
  for (size_t k = 0; k < shown; ++k) {
    const uint32_t itemRows = rows[shownAt[k]];
    const uint32_t first = bandOfRow[topOf(itemRows)], last = bandOfRow[bottomOf(itemRows)];
    const auto listed = static_cast<uint32_t>(base + unit.outBegin + k);
    for (uint32_t band = first; band <= last; ++band) lists[counts[band]++] = listed;
  }
  // The lists are found from the start of the unit's room.
  for (size_t band = 0; band <= bandCount; ++band) starts[band] += static_cast<uint32_t>(at);
  unit.binnedOnes = true;
}

// Rows of the screen shared into bands of about equal cost.
void chooseBands(unsigned threads) {
  bands.clear();
  const int32_t lastRow = Display.ScreenMaxY;
  if (threads > 1) {
    int64_t cost[kCostBuckets] = {};
    int64_t total = 0;
    const int buckets = lastRow / kRowsPerCostBucket + 1;
    for (const WorkerState& state : workers) {
      if (state.frame != frameNumber) continue;
      int64_t perRow = 0;
      for (int b = 0; b < buckets; ++b) {
        perRow += state.rowCost[b];
        cost[b] += state.startCost[b] + perRow * kRowsPerCostBucket;
      }
    }
    for (int b = 0; b < buckets; ++b) total += cost[b];
    const size_t count = std::min<size_t>(threads * kBandsPerThread, kMostBands);
    int64_t sum = 0;
    int32_t first = 0;
    size_t next = 1;
    for (int b = 0; b < buckets && next < count; ++b) {
      sum += cost[b];
      // Cut after this bucket once the bands so far hold their share.
      if (sum * static_cast<int64_t>(count) >= total * static_cast<int64_t>(next)) {
        const int32_t last = std::min((b + 1) * kRowsPerCostBucket - 1, lastRow);
        if (last >= first && last < lastRow) {
          bands.push_back({first, last});
          first = last + 1;
        }
        while (next < count &&
               sum * static_cast<int64_t>(count) >= total * static_cast<int64_t>(next)) {
          ++next;
        }
      }
    }
    bands.push_back({first, lastRow});
  } else {
    bands.push_back({0, lastRow});
  }
  for (size_t band = 0; band < bands.size(); ++band) {
    for (int32_t row = bands[band].first; row <= bands[band].last; ++row) {
      bandOfRow[row] = static_cast<uint16_t>(band);
    }
  }
}

// The items at places listedAt(0) to listedAt(count - 1) of shownList, those
// on the band's rows, in order.
template <typename Listed>
void drawListed(Listed listedAt, size_t count, const ProjectedCorner* corners,
                raster::RowWindow band, int32_t* const* tables, bool checkRows) {
  for (size_t k = 0; k < count; ++k) {
    const uint32_t at = listedAt(k);
    if (k + 2 * kItemsAhead < count) __builtin_prefetch(&shownItems[listedAt(k + 2 * kItemsAhead)]);
    if (k + kItemsAhead < count) {
      const DrawItem& ahead = shownItems[listedAt(k + kItemsAhead)];
      __builtin_prefetch(&corners[ahead.a]);
      __builtin_prefetch(&corners[ahead.b]);
      __builtin_prefetch(&corners[ahead.c]);
    }
    if (checkRows) {
      const uint32_t itemRows = rows[shownList[at]];
      if (topOf(itemRows) > band.last || bottomOf(itemRows) < band.first) continue;
    }
    const DrawItem& item = shownItems[at];
    drawItem(item, corners, isTextured(item.kind) ? itemTextures[shownList[at]] : nullptr, band,
             tables);
  }
}

// Every item of the frame on the rows of one band, in the painter's order.
void drawBand(size_t band, int32_t* const* tables) {
  const raster::RowWindow window = bands[band];
  for (const ObjectJob& job : jobs) {
    if (job.dots) {
      for (size_t p = job.firstDotPart; p < job.firstDotPart + job.dotPartCount; ++p) {
        const Part& part = vertexParts[p];
        for (size_t k = part.begin; k < part.begin + part.shown; ++k) {
          const DotPosition dot = dotPositions[k];
          drawDot({dot.x, dot.y, 0, 0, 0}, kDotColour, window);
        }
      }
      continue;
    }
    const ProjectedCorner* corners = &projected[job.firstVertex];
    for (size_t u = job.firstUnit; u < job.firstUnit + job.unitCount; ++u) {
      const Unit& unit = units[u];
      if (unit.binnedOnes) {
        const uint32_t* starts = binStarts.data() + unit.binsAt;
        const uint32_t* listed = binned.data() + starts[band];
        drawListed([listed](size_t k) { return listed[k]; }, starts[band + 1] - starts[band],
                   corners, window, tables, false);
      } else {
        const auto first = static_cast<uint32_t>(job.firstFace + unit.outBegin);
        drawListed([first](size_t k) { return first + static_cast<uint32_t>(k); }, unit.shown,
                   corners, window, tables, true);
      }
    }
  }
}

// The buckets' places in each object's new order, the units of the third
// job (about `pieces` of them), and last frame's key ranges replaced by this
// frame's.
void planSort(size_t faces, size_t pieces) {
  bucketRanks.clear();
  units.clear();
  const size_t target = std::max<size_t>(faces / pieces, 1);
  for (size_t j = 0; j < jobs.size(); ++j) {
    ObjectJob& job = jobs[j];
    job.firstBucket = bucketRanks.size();
    job.firstUnit = units.size();
    const uint32_t count = job.buckets.count;
    uint32_t low = UINT32_MAX, high = 0;
    for (size_t p = job.firstPart; p < job.firstPart + job.partCount; ++p) {
      low = std::min(low, faceParts[p].lowKey);
      high = std::max(high, faceParts[p].highKey);
    }
    KeptObject& keep = *job.keep;
    if (job.partCount > 0) {
      keep.lowKey = low;
      keep.highKey = high;
    }
    // Each bucket's entries, part by part: each part's counts lie together.
    bucketTotals.assign(count, 0);
    for (size_t p = job.firstPart; p < job.firstPart + job.partCount; ++p) {
      const uint32_t* starts = bucketStarts.data() + faceParts[p].starts;
      for (uint32_t bucket = 0; bucket < count; ++bucket) {
        bucketTotals[bucket] += starts[bucket + 1] - starts[bucket];
      }
    }
    size_t rank = 0;
    Unit unit{static_cast<uint32_t>(j), 0, 0, 0, 0, 0, 0, false};
    for (uint32_t bucket = 0; bucket < count; ++bucket) {
      bucketRanks.push_back(static_cast<uint32_t>(rank));
      rank += bucketTotals[bucket];
      if (rank - unit.outBegin >= target || bucket + 1 == count) {
        unit.lastBucket = bucket + 1;
        unit.outEnd = rank;
        if (unit.outEnd > unit.outBegin) units.push_back(unit);
        unit.firstBucket = bucket + 1;
        unit.outBegin = rank;
      }
    }
    job.unitCount = units.size() - job.firstUnit;
  }
  // Room for the lists by band: what the last frame used, and some more.
  for (Unit& unit : units) unit.binsAt = 0;
  binStarts.resize(units.size() * (bands.size() + 1));
  for (size_t u = 0; u < units.size(); ++u) units[u].binsAt = u * (bands.size() + 1);
  if (binned.size() < binnedWanted) binned.resize(binnedWanted + binnedWanted / 4);
  binnedUsed.store(0, std::memory_order_relaxed);
}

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
  return frameWork(scene) >= parallelFrom;
}

void setParallelFrom(size_t work) { parallelFrom = work; }

void drawObjectsInParallel(Scene& scene, PointSteps steps) {
  workers.resize(frame_workers::threadCount());
  ++frameNumber;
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

  // The chunks' parts of the points and of the faces.
  makeParts(vertexTotal, chunks, &ObjectJob::firstVertex, &ObjectJob::vertexCount, vertexParts,
            chunkVertexParts);
  makeParts(looseTotal, chunks, &ObjectJob::firstLoose, &ObjectJob::looseCount, looseParts,
            chunkLooseParts);
  makeParts(faceTotal, chunks, &ObjectJob::firstFace, &ObjectJob::faceCount, faceParts,
            chunkFaceParts);
  for (ObjectJob& job : jobs) job.dotPartCount = 0;
  for (size_t p = 0; p < vertexParts.size(); ++p) {
    ObjectJob& job = jobs[vertexParts[p].job];
    if (job.dotPartCount++ == 0) job.firstDotPart = p;
  }
  size_t startsNeeded = 0;
  for (ObjectJob& job : jobs) job.partCount = 0;
  for (size_t p = 0; p < faceParts.size(); ++p) {
    ObjectJob& job = jobs[faceParts[p].job];
    if (job.partCount++ == 0) job.firstPart = p;
    faceParts[p].starts = startsNeeded;
    startsNeeded += job.buckets.count + 1;
  }
  bucketStarts.resize(startsNeeded);

  // 1. The points.
  if (vertexTotal + looseTotal > 0) {
    std::optional<camera_view::ViewAxes> axes;
    if (currentCamera != nullptr) axes.emplace(*currentCamera);
    const camera_view::ViewAxes* view = axes ? &*axes : nullptr;
    frame_workers::forEachChunk(chunks, threads, [&](size_t chunk, unsigned w) {
      for (size_t p = chunkVertexParts[chunk]; p < chunkVertexParts[chunk + 1]; ++p) {
        pointsOfPart(vertexParts[p], view, stateOf(w));
      }
      for (size_t p = chunkLooseParts[chunk]; p < chunkLooseParts[chunk + 1]; ++p) {
        looseNormalsOfPart(looseParts[p]);
      }
    });
  }

  // 2. The faces.
  const FaceTests tests;
  frame_workers::forEachChunk(chunks, threads, [&](size_t chunk, unsigned w) {
    for (size_t p = chunkFaceParts[chunk]; p < chunkFaceParts[chunk + 1]; ++p) {
      facesOfPart(faceParts[p], tests, stateOf(w));
    }
  });

  // 3. The buckets, with the bands chosen for what the faces and dots draw.
  size_t shown = 0;
  for (const Part& part : faceParts) shown += part.shown;
  for (const Part& part : vertexParts) shown += part.shown;
  const unsigned drawing = frame_workers::threadsFor(shown, kItemsPerThread);
  chooseBands(drawing);
  planSort(faceTotal, chunks);
  frame_workers::forEachChunk(units.size(), threads,
                              [&](size_t unit, unsigned w) { sortUnit(units[unit], stateOf(w)); });
  binnedWanted = binnedUsed.load(std::memory_order_relaxed);
  for (ObjectJob& job : jobs) {
    job.object->faceOrder.swap(job.keep->spareOrder);
  }
  if (shown == 0) return;

  // 4. The bands.
  frame_workers::forEachChunk(bands.size(), drawing, [&](size_t band, unsigned w) {
    drawBand(band, stateOf(w).tablePointers);
  });
  DrawnBox drawn = DrawnBox::nothing();
  for (const WorkerState& state : workers) {
    if (state.frame == frameNumber) drawn.add(state.drawn);
  }
  if (!drawn.empty()) markDrawn(drawn.x0, drawn.y0, drawn.x1, drawn.y1);
}

}  // namespace frame_draw
