// drawObjects on the frame's worker threads.
//
// Each object's faces are visited in memory order (kept from frame to frame,
// as the serial sort keeps it), which finds their depth keys, tests them and
// makes an item of each face that passes; the entries, with the face's place
// in memory order as their payload, are sorted by key as they stood in last
// frame's order, so that equal keys keep it; a second pass in the sorted order
// writes the faces back and copies the items into the painter's order. All
// threads then draw bands of rows: each band goes through every item in the
// painter's order and draws the part of it on its rows. Each thread writes
// only memory that no other thread writes near in the same pass.
#include "render/frame_draw.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "display/video.h"
#include "render/draw_items.h"
#include "render/face_tests.h"
#include "render/frame_workers.h"
#include "render/lighting.h"
#include "render/pipeline_sort.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"

namespace frame_draw {

namespace {

// Fewer faces in a frame are drawn on the main thread alone; dots are sorted
// faces and a pixel each, so that a frame of them needs many more.
constexpr size_t kParallelFrom = 256;
constexpr size_t kDotsPerFace = 8;
// Work worth a thread of its own.
constexpr size_t kFacesPerThread = 256;
constexpr size_t kDotsPerThread = 1024;
constexpr size_t kVerticesPerThread = 512;
constexpr size_t kItemsPerThread = 64;
constexpr size_t kComparesPerThread = 16384;
// Bands per drawing thread, so that a band held up delays the frame by a
// small piece only.
constexpr size_t kBandsPerThread = 3;
constexpr uint8_t kDotColour = 255;
constexpr int16_t kModeDots = 1;
constexpr uint32_t kHasItem = 1;
// How far ahead of the pass in the sorted order its records are asked for.
constexpr size_t kAhead = 8;
constexpr int kMostRows = 480;

int32_t topOf(uint32_t rows) { return static_cast<int32_t>(rows & 0xFFFF); }
int32_t bottomOf(uint32_t rows) { return static_cast<int32_t>(rows >> 16); }

// The cost of drawing an item, in rows of four: a fixed part where it starts
// and a part for each row it covers, which grows with its width. Only the
// sharing of rows into bands depends on it.
constexpr int kRowsPerCostBucket = 4;
constexpr int kCostBuckets = kMostRows / kRowsPerCostBucket + 1;
constexpr int64_t kItemCost = 24;

// What each thread keeps of its own while a frame is drawn.
struct alignas(64) WorkerState {
  int32_t tables[4][kMostRows];  // edge tables
  int32_t* tablePointers[4];
  int64_t startCost[kCostBuckets];
  int64_t rowCost[kCostBuckets + 1];  // per row from each bucket on
  uint32_t lowKey, highKey;
  DrawnBox drawn;
  bool differs;

  void reset() {
    for (int i = 0; i < 4; ++i) tablePointers[i] = tables[i];
    std::fill(std::begin(startCost), std::end(startCost), 0);
    std::fill(std::begin(rowCost), std::end(rowCost), 0);
    drawn = DrawnBox::nothing();
  }
  void add(const ItemBox& box) {
    drawn.add(box.x0, box.y0, box.x1, box.y1);
    const int first = box.y0 / kRowsPerCostBucket, last = box.y1 / kRowsPerCostBucket;
    const int64_t perRow = 1 + (box.x1 - box.x0) / 8;
    startCost[first] += kItemCost;
    rowCost[first] += perRow;
    rowCost[last + 1] -= perRow;
  }
};

// An object's faces in memory order and what the frame draws of it, kept
// from frame to frame.
struct ObjectFrame {
  std::vector<Face*> sorted;            // the object's faces as the last sort left them
  std::vector<Face*> byAddress;         // the same faces by increasing address
  std::vector<uint32_t> placeOf;        // for each face of sorted, its place j in byAddress
  size_t capacity = 0;                  // of the arrays below
  std::unique_ptr<uint64_t[]> entries;  // by place in memory order
  std::unique_ptr<DrawItem[]> items;
  std::unique_ptr<DrawItem[]> drawItems;  // in the painter's order, chunk by chunk
  std::unique_ptr<uint32_t[]> drawRows;
  size_t dotCapacity = 0;
  std::unique_ptr<DrawItem[]> dots;
  std::unique_ptr<uint32_t[]> dotRows;
};

// A run of items in the painter's order.
struct Segment {
  const DrawItem* items;
  const uint32_t* rows;
  uint32_t count;
  int32_t top, bottom;  // rows of all of them
};

std::vector<WorkerState> workers;
std::unordered_map<const MeshObject*, ObjectFrame> objectFrames;
std::vector<uint64_t> entries;
std::vector<Segment> segments;
struct ChunkResult {
  uint32_t count;
  int32_t top, bottom;
};
std::vector<ChunkResult> chunkResults;
std::vector<raster::RowWindow> bands;

// Whether the frame is kept for the object's faces as they are now, compared
// by all threads.
bool matches(const ObjectFrame& frame, const std::vector<Face*>& faces) {
  if (frame.sorted.size() != faces.size()) return false;
  const unsigned threads = frame_workers::threadsFor(faces.size(), kComparesPerThread);
  for (unsigned w = 0; w < threads; ++w) workers[w].differs = false;
  frame_workers::forEachRange(
      faces.size(), kComparesPerThread, [&](size_t begin, size_t end, unsigned worker) {
        if (!std::equal(faces.begin() + begin, faces.begin() + end, frame.sorted.begin() + begin)) {
          workers[worker].differs = true;
        }
      });
  for (unsigned w = 0; w < threads; ++w) {
    if (workers[w].differs) return false;
  }
  return true;
}

void rebuild(ObjectFrame& frame, const std::vector<Face*>& faces) {
  const size_t count = faces.size();
  frame.sorted = faces;
  frame.byAddress = faces;
  std::sort(frame.byAddress.begin(), frame.byAddress.end(), std::less<Face*>());
  // Where each face stands in memory order; a face listed twice keeps one
  // place per listing.
  std::vector<uint32_t> places(count);
  for (size_t i = 0; i < count; ++i) places[i] = static_cast<uint32_t>(i);
  std::stable_sort(places.begin(), places.end(),
                   [&](uint32_t p, uint32_t q) { return std::less<Face*>()(faces[p], faces[q]); });
  frame.placeOf.resize(count);
  for (size_t j = 0; j < count; ++j) frame.placeOf[places[j]] = static_cast<uint32_t>(j);
  if (frame.capacity < count) {
    frame.capacity = count;
    frame.entries.reset(new uint64_t[count]);
    frame.items.reset(new DrawItem[count]);
    frame.drawItems.reset(new DrawItem[count]);
    frame.drawRows.reset(new uint32_t[count]);
  }
}

// Records the items of each chunk as segments, in the chunks' order.
void addSegments(const DrawItem* items, const uint32_t* rows, const frame_workers::Split& split) {
  for (size_t chunk = 0; chunk < split.chunks; ++chunk) {
    const ChunkResult& result = chunkResults[chunk];
    if (result.count == 0) continue;
    const size_t begin = split.begin(chunk);
    segments.push_back({items + begin, rows + begin, result.count, result.top, result.bottom});
  }
}

// Sorts the object's faces as drawObject does and lists the items of those
// that pass the tests (none without tests: dots).
void sortAndList(MeshObject& object, bool test) {
  std::vector<Face*>& faces = object.faces;
  const size_t count = faces.size();
  if (object.faceKeys.size() != count) object.faceKeys.resize(count);
  if (count == 0) return;
  ObjectFrame& frame = objectFrames[&object];
  if (!matches(frame, faces)) rebuild(frame, faces);
  if (entries.size() < count) entries.resize(count);

  // Gouraud shading lights a vertex with its vertex normal alike for every
  // face it is a corner of: once for each vertex, before the faces.
  const bool shadesLit = test && (object.shadingMode == 5 || object.shadingMode == 7);
  if (shadesLit) {
    ScenePoint* const* vertices = object.vertices.data();
    frame_workers::forEachRange(
        object.vertices.size(), kVerticesPerThread,
        [&](size_t begin, size_t end, unsigned) { vertexShades(vertices + begin, end - begin); });
  }
  const FaceTests tests;
  const unsigned threads = frame_workers::threadsFor(count, kFacesPerThread);
  for (unsigned w = 0; w < threads; ++w) {
    workers[w].lowKey = UINT32_MAX;
    workers[w].highKey = 0;
  }
  frame_workers::forEachRange(count, kFacesPerThread, [&](size_t begin, size_t end, unsigned w) {
    WorkerState& state = workers[w];
    uint32_t low = state.lowKey, high = state.highKey;
    Face* const* byAddress = frame.byAddress.data();
    for (size_t j = begin; j < end; ++j) {
      if (j + 16 < end) __builtin_prefetch(byAddress[j + 16]);
      const Face& face = *byAddress[j];
      const uint32_t key = depth_order::farFirstKey(depthOfFace(face));
      // Places fit in 31 bits: no object holds 2^31 faces.
      uint32_t payload = static_cast<uint32_t>(j) << 1;
      ItemBox box;
      if (test && tests.passes(face) && itemOfFace(face, frame.items[j], box, shadesLit)) {
        payload |= kHasItem;
        state.add(box);
      }
      frame.entries[j] = depth_order::entryOf(key, payload);
      low = std::min(low, key);
      high = std::max(high, key);
    }
    state.lowKey = low;
    state.highKey = high;
  });
  uint32_t low = UINT32_MAX, high = 0;
  for (unsigned w = 0; w < threads; ++w) {
    low = std::min(low, workers[w].lowKey);
    high = std::max(high, workers[w].highKey);
  }
  // In last frame's order, so that equal keys keep it.
  depth_order::sortByKeyInParallel(frame.entries.get(), frame.placeOf.data(), count, low, high,
                                   entries.data());

  // The faces in their new order, where each now stands, and the items.
  const frame_workers::Split split = frame_workers::splitFor(count, threads);
  if (chunkResults.size() < split.chunks) chunkResults.resize(split.chunks);
  frame_workers::forEachChunk(split.chunks, threads, [&](size_t chunk, unsigned) {
    const size_t begin = split.begin(chunk), end = split.end(chunk);
    ChunkResult result{0, INT32_MAX, -1};
    for (size_t i = begin; i < end; ++i) {
      if (i + kAhead < end) {
        const uint32_t ahead = static_cast<uint32_t>(entries[i + kAhead]) >> 1;
        __builtin_prefetch(&frame.items[ahead]);
        __builtin_prefetch(&frame.byAddress[ahead]);
      }
      const uint64_t entry = entries[i];
      const uint32_t j = static_cast<uint32_t>(entry) >> 1;
      Face* face = frame.byAddress[j];
      faces[i] = face;
      frame.sorted[i] = face;
      object.faceKeys[i] = depth_order::depthOfKey(depth_order::keyOfEntry(entry));
      frame.placeOf[i] = j;
      if ((entry & kHasItem) != 0) {
        const DrawItem& item = frame.items[j];
        const uint32_t rows = item.rows;
        frame.drawItems[begin + result.count] = item;
        frame.drawRows[begin + result.count] = rows;
        ++result.count;
        result.top = std::min(result.top, topOf(rows));
        result.bottom = std::max(result.bottom, bottomOf(rows));
      }
    }
    chunkResults[chunk] = result;
  });
  addSegments(frame.drawItems.get(), frame.drawRows.get(), split);
}

// Lists a dot for each vertex in front of the eye and on the screen.
void listDots(MeshObject& object) {
  const size_t count = object.vertices.size();
  if (count == 0) return;
  ObjectFrame& frame = objectFrames[&object];
  if (frame.dotCapacity < count) {
    frame.dotCapacity = count;
    frame.dots.reset(new DrawItem[count]);
    frame.dotRows.reset(new uint32_t[count]);
  }
  const unsigned threads = frame_workers::threadsFor(count, kDotsPerThread);
  const frame_workers::Split split = frame_workers::splitFor(count, threads);
  if (chunkResults.size() < split.chunks) chunkResults.resize(split.chunks);
  frame_workers::forEachChunk(split.chunks, threads, [&](size_t chunk, unsigned w) {
    const size_t begin = split.begin(chunk), end = split.end(chunk);
    ChunkResult result{0, INT32_MAX, -1};
    for (size_t v = begin; v < end; ++v) {
      ItemBox box;
      const size_t slot = begin + result.count;
      if (!itemOfDot(*object.vertices[v], kDotColour, frame.dots[slot], box)) continue;
      frame.dotRows[slot] = frame.dots[slot].rows;
      workers[w].add(box);
      ++result.count;
      result.top = std::min<int32_t>(result.top, box.y0);
      result.bottom = std::max<int32_t>(result.bottom, box.y1);
    }
    chunkResults[chunk] = result;
  });
  addSegments(frame.dots.get(), frame.dotRows.get(), split);
}

// Rows of the screen shared into bands of about equal cost.
void chooseBands(unsigned threads) {
  bands.clear();
  const int32_t lastRow = Display.ScreenMaxY;
  if (threads <= 1) {
    bands.push_back({0, lastRow});
    return;
  }
  int64_t cost[kCostBuckets] = {};
  int64_t total = 0;
  const int buckets = lastRow / kRowsPerCostBucket + 1;
  for (const WorkerState& state : workers) {
    int64_t perRow = 0;
    for (int b = 0; b < buckets; ++b) {
      perRow += state.rowCost[b];
      cost[b] += state.startCost[b] + perRow * kRowsPerCostBucket;
    }
  }
  for (int b = 0; b < buckets; ++b) total += cost[b];
  const size_t count = threads * kBandsPerThread;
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
}

// Every item of the frame on the rows of one band, in the painter's order.
void drawBand(raster::RowWindow band, int32_t* const* tables) {
  for (const Segment& segment : segments) {
    if (segment.bottom < band.first || segment.top > band.last) continue;
    for (uint32_t k = 0; k < segment.count; ++k) {
      const uint32_t rows = segment.rows[k];
      if (topOf(rows) > band.last || bottomOf(rows) < band.first) continue;
      drawItem(segment.items[k], band, tables);
    }
  }
}

// The faces the frame draws, a dot counting for a few of them only.
size_t frameWork(const Scene& scene) {
  size_t work = 0;
  for (const MeshObject* object : scene.objects) {
    work += object->shadingMode == kModeDots ? object->vertices.size() / kDotsPerFace
                                             : object->faces.size();
  }
  return work;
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
  return frameWork(scene) >= kParallelFrom;
}

void drawObjectsInParallel(Scene& scene) {
  workers.resize(frame_workers::threadCount());
  for (WorkerState& state : workers) state.reset();
  segments.clear();
  for (MeshObject* object : scene.objects) {
    // Sorted whatever the mode, dots included.
    const bool dots = object->shadingMode == kModeDots;
    sortAndList(*object, !dots);
    if (dots) listDots(*object);
  }
  size_t items = 0;
  for (const Segment& segment : segments) items += segment.count;
  if (items == 0) return;

  const unsigned threads = frame_workers::threadsFor(items, kItemsPerThread);
  chooseBands(threads);
  frame_workers::forEachChunk(bands.size(), threads, [&](size_t band, unsigned w) {
    drawBand(bands[band], workers[w].tablePointers);
  });
  DrawnBox drawn = DrawnBox::nothing();
  for (const WorkerState& state : workers) drawn.add(state.drawn);
  if (!drawn.empty()) markDrawn(drawn.x0, drawn.y0, drawn.x1, drawn.y1);
}

}  // namespace frame_draw
