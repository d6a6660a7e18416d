// The third job of a frame drawn on the threads: each object's buckets of
// depth keys gathered, sorted into the object's new face order, and the
// items of the faces that passed copied in that order and listed band by
// band.
#include <algorithm>
#include <cstring>

#include "render/frame_jobs.h"
#include "render/pipeline_sort.h"
#include "scene/mesh_object.h"

namespace frame_draw {

FaceSort faceSort;

namespace {

// The entries of equal keys among count entries sorted by key, put in the
// order of their places in last frame's order (their low halves above the
// shown flag): the faces job lists them in memory order, and the frame keeps
// faces of equal depth in last frame's order. Places are each face's own, so
// the order is the same whichever order they came in.
void orderEqualKeys(uint64_t* entries, size_t count) {
  size_t run = 0;
  for (size_t k = 1; k <= count; ++k) {
    if (k < count && depth_order::keyOfEntry(entries[k]) == depth_order::keyOfEntry(entries[run])) {
      continue;
    }
    if (k - run > 1) std::sort(entries + run, entries + k);
    run = k;
  }
}

}  // namespace

// The buckets' places in each object's new order, the units of the third
// job (about `pieces` of them), and last frame's key ranges replaced by this
// frame's.
void planSort(size_t faces, size_t pieces) {
  faceSort.bucketRanks.clear();
  faceSort.units.clear();
  const size_t target = std::max<size_t>(faces / pieces, 1);
  for (size_t j = 0; j < framePlan.jobs.size(); ++j) {
    ObjectJob& job = framePlan.jobs[j];
    job.firstBucket = faceSort.bucketRanks.size();
    job.firstUnit = faceSort.units.size();
    const uint32_t count = job.buckets.count;
    uint32_t low = UINT32_MAX, high = 0;
    for (size_t p = job.firstPart; p < job.firstPart + job.partCount; ++p) {
      low = std::min(low, framePlan.faceParts[p].lowKey);
      high = std::max(high, framePlan.faceParts[p].highKey);
    }
    KeptFaceSort& kept = job.object->keptSort;
    if (job.partCount > 0) {
      kept.lowKey = low;
      kept.highKey = high;
    }
    // Each bucket's entries, part by part: each part's counts lie together.
    faceSort.bucketTotals.assign(count, 0);
    for (size_t p = job.firstPart; p < job.firstPart + job.partCount; ++p) {
      const uint32_t* starts = faceSort.bucketStarts.data() + framePlan.faceParts[p].starts;
      for (uint32_t bucket = 0; bucket < count; ++bucket) {
        faceSort.bucketTotals[bucket] += starts[bucket + 1] - starts[bucket];
      }
    }
    size_t rank = 0;
    Unit unit{static_cast<uint32_t>(j), 0, 0, 0, 0, 0, 0, false};
    for (uint32_t bucket = 0; bucket < count; ++bucket) {
      faceSort.bucketRanks.push_back(static_cast<uint32_t>(rank));
      rank += faceSort.bucketTotals[bucket];
      if (rank - unit.outBegin >= target || bucket + 1 == count) {
        unit.lastBucket = bucket + 1;
        unit.outEnd = rank;
        if (unit.outEnd > unit.outBegin) faceSort.units.push_back(unit);
        unit.firstBucket = bucket + 1;
        unit.outBegin = rank;
      }
    }
    job.unitCount = faceSort.units.size() - job.firstUnit;
  }
  // Room for the lists by band: what the last frame used, and some more.
  for (Unit& unit : faceSort.units) unit.binsAt = 0;
  faceSort.binStarts.resize(faceSort.units.size() * (bandPlan.bands.size() + 1));
  for (size_t u = 0; u < faceSort.units.size(); ++u)
    faceSort.units[u].binsAt = u * (bandPlan.bands.size() + 1);
  if (faceSort.binned.size() < faceSort.binnedWanted)
    faceSort.binned.resize(faceSort.binnedWanted + faceSort.binnedWanted / 4);
  faceSort.binnedUsed.store(0, std::memory_order_relaxed);
}

// The third job's work on one unit: its buckets gathered part by part (so
// in the last order), sorted, written into the new order, and the faces that
// passed listed with their items, then listed band by band (by their places
// in shownList).
void sortUnit(Unit& unit, WorkerState& state) {
  const ObjectJob& job = framePlan.jobs[unit.job];
  const size_t base = job.firstFace;
  const bool inMemory = framePlan.facesInMemoryOrder;
  size_t shown = 0;
  uint32_t* shownAt = &placeArrays.shownList[base + unit.outBegin];
  for (uint32_t bucket = unit.firstBucket; bucket < unit.lastBucket; ++bucket) {
    const size_t rank = faceSort.bucketRanks[job.firstBucket + bucket];
    uint64_t* gathered = &placeArrays.entries[base + rank];
    size_t count = 0;
    for (size_t p = job.firstPart; p < job.firstPart + job.partCount; ++p) {
      const Part& part = framePlan.faceParts[p];
      const uint32_t* starts = faceSort.bucketStarts.data() + part.starts;
      const uint32_t from = starts[bucket], to = starts[bucket + 1];
      if (to == from) continue;
      std::memcpy(gathered + count, &placeArrays.spread[part.begin + from],
                  (to - from) * sizeof(uint64_t));
      count += to - from;
    }
    depth_order::sortBucket(gathered, count, &placeArrays.scratch[base + rank], state.sortWork);
    if (inMemory) orderEqualKeys(gathered, count);
    for (size_t k = 0; k < count; ++k) {
      const uint64_t entry = gathered[k];
      const uint32_t place = static_cast<uint32_t>(entry) >> 1;
      const uint32_t face = job.lastOrder[place];
      job.newOrder[rank + k] = face;
      // Where the faces job left the face's item.
      shownAt[shown] = static_cast<uint32_t>(base + (inMemory ? face : place));
      shown += entry & kShown;
    }
  }
  unit.shown = shown;
  // The items in the painter's order, for the bands to read in that order.
  DrawItem* itemsAt = &placeArrays.shownItems[base + unit.outBegin];
  for (size_t k = 0; k < shown; ++k) {
    if (k + kItemsAhead < shown) __builtin_prefetch(&placeArrays.items[shownAt[k + kItemsAhead]]);
    itemsAt[k] = placeArrays.items[shownAt[k]];
  }
  // The lists by band, when there is room for them.
  unit.binnedOnes = false;
  const size_t bandCount = bandPlan.bands.size();
  if (bandCount < 2) return;
  uint32_t* counts = state.bandCounts;
  std::fill_n(counts, bandCount + 1, 0u);
  size_t listed = 0;
  for (size_t k = 0; k < shown; ++k) {
    const uint32_t itemRows = placeArrays.rows[shownAt[k]];
    const uint32_t first = bandPlan.bandOfRow[topOf(itemRows)],
                   last = bandPlan.bandOfRow[bottomOf(itemRows)];
    for (uint32_t band = first; band <= last; ++band) ++counts[band + 1];
    listed += last - first + 1;
  }
  const size_t at = faceSort.binnedUsed.fetch_add(listed, std::memory_order_relaxed);
  if (at + listed > faceSort.binned.size()) return;
  uint32_t* starts = faceSort.binStarts.data() + unit.binsAt;
  for (size_t band = 0; band < bandCount; ++band) counts[band + 1] += counts[band];
  for (size_t band = 0; band <= bandCount; ++band)
    starts[band] = static_cast<uint32_t>(counts[band]);
  uint32_t* lists = faceSort.binned.data() + at;
  for (size_t k = 0; k < shown; ++k) {
    const uint32_t itemRows = placeArrays.rows[shownAt[k]];
    const uint32_t first = bandPlan.bandOfRow[topOf(itemRows)],
                   last = bandPlan.bandOfRow[bottomOf(itemRows)];
    const auto listed = static_cast<uint32_t>(base + unit.outBegin + k);
    for (uint32_t band = first; band <= last; ++band) lists[counts[band]++] = listed;
  }
  // The lists are found from the start of the unit's room.
  for (size_t band = 0; band <= bandCount; ++band) starts[band] += static_cast<uint32_t>(at);
  unit.binnedOnes = true;
}

}  // namespace frame_draw
