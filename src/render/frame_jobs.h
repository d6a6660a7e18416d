// The steps of a frame drawn on the drawing threads (frame_draw.cpp), by
// job and file: the plan (frame_plan.cpp), the points and the faces
// (frame_points_faces.cpp), the buckets of the face sort (frame_buckets.cpp)
// and the bands of rows (frame_bands.cpp). Each works on the records of
// frame_draw_state.h; a step a thread runs writes only memory that no other
// thread writes in the same job.
#pragma once

#include <cstddef>

#include "render/frame_draw.h"
#include "render/frame_draw_state.h"
#include "scene/simd_kernels.h"

struct FaceTests;
struct Scene;

namespace camera_view {
struct ViewAxes;
}

namespace frame_draw {

// The plan, on the main thread (frame_plan.cpp).

// The faces the frame draws, those of an object drawn as dots counting for a
// part of one: what decides whether the threads are worth waking.
size_t frameWork(const Scene& scene);
// The faces the frame's jobs go through: what sets how many threads take
// part. An object drawn as dots still has its faces turned and sorted.
size_t facesWorkedOn(const Scene& scene);
// The frame's jobs, places and work arrays.
void planFrame(Scene& scene, PointSteps steps);
// The parts of the chunks of the first two jobs, and the room for the
// buckets' starts of every part of the faces.
void planChunks(size_t chunks);
// After the faces job, whose chunks' times are in faceChunkCosts.times: the
// objects and cuts they were measured on, for the next frame's planChunks.
void keepChunkTimes();

// The first two jobs, on the threads (frame_points_faces.cpp).

// The first job: a part of the vertices, and one of the loose normal points;
// Gouraud shades lit with the lights given.
void pointsOfPart(Part& part, const camera_view::ViewAxes* axes, const simd::LightSet& lights,
                  WorkerState& state);
void looseNormalsOfPart(const Part& part);
// Each face's place in its object's last order, for a part of the places.
void placesOfPart(const Part& part);
// The second job: a part of the faces, in memory order, flat ones lit with
// the lights given.
void facesOfPart(Part& part, const FaceTests& tests, const simd::LightSet& lights,
                 WorkerState& state);

// The third job (frame_buckets.cpp): its units planned on the main thread,
// then each sorted on a thread.
void planSort(size_t faces, size_t pieces);
void sortUnit(Unit& unit, WorkerState& state);

// The fourth job (frame_bands.cpp): the bands chosen on the main thread,
// then each drawn on a thread.
void chooseBands(unsigned threads);
void drawBand(size_t band, int32_t* const* tables);

}  // namespace frame_draw
