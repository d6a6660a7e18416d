// The fourth job of a frame drawn on the threads: the screen's rows shared
// into bands of about equal cost, and every item of the frame drawn on each
// band's rows in the painter's order, one band to a thread.
#include <algorithm>

#include "display/video.h"
#include "render/flat_batch.h"
#include "render/frame_jobs.h"
#include "render/gouraud_batch.h"

namespace frame_draw {

BandPlan bandPlan;

namespace {

constexpr uint8_t kDotColour = 255;

// The batches a band's flat and Gouraud items are held in, clipped to its
// rows. At most one holds items at a time, so that the painter's order stays.
struct BandBatches {
  raster::FlatBatch flat;
  raster::GouraudBatch gouraud;
  void flush() {
    flat.flush();
    gouraud.flush();
  }
};

// The items at places listedAt(0) to listedAt(count - 1) of shownList, those
// on the band's rows, in order.
template <typename Listed>
void drawListed(Listed listedAt, size_t count, const ProjectedCorner* corners,
                raster::RowWindow band, int32_t* const* tables, bool checkRows,
                BandBatches& batches) {
  // The arrays taken once, not again after every item drawn.
  const DrawItem* shownItems = placeArrays.shownItems.get();
  const uint32_t* shownList = placeArrays.shownList.get();
  const uint32_t* rows = placeArrays.rows.get();
  const TextureImage* const* textures = placeArrays.itemTextures.get();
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
    const ProjectedCorner &a = corners[item.a], &b = corners[item.b], &c = corners[item.c];
    if (item.kind == ItemKind::kFlat) {
      batches.gouraud.flush();
      batches.flat.add(a.screenX, a.screenY, b.screenX, b.screenY, c.screenX, c.screenY,
                       item.value);
    } else if (item.kind == ItemKind::kGouraud) {
      batches.flat.flush();
      const bool own = item.ownShades;
      batches.gouraud.add(a.screenX, a.screenY, own ? a.shade : item.shades[0], b.screenX,
                          b.screenY, own ? b.shade : item.shades[1], c.screenX, c.screenY,
                          own ? c.shade : item.shades[2]);
    } else {
      batches.flush();
      drawItem(item, corners, isTextured(item.kind) ? textures[shownList[at]] : nullptr, band,
               tables);
    }
  }
}

}  // namespace

// Rows of the screen shared into bands of about equal cost.
void chooseBands(unsigned threads) {
  bandPlan.bands.clear();
  const int32_t lastRow = Display.ScreenMaxY;
  if (threads > 1) {
    int64_t cost[kCostBuckets] = {};
    int64_t total = 0;
    const int buckets = lastRow / kRowsPerCostBucket + 1;
    for (const WorkerState& state : threadStates.workers) {
      if (state.frame != threadStates.frameNumber) continue;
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
          bandPlan.bands.push_back({first, last});
          first = last + 1;
        }
        while (next < count &&
               sum * static_cast<int64_t>(count) >= total * static_cast<int64_t>(next)) {
          ++next;
        }
      }
    }
    bandPlan.bands.push_back({first, lastRow});
  } else {
    bandPlan.bands.push_back({0, lastRow});
  }
  for (size_t band = 0; band < bandPlan.bands.size(); ++band) {
    for (int32_t row = bandPlan.bands[band].first; row <= bandPlan.bands[band].last; ++row) {
      bandPlan.bandOfRow[row] = static_cast<uint16_t>(band);
    }
  }
}

// Every item of the frame on the rows of one band, in the painter's order.
void drawBand(size_t band, int32_t* const* tables) {
  const raster::RowWindow window = bandPlan.bands[band];
  BandBatches batches{{window, tables}, {window, tables}};
  for (const ObjectJob& job : framePlan.jobs) {
    if (job.dots) {
      batches.flush();
      for (size_t p = job.firstDotPart; p < job.firstDotPart + job.dotPartCount; ++p) {
        const Part& part = framePlan.vertexParts[p];
        for (size_t k = part.begin; k < part.begin + part.shown; ++k) {
          const DotPosition dot = placeArrays.dotPositions[k];
          drawDot({dot.x, dot.y, 0, 0, 0}, kDotColour, window);
        }
      }
      continue;
    }
    const ProjectedCorner* corners = &placeArrays.projected[job.firstVertex];
    for (size_t u = job.firstUnit; u < job.firstUnit + job.unitCount; ++u) {
      const Unit& unit = faceSort.units[u];
      if (unit.binnedOnes) {
        const uint32_t* starts = faceSort.binStarts.data() + unit.binsAt;
        const uint32_t* listed = faceSort.binned.data() + starts[band];
        drawListed([listed](size_t k) { return listed[k]; }, starts[band + 1] - starts[band],
                   corners, window, tables, false, batches);
      } else {
        const auto first = static_cast<uint32_t>(job.firstFace + unit.outBegin);
        drawListed([first](size_t k) { return first + static_cast<uint32_t>(k); }, unit.shown,
                   corners, window, tables, true, batches);
      }
    }
  }
  batches.flush();
}

}  // namespace frame_draw
